#!/usr/bin/env python3
"""The documents say what the program does: every example of README.md runs as written,
in order in one copy of the example tables (a later one may read what an earlier one
wrote, as a reader runs them), and gives the output shown; every example of the manual
page runs so in a fresh copy;
README.md, the manual page and --help name the same commands and exit statuses, and the
README and the manual page the same kinds of warning.

    check_documents.py PLACETAB SOURCE_DIR
"""
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

placetab, source = sys.argv[1], sys.argv[2]
failures = []


def fresh_examples():
    folder = tempfile.mkdtemp(prefix="placetab-docs-")
    for name in ("points.txt", "points.csv", "positions.csv"):
        shutil.copy(os.path.join(source, "examples", name), folder)
    # The CAD tools' exports, for the recipes.
    cad = os.path.join(source, "examples", "cad")
    for name in sorted(os.listdir(cad)):
        shutil.copy(os.path.join(cad, name), folder)
    return folder


def environment():
    env = dict(os.environ)
    env["PATH"] = os.path.dirname(os.path.abspath(placetab)) + os.pathsep + env["PATH"]
    return env


def aligned(text):
    """A TAB-separated text as the README shows it: columns padded to the widest cell
    plus two spaces, the last column not padded."""
    rows = [line.split("\t") for line in text.splitlines()]
    widths = {}
    for row in rows:
        for i, cell in enumerate(row[:-1]):
            widths[i] = max(widths.get(i, 0), len(cell))
    # A line that ends with a TAB (an empty last field) shows without its padding.
    return "\n".join(("".join(cell.ljust(widths[i] + 2) for i, cell in enumerate(row[:-1])) +
                      row[-1]).rstrip(" ") for row in rows)


# README.md: "`placetab ARGS`:" or "`placetab ARGS` writes `FILE`:", then an indented block.
readme = open(os.path.join(source, "README.md"), encoding="utf-8").read()
example = re.compile(r"^`(placetab [^`]+)`(?: writes `([^`]+)`)?:\n\n((?:    .*\n)+)", re.M)
found = 0
folder = fresh_examples()
for command, written, block in example.findall(readme):
    found += 1
    run = subprocess.run(shlex.split(command), cwd=folder, env=environment(), capture_output=True)
    want = "\n".join(line[4:] for line in block.splitlines())
    if run.returncode != 0 or run.stderr:
        failures.append(f"README: {command}: status {run.returncode}, stderr {run.stderr!r}")
    if written:
        got = open(os.path.join(folder, written), "rb").read()
    else:
        got = run.stdout
    got = got.decode("utf-8").replace("\r\n", "\n")
    if aligned(got) != want:
        failures.append(f"README: {command}: gives\n{aligned(got)}\nnot\n{want}")
shutil.rmtree(folder)
if found < 5:
    failures.append(f"README: only {found} examples with their output found")

# The manual page: every .EX block of EXAMPLES runs as written, without a word on stderr.
page = open(os.path.join(source, "doc", "placetab.1"), encoding="utf-8").read()
examples = page[page.index(".SH EXAMPLES"):page.index(".SH", page.index(".SH EXAMPLES") + 4)]


def unroff(text):
    return text.replace("\\-", "-").replace("\\(aq", "'").replace("\\e", "\\")


blocks = re.findall(r"^\.EX\n(.*?)^\.EE\n", examples, re.M | re.S)
if len(blocks) < 3:
    failures.append(f"manual page: only {len(blocks)} examples found")
for block in blocks:
    script = unroff(block)
    folder = fresh_examples()
    run = subprocess.run(["sh", "-e", "-c", script], cwd=folder, env=environment(),
                         capture_output=True)
    if run.returncode != 0 or run.stderr:
        failures.append(f"manual page: {script!r}: status {run.returncode}, stderr {run.stderr!r}")
    shutil.rmtree(folder)

# The README's pictures are what its commands draw of the example tables.
drawn = re.findall(r"`(placetab [^`]*)` draws:\s*\n\s*!\[[^\]]*\]\(doc/([\w.-]+\.svg)\)", readme)
if len(drawn) < 3:
    failures.append(f"README: only {len(drawn)} pictures found")
for script, name in drawn:
    folder = fresh_examples()
    run = subprocess.run(["sh", "-e", "-c", script], cwd=folder, env=environment(),
                         capture_output=True)
    picture = open(os.path.join(source, "doc", name), "rb").read()
    made = os.path.join(folder, name)
    if run.returncode != 0 or not os.path.exists(made) or open(made, "rb").read() != picture:
        failures.append(f"doc/{name} is not what {script!r} draws (status {run.returncode})")
    shutil.rmtree(folder)

