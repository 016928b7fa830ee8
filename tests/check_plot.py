#!/usr/bin/env python3
"""plot's pictures are pictures: each parses as XML, renders without error in a real
renderer (rsvg-convert; Chromium headless too, where it is installed), and shows a dot
where each point is, its stroke towards its angle and nothing on the other side. With a
Windows runner, placetab.exe gives the same bytes.

    check_plot.py PLACETAB SOURCE_DIR [WINDOWS_RUNNER]
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
import zlib

placetab, source = sys.argv[1], sys.argv[2]
windows_runner = sys.argv[3] if len(sys.argv) > 3 else None
failures = []
work = tempfile.mkdtemp(prefix="placetab-plot-")

DOT = (0x1F, 0x5F, 0xBF)
STROKE = (0xD0, 0x30, 0x20)


def read_png(path):
    """The RGBA pixels of an 8-bit RGBA or RGB PNG, as rows of (r, g, b) tuples."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour = header[:4]
    assert depth == 8 and colour in (2, 6), (depth, colour)
    step = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * step
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up = previous[i]
            corner = previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        rows.append([tuple(line[i:i + 3]) for i in range(0, stride, step)])
        previous = line
    return rows


def near(colour, want, tolerance=60):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, want))


def plot(table, columns, name, options=()):
    with open(os.path.join(work, name + ".txt"), "w", encoding="ascii") as f:
        f.write(table)
    svg = os.path.join(work, name + ".svg")
    run = subprocess.run([placetab, *options, "plot", name + ".txt", name + ".svg", columns],
                         cwd=work, capture_output=True)
    if run.returncode != 0:
        failures.append(f"{name}: status {run.returncode}: {run.stderr!r}")
    return svg


XMLLINT = shutil.which("xmllint")


def check_parses(svg):
    if XMLLINT:
        run = subprocess.run([XMLLINT, "--noout", svg], capture_output=True)
        if run.returncode != 0 or run.stderr:
            failures.append(f"xmllint {svg}: status {run.returncode}: {run.stderr!r}")
    try:
        root = ElementTree.parse(svg).getroot()
        if root.tag != "{http://www.w3.org/2000/svg}svg":
            failures.append(f"{svg}: its root is {root.tag}")
    except ElementTree.ParseError as error:
        failures.append(f"{svg}: not XML: {error}")


def render(svg):
    png = svg[:-4] + ".png"
    run = subprocess.run(["rsvg-convert", "-o", png, svg], capture_output=True)
    if run.returncode != 0 or run.stderr:
        failures.append(f"rsvg-convert {svg}: status {run.returncode}: {run.stderr!r}")
        return None
    return read_png(png)


# Where the picture puts (x, y), as the program lays it out: the view fitted to the points
# with a margin of 5% of the longer span, 720 pixels along it, 80 to the left, 44 above.
def pixel(x, y, low_x, high_x, low_y, high_y):
    span = max(high_x - low_x, high_y - low_y)
    pad = span * 0.05
    x0, y1 = low_x - pad, high_y + pad
    scale = 720 / max(high_x - low_x + 2 * pad, high_y - low_y + 2 * pad)
    return 80 + (x - x0) * scale, 44 + (y1 - y) * scale


# Four points at the corners of a square, their angles 0, 90, 180 and 270: the stroke
# runs right, up, left and down; the other side of each dot stays clear.
corners = [(0, 0, 0), (10, 0, 90), (10, 10, 180), (0, 10, 270)]
table = "".join(f"P{i}\t{x}\t{y}\t{a}\n" for i, (x, y, a) in enumerate(corners))
svg = plot(table, "2,3,4", "corners")
check_parses(svg)
pixels = render(svg)
directions = {0: (1, 0), 90: (0, -1), 180: (-1, 0), 270: (0, 1)}  # in pixels, y down
if pixels:
    for x, y, a in corners:
        cx, cy = pixel(x, y, 0, 10, 0, 10)
        dx, dy = directions[a]
        # The pixel that holds the place: a stroke 1.5 pixels wide covers it whole.
        at = lambda d: pixels[int(cy + dy * d)][int(cx + dx * d)]
        if not near(at(0), DOT):
            failures.append(f"no dot at ({x}, {y}): {at(0)}")
        if not near(at(8), STROKE):
            failures.append(f"no stroke towards {a} degrees from ({x}, {y}): {at(8)}")
        if near(at(-8), STROKE) or near(at(-8), DOT):
            failures.append(f"a mark on the far side of ({x}, {y}) from {a} degrees: {at(-8)}")
    # The middle of the square holds no point.
    mx, my = pixel(5.7, 5.3, 0, 10, 0, 10)
    if near(pixels[int(my)][int(mx)], DOT) or near(pixels[int(my)][int(mx)], STROKE):
        failures.append("a mark where no point is")

