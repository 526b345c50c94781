#!/usr/bin/env python3
"""Writes the seed corpus of every fuzz target from the test fixtures and the example project.

Usage: make_seeds.py <repository> <seed folder>; makes <seed folder>/<target>/ for each target.
"""
import hashlib
import os
import struct
import sys


def write_seed(folder: str, data: bytes) -> None:
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, hashlib.sha1(data).hexdigest()), "wb") as f:
        f.write(data)


def read(path: str) -> bytes:
    with open(path, "rb") as f:
        return f.read()


def projects(root: str):
    """(typed bytes, {name: bytes}) for the example project and every end-to-end case with input files."""
    examples = os.path.join(root, "examples")
    files = {name: read(os.path.join(examples, name)) for name in sorted(os.listdir(examples))}
    for ctl in sorted(n for n in files if n.endswith(".ctl")):
        yield (ctl + "\n").encode(), files
    cases = os.path.join(root, "tests", "e2e", "cases")
    for case in sorted(os.listdir(cases)):
        input_dir = os.path.join(cases, case, "input")
        stdin_path = os.path.join(cases, case, "stdin")
        typed = read(stdin_path) if os.path.exists(stdin_path) else b""
        found = {}
        if os.path.isdir(input_dir):
            for name in sorted(os.listdir(input_dir)):
                path = os.path.join(input_dir, name)
                if os.path.isfile(path) and not os.path.islink(path):
                    found[name] = read(path)
        yield typed, found


def converter_input(typed: bytes, files: dict) -> bytes:
    # A section's content runs up to and including the line feed that begins the next ">>> " line, so a
    # file ending with a line feed gives that line feed to the marker; a file without one goes last.
    def plain(name: str) -> bool:
        return 0 < len(name) <= 40 and all(c.isalnum() or c in "._-" for c in name)

    names = sorted((n for n in files if plain(n)), key=lambda n: not files[n].endswith(b"\n"))
    out = typed if typed.endswith(b"\n") else typed + b"\n"
    out = out[:-1]
    for name in names:
        content = files[name]
        out += b"\n>>> " + name.encode() + b"\n" + (content[:-1] if content.endswith(b"\n") else content)
    if names and files[names[-1]].endswith(b"\n"):
        out += b"\n"
    return out


def main() -> int:
    root, seeds = sys.argv[1], sys.argv[2]
    all_files = []
    for typed, files in projects(root):
        write_seed(os.path.join(seeds, "converter_run"), converter_input(typed, files))
        all_files.extend(files.values())
    outputs = []
    cases = os.path.join(root, "tests", "e2e", "cases")
    for case in sorted(os.listdir(cases)):
        folder = os.path.join(cases, case, "expected", "files")
        if os.path.isdir(folder):
            outputs.extend(read(os.path.join(folder, n)) for n in sorted(os.listdir(folder)))
    distinct = list(dict.fromkeys(all_files))

    # Free-form reader: TAB width choice, target count, target kinds and lengths, then the file.
    patterns = [bytes([0, 7, 0, 1, 2 | 19 << 2, 1, 1, 0, 3]), bytes([4, 4, 2 | 79 << 2 & 0xFF, 0, 1, 3])]
    for data in distinct + outputs[:20]:
        for p in patterns:
            write_seed(os.path.join(seeds, "free_form_reader"), p + data)

    # Fixed-layout writer and reader: layout, mode, count, items (write) or lengths and a file (read).
    for layout in range(54):
        items = b"".join(struct.pack(">f", v) + struct.pack(">i", n)
                         for v, n in ((12.345678, 16), (-2.5, -999), (0.0423, 2005), (3652.5, 0)))
        write_seed(os.path.join(seeds, "layout_io"), bytes([layout, 0, 8]) + items + bytes([10]) + b"Ammonia (mg/L)" * 3)
        for data in outputs[:6]:
            write_seed(os.path.join(seeds, "layout_io"), bytes([layout, 1, 4, 10, 30, 60, 90]) + data)

    # Numbers: a real's bits, an integer, w, d, p, then text for the text-to-number conversions.
    values = [12.345678, 1234.5671, 0.0423, 3652.0, 3652.5, -2.5, 0.0, 123456789.0, 6.0e-9, -4.0e-9,
              99999999999.0, -1.0e10, 0.12345, 99999.99, -9999.9, -0.00006, 0.125, -9.995, 99.996, 9.96,
              999999.5, 999999.4, 0.09999996, 1.0e-5, float("inf"), float("nan"), 1.0e10]
    texts = [b"1.5-3", b"12345678901234567890", b"1E-50", b"-0.0", b"E5", b".5d2", b"3.4028236E38", b"1e-46",
             b"  +7.25Q1", b"Infinity", b"nan", b"0.000000000000000000000000012345", b"2147483648", b"-2147483649"]
    for k, v in enumerate(values):
        for w, d in ((20, 8), (10, 4), (5, 2), (3, 2), (6, 0), (15, 4)):
            write_seed(os.path.join(seeds, "numbers"),
                       struct.pack(">f", v) + struct.pack(">i", k * 1000003 - 500) + bytes([w - 1, d, 9])
                       + texts[k % len(texts)])
    return 0


if __name__ == "__main__":
    sys.exit(main())