# One set of facts in the three texts.
help_text = subprocess.run([placetab, "--help"], capture_output=True).stdout.decode()
texts = {"README.md": readme, "the manual page": unroff(page), "--help": help_text}
for status in ("0", "1", "255"):
    for name, text in texts.items():
        if not re.search(r"(^|\W)" + status + r"(\W|$)", text, re.M):
            failures.append(f"{name} does not name the exit status {status}")

# The commands as the program lists them: the manual page's NAME line names each word of
# the file commands (the numbered ones by what they do).
listed = subprocess.run([placetab, "no-such-command", "a", "b", "c"], capture_output=True,
                        env=dict(os.environ, PLACETAB_LANG="en")).stderr.decode()
words = re.search(r"unknown command \(([^)]*)\)", listed)
words = words.group(1).split(", ") if words else []
if len(words) < 9:
    failures.append(f"the program's list of commands is not found in {listed!r}")
# Every command the program has, in each of the three texts.
for word in words + ["--help", "--version"]:
    for name, text in texts.items():
        pattern = re.escape(word) if name == "the manual page" else r"placetab[^\n]*" + re.escape(word)
        if not re.search(pattern, text):
            failures.append(f"{name} does not show the command {word}")
name_line = unroff(page[page.index(".SH NAME"):page.index(".SH", page.index(".SH NAME") + 4)])
for word in words:
    if not word.isdigit() and not re.search(r"\b" + re.escape(word) + r"\b", name_line):
        failures.append(f"the manual page's NAME line does not name {word}")

# OUTPUT "-": the commands the README says write standard output are those that do.
parameters = {"offset": "3,4,5,0,0,0", "rotation": "3,4,5,0,0,0", "mirror": "3,4,5,0,0,0",
              "turn": "5,2,rules.txt", "panel": "3,4,1,1,1,0,0", "plot": "3,4,5",
              "1001": "points.txt,-,", "2001": "points.txt,-,2,ARM", "3001": "points.txt,-,2",
              "join": "1,kicad-bom.csv,1"}
writes_stdout = set()
for word in words:
    folder = fresh_examples()
    open(os.path.join(folder, "rules.txt"), "w").write("*\t90\n")
    given = parameters.get(word, "3,4,5,0,0,0")
    args = [word, given] if word.isdigit() else [word, "points.txt", "-", given]
    if word in ("keep", "drop"):
        args = ["--where", "2=ARM" if word == "keep" else "2=BASE", word, "points.txt", "-"]
    if word == "write":
        args = ["write", "points.txt", "-", "tsv,1,3,4,5,2"]
    if word == "job":
        args = ["job", "-e", "offset 3,4,5,0,0,0", "points.txt", "-"]
    run = subprocess.run([os.path.abspath(placetab)] + args, cwd=folder, capture_output=True)
    # The table, or the picture, on standard output and no file named "-".
    if not os.path.exists(os.path.join(folder, "-")) and (b"P002" in run.stdout or b"<svg" in run.stdout):
        writes_stdout.add(word)
    shutil.rmtree(folder)
said = re.search(r"OUTPUT `-` is\s+standard output for ([^:]*):", readme)
said = set(re.findall(r"[\w]+", said.group(1))) - {"and", "only"} if said else set()
if said != writes_stdout:
    failures.append(f"README says OUTPUT - is standard output for {sorted(said)}; it is for "
                    f"{sorted(writes_stdout)}")

# A wrong argument count: 255 and "Command Error" exactly when neither 1 nor 3 arguments
# follow the command word, as the README and the manual page say.
for count in range(0, 6):
    run = subprocess.run([placetab, "2001"] + ["a"] * count, capture_output=True)
    want = 0 if count == 1 else 1 if count == 3 else 255
    if count == 1:
        continue  # a job of its own: "a" is a list
    if run.returncode != want or (b"Command Error" in run.stdout) != (want == 255):
        failures.append(f"placetab 2001 with {count} arguments: status {run.returncode}, "
                        f"stdout {run.stdout!r}; the documents say {want}")
for name in ("README.md", "the manual page"):
    if "neither 1 nor 3" not in texts[name].replace("\n", " "):
        failures.append(f"{name} does not say which argument counts give 255")

warning_kinds = ("not a number", "wraps", "space", "ends the table", "Ctrl-Z", "NUL",
                 "in place", "hard link")
for kind in warning_kinds:
    for name in ("README.md", "the manual page"):
        if kind not in texts[name].replace("\n", " "):
            failures.append(f"{name} does not name the warning kind '{kind}'")

for failure in failures:
    print("FAIL:", failure)
if not failures:
    print(f"documents: {found} README examples and {len(blocks)} manual examples run as written; "
          "the same commands, statuses and warnings in each")
sys.exit(1 if failures else 0)