# A point far from twelve others is a mark on the view's edge, its way: at the right edge,
# level with it; the view frames the twelve (x and y 0 to 10).
grid = [(x, y) for x in (0, 5, 10) for y in (0, 10 / 3, 20 / 3, 10)]
table = "".join(f"P\t{x}\t{y}\t90\n" for x, y in grid) + "FAR\t1000\t5\t0\n"
svg = plot(table, "2,3,4", "far")
check_parses(svg)
pixels = render(svg)
if pixels:
    # The edge is the view's, its margin included: x = 10.5. The mark is 8 pixels long.
    tip_x, tip_y = pixel(10.5, 5, 0, 10, 0, 10)
    inside, beyond = pixels[int(tip_y)][int(tip_x - 3)], pixels[int(tip_y)][int(tip_x - 12)]
    if not near(inside, STROKE) or near(beyond, STROKE):
        failures.append(f"no mark at the right edge towards the far point: {inside}, {beyond}")

# Texts XML does not allow, bytes of no character, and a spread too small for the
# arithmetic: still a picture every reader takes.
hostile = b"0\t0\t0\ta\xef\xbf\xbeb\xef\xbf\xbf\x01\x83\n1e-310\t1e-310\t0\t\x83\x5c\n"
with open(os.path.join(work, "hostile.txt"), "wb") as f:
    f.write(hostile)
run = subprocess.run([placetab, "plot", "hostile.txt", "hostile.svg", "1,2,3,4"], cwd=work,
                     capture_output=True)
if run.returncode != 0:
    failures.append(f"hostile.txt: status {run.returncode}: {run.stderr!r}")
check_parses(os.path.join(work, "hostile.svg"))
render(os.path.join(work, "hostile.svg"))

# --color-by: each value's dots in its own colour.
svg = plot("a\t0\t0\t0\nb\t10\t10\t0\n", "2,3,4", "colours", ("--color-by", "1"))
check_parses(svg)
pixels = render(svg)
if pixels:
    for (x, y), colour in (((0, 0), DOT), ((10, 10), (0xE0, 0x70, 0x00))):
        cx, cy = pixel(x, y, 0, 10, 0, 10)
        if not near(pixels[int(cy)][int(cx)], colour, 40):
            failures.append(f"--color-by: the dot at ({x}, {y}) is {pixels[int(cy)][int(cx)]}, not {colour}")

# The shipped example, with labels; a density picture of 200,000 points.
shutil.copy(os.path.join(source, "examples", "points.txt"), work)
run = subprocess.run([placetab, "plot", "points.txt", "points.svg", "3,4,5,1"], cwd=work,
                     capture_output=True)
if run.returncode != 0 or run.stderr:
    failures.append(f"points.txt: status {run.returncode}: {run.stderr!r}")
many = "".join(f"k\t{(i * 7919) % 1000 / 10}\t{(i * 104729) % 877 / 10}\t{i % 360}\n"
               for i in range(200000))
for svg in (os.path.join(work, "points.svg"), plot(many, "2,3,4", "many")):
    check_parses(svg)
    render(svg)

# Chromium renders it as a browser would, where it is installed.
chromium = shutil.which("chromium")
if chromium:
    for name in ("corners", "points", "many"):
        png = os.path.join(work, name + "-chromium.png")
        run = subprocess.run([chromium, "--headless", "--no-sandbox", "--disable-gpu",
                              "--screenshot=" + png, "--window-size=900,900",
                              "file://" + os.path.join(work, name + ".svg")],
                             capture_output=True, timeout=120)
        if run.returncode != 0 or not os.path.exists(png):
            failures.append(f"chromium {name}.svg: status {run.returncode}")
    if os.path.exists(os.path.join(work, "corners-chromium.png")):
        shot = read_png(os.path.join(work, "corners-chromium.png"))
        cx, cy = pixel(0, 0, 0, 10, 0, 10)
        if not near(shot[int(cy)][int(cx)], DOT):
            failures.append(f"chromium: no dot at (0, 0): {shot[int(cy)][int(cx)]}")
else:
    print("SKIPPED: Chromium is not installed; rendered with rsvg-convert only")
if not XMLLINT:
    print("SKIPPED: xmllint is not installed; parsed with Python's XML parser only")

# The Windows build draws the same bytes.
if windows_runner:
    for name, columns in (("corners", "2,3,4"), ("far", "2,3,4"), ("points", "3,4,5,1"), ("many", "2,3,4")):
        run = subprocess.run([windows_runner, "plot", name + ".txt", name + "-windows.svg", columns],
                             cwd=work, capture_output=True)
        linux = open(os.path.join(work, name + ".svg"), "rb").read()
        windows = open(os.path.join(work, name + "-windows.svg"), "rb").read() \
            if os.path.exists(os.path.join(work, name + "-windows.svg")) else b""
        if run.returncode != 0 or linux != windows:
            failures.append(f"{name}: placetab.exe gives other bytes (status {run.returncode})")

shutil.rmtree(work)
for failure in failures:
    print("FAIL:", failure)
if not failures:
    print("plot: pictures parse, render, and show each point and its angle")
sys.exit(1 if failures else 0)
