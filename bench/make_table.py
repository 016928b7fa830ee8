#!/usr/bin/env python3
"""Writes the benchmark table: LINES lines (default 2,000,000) of 10 TAB-separated
columns, about 80 bytes each, CR LF ended, from a fixed seed, so every run measures
the same bytes. Usage: make_table.py OUT [LINES]"""
import random
import sys

out_path = sys.argv[1]
lines = int(sys.argv[2]) if len(sys.argv) > 2 else 2_000_000
rng = random.Random(20261222)
kinds = ["BASE", "ARM", "arm", "PAD", "pad", "VIA", "Hole", "MARK", "TP", "FID"]
layers = ["TOP", "BOT", "L1", "L2"]
with open(out_path, "w", newline="") as out:
    chunk = []
    for i in range(lines):
        chunk.append(
            "P%07d\t%s\t%s\t%.6f\t%.6f\t%.3f\t%d\t%s\tpart-%04d-R%03dC%03d\tok\r\n"
            % (i, kinds[rng.randrange(len(kinds))], layers[rng.randrange(4)],
               rng.uniform(-500, 500), rng.uniform(-500, 500), rng.uniform(0, 360),
               rng.randrange(100), "Y" if rng.random() < 0.5 else "N", rng.randrange(5000),
               rng.randrange(1000), rng.randrange(1000)))
        if len(chunk) == 10000:
            out.write("".join(chunk))
            chunk.clear()
    out.write("".join(chunk))
