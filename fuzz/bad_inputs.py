#!/usr/bin/env python3
"""Runs the converter binary on classes of bad inputs made from the example project and tabulates the ends.

Usage: bad_inputs.py <TALV_to_KIVO binary> [repository]

Each variant is the example project (examples/, control file example.ctl) with one change. A run must end
in one of its defined ways: status 0 (normal end), 1 (the converter's own abort, with its message on the
console) or 255 (a failure report of a known form on standard error), within 60 seconds; every file it
writes or changes must end with a complete record (empty, or CR LF last). A count that sizes a table the
machine can hold (class "huge counts within memory") must cost no memory that no record uses: such a run
stays under 100 MB of resident memory. The script prints one line per class, with the largest resident
memory a run of the class used, and exits 1 when any run broke a rule.
"""
import collections
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

REPORT = re.compile(
    rb"(\? Run-Time Error\r\n\? [^\r\n]+\r\n\? (OPEN|CLOSE|READ|WRITE)\(UNIT=(\*|-?\d+),\.\.\.\n"
    rb"|\? System Error:\r\n\? [^\r\n]+\r\n\? (OPEN|CLOSE|READ|WRITE)\(UNIT=(\*|-?\d+),\.\.\.\n"
    rb"|\? Run-Time Error\r\n\? Runtime memory allocation fails\r\n"
    rb"|\? Run-Time Error\r\n\? Subscript -?\d+ is out of range for dimension [12] for array \n"
    rb"\? [A-Z0-9_]+ with bounds -?\d+:-?\d+\n\? File \w+; Line \d+\n)")


FOLDER = object()  # a folder in place of a file
FULL_DISK = object()  # a link to /dev/full, where every write fails for want of space


def read(path):
    with open(path, "rb") as f:
        return f.read()


def outcome_of(stderr: bytes, status: int) -> str:
    if status == 0:
        return "normal end"
    if status == 1:
        return "own abort"
    lines = stderr.split(b"\n")
    if stderr.startswith(b"? Run-Time Error") and b"Subscript" in stderr:
        return "report D (index outside " + lines[2].split(b" ")[1].decode() + ")"
    if len(lines) > 1:
        return "report: " + lines[1].strip().decode("latin-1")[2:]
    return "report"


# A run within memory that holds more than this has paid for table entries no record uses.
MEMORY_LIMIT = 100 * 1024 * 1024


class Finished:
    """What a finished run left: exit status, console output and its peak resident memory in bytes."""

    def __init__(self, returncode, stdout, stderr, peak):
        self.returncode, self.stdout, self.stderr, self.peak = returncode, stdout, stderr, peak


# GNU time, when the machine has it, measures the converter alone; otherwise the peak that the kernel keeps for
# the child includes the memory of the Python process it was started from (about 20 MB).
GNU_TIME = "/usr/bin/time" if os.access("/usr/bin/time", os.X_OK) else None


def run_measured(command, cwd, typed, env, timeout):
    """Runs `command` with `typed` on standard input and waits for it itself, so that its peak resident memory
    is known; raises subprocess.TimeoutExpired when it is still running at `timeout`."""
    with tempfile.TemporaryFile() as stdin, tempfile.TemporaryFile() as stdout, \
            tempfile.TemporaryFile() as stderr, tempfile.NamedTemporaryFile() as measured:
        stdin.write(typed)
        stdin.seek(0)
        if GNU_TIME:
            command = [GNU_TIME, "-q", "-f", "%M", "-o", measured.name] + command
        process = subprocess.Popen(command, cwd=cwd, stdin=stdin, stdout=stdout, stderr=stderr, env=env,
                                   start_new_session=True)
        timed_out = threading.Event()

        def stop():
            timed_out.set()
            os.killpg(process.pid, 9)

        timer = threading.Timer(timeout, stop)
        timer.start()
        try:
            _, status, usage = os.wait4(process.pid, 0)
        finally:
            timer.cancel()
        # Reaped here: the Popen object must not wait for it again.
        process.returncode = os.waitstatus_to_exitcode(status)
        if timed_out.is_set():
            raise subprocess.TimeoutExpired(command, timeout)
        peak = usage.ru_maxrss * 1024
        if GNU_TIME:
            kilobytes = measured.read().split()
            peak = int(kilobytes[-1]) * 1024 if kilobytes and kilobytes[-1].isdigit() else peak
        stdout.seek(0)
        stderr.seek(0)
        return Finished(process.returncode, stdout.read(), stderr.read(), peak)


def run(binary, files, typed=b"example.ctl\n", env=None, written=None, peaks=None):
    """Runs the binary on `files` in a fresh folder; returns (outcome, problems). The files the run wrote
    or changed go into `written` when it is given, its peak resident memory onto `peaks`."""
    problems = []
    with tempfile.TemporaryDirectory(prefix="talv_bad_") as work:
        for name, data in files.items():
            if data is FOLDER:
                os.mkdir(os.path.join(work, name))
                continue
            if data is FULL_DISK:
                os.symlink("/dev/full", os.path.join(work, name))
                continue
            with open(os.path.join(work, name), "wb") as f:
                f.write(data)
        try:
            r = run_measured([binary], work, typed, dict(os.environ, **(env or {})), 60)
        except subprocess.TimeoutExpired:
            return "hang", ["no end within 60 s"]
        if peaks is not None:
            peaks.append(r.peak)
        status = r.returncode
        # A sanitizer build warns of an allocation it refuses; the report that follows is the program's.
        r.stderr = re.sub(rb"==\d+==WARNING: AddressSanitizer failed to allocate [^\n]*\n", b"", r.stderr)
        if status not in (0, 1, 255):
            problems.append(f"exit status {status}")
        if status == 255 and not REPORT.fullmatch(r.stderr):
            problems.append(f"report of no known form: {r.stderr[:200]!r}")
        if status != 255 and r.stderr:
            problems.append(f"standard error without a failure: {r.stderr[:200]!r}")
        if r.stdout and not r.stdout.endswith(b"\r\n"):
            problems.append("console ends inside a record")
        for name in os.listdir(work):
            if os.path.isdir(os.path.join(work, name)) or os.path.islink(os.path.join(work, name)):
                continue
            data = read(os.path.join(work, name))
            if files.get(name) == data:
                continue
            if data and not data.endswith(b"\r\n"):
                problems.append(f"{name} ends inside a record")
            if written is not None:
                written[name] = data
        return outcome_of(r.stderr, status), problems


def main():
    binary = os.path.abspath(sys.argv[1])
    root = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(__file__), "..")
    examples = os.path.join(root, "examples")
    base = {n: read(os.path.join(examples, n)) for n in os.listdir(examples)}
    ctl = base["example.ctl"]
    ctl_lines = ctl.split(b"\n")
    talv = base["millcrk_lower.OUT"]
    csv = base["wwtp_effluent.csv"]
    rng = random.Random(20261212)

    def with_file(name, data):
        files = dict(base)
        files[name] = data
        return files

    def ctl_line(k, text):
        lines = list(ctl_lines)
        lines[k] = text
        return with_file("example.ctl", b"\n".join(lines))

    def ctl_value(old, new):
        # Replaces the first line that is exactly `old` (the value lines of the example).
        lines = list(ctl_lines)
        k = next(i for i, line in enumerate(lines) if line.rstrip(b"\r").split(b" ")[0] == old)
        lines[k] = new
        return with_file("example.ctl", b"\n".join(lines))

    def ctl_after(heading, new):
        # Replaces the value line that follows the heading line beginning with `heading`.
        lines = list(ctl_lines)
        k = next(i for i, line in enumerate(lines) if line.startswith(heading))
        lines[k + 1] = new
        return with_file("example.ctl", b"\n".join(lines))

    classes = collections.OrderedDict()

    def add(cls, files, typed=b"example.ctl\n", env=None):
        classes.setdefault(cls, []).append((files, typed, env))

    # Truncated files: the control file, a TALV output file and the CSV file cut after every line (and
    # in the middle of lines).
    for k in range(len(ctl_lines)):
        add("truncated files", with_file("example.ctl", b"\n".join(ctl_lines[:k])))
    for data, name in ((talv, "millcrk_lower.OUT"), (base["millcrk_upper.OUT"], "millcrk_upper.OUT"), (csv, "wwtp_effluent.csv")):
        for cut in sorted(set(rng.randrange(len(data)) for _ in range(25))) + [0]:
            add("truncated files", with_file(name, data[:cut]))

    # Wrong types: a letter, a real where a count is read, a quoted text, in the control file and in data.
    for k, line in enumerate(ctl_lines):
        if re.match(rb"^-?\d", line):
            for bad in (b"x", b"1.5", b"'3'", b"1e3", b"--1", b"+"):
                add("wrong types", ctl_line(k, bad + line[line.find(b" "):] if b" " in line else bad))
    for k in range(6, 60, 7):
        lines = talv.split(b"\n")
        lines[k] = lines[k].replace(b".", b"x", 1)
        add("wrong types", with_file("millcrk_lower.OUT", b"\n".join(lines)))
        lines = csv.split(b"\n")
        if k < len(lines):
            lines[k] = lines[k].replace(b",", b",abc", 1)
            add("wrong types", with_file("wwtp_effluent.csv", b"\n".join(lines)))

    # Huge counts.
    counts = (b"TALV to KIVO control file", b"Number of TALV output files", b"Number of point-source csv",
              b"Number of KIVO boundary segments", b"Number of flows")
    for heading in counts:
        for big in (b"9501", b"5001", b"100000", b"30000000", b"2147483647", b"99999999999"):
            add("huge counts", ctl_after(heading, big))
    for big in (b"9501", b"2147483647"):
        add("huge counts", ctl_value(b"3", big))  # a column position

    # Counts whose tables a machine with a few tens of GB can hold, of which the records use a handful of
    # entries: the number of TALV files (up to 22 GB of file names), of CSV files, of flows and of values in
    # a TALV record. Each ends at the next record of the control file, or with the memory report on a machine
    # that cannot give that much.
    for heading, big in ((b"Number of TALV output files", b"100000000"),
                         (b"Number of TALV output files", b"274971644"),
                         (b"Number of point-source csv", b"100000000"),
                         (b"Number of flows", b"100000000"),
                         (b"TALV to KIVO control file", b"100000000")):
        add("huge counts within memory", ctl_after(heading, big))
    for date in (b"2147483647 1 1", b"2005 2147483647 -2147483648", b"-2147483648 1 1"):
        add("huge counts", ctl_after(b"Seed date", date))
    lines = talv.split(b"\n")
    for k in (6, 7, 30):
        for field, big in ((1, b"2147483647"), (2, b"-2147483648"), (4, b"2147483647"), (5, b"99999999999")):
            row = lines[k].split()
            if len(row) > field:
                row[field] = big
                changed = list(lines)
                changed[k] = b" ".join(row)
                add("huge counts", with_file("millcrk_upper.OUT", b"\n".join(changed)))
    add("huge counts", with_file("millcrk_lower.OUT", b"\n".join(lines + lines[6:] * 200)))  # 11 000 records
    add("huge counts", with_file("millcrk_upper.OUT", b"\n".join(base["millcrk_upper.OUT"].split(b"\n")
                                                                 + lines[6:] * 200)))

    # Negative indexes and counts.
    for k, line in enumerate(ctl_lines):
        if re.match(rb"^\d", line):
            add("negative indexes", ctl_line(k, b"-" + line))
            add("negative indexes", ctl_line(k, b"-2147483648" + line[line.find(b" "):] if b" " in line else b"-2147483648"))
    lines = csv.split(b"\n")
    lines[3] = b"-4" + lines[3][lines[3].find(b","):]
    add("negative indexes", with_file("wwtp_effluent.csv", b"\n".join(lines)))

    # Long lines: a heading, a value line, a TALV record and a CSV line of 100 000 characters or more,
    # a project name and a file name of 600 characters.
    add("long lines", ctl_line(0, b"h" * 100000))
    add("long lines", ctl_line(1, b"12" + b" " * 200000 + b"x"))
    add("long lines", ctl_value(b"millcreek.prj", b"p" * 600 + b".prj"))
    add("long lines", ctl_value(b"1", b"1 " + b"m" * 600 + b" 0"))
    lines = talv.split(b"\n")
    lines[10] = lines[10].rstrip(b"\r") + b" 1.0" * 50000
    add("long lines", with_file("millcrk_lower.OUT", b"\n".join(lines)))
    lines = csv.split(b"\n")
    lines[5] = lines[5] + b"," + b"9" * 300000
    add("long lines", with_file("wwtp_effluent.csv", b"\n".join(lines)))
    add("long lines", base, typed=b"e" * 5000 + b"\n")

    # Binary garbage: random bytes in place of a file, NUL bytes and high bytes inside lines.
    for name in ("example.ctl", "millcrk_upper.OUT", "millcrk_lower.OUT", "wwtp_effluent.csv"):
        for n in (1, 100, 5000):
            add("binary garbage", with_file(name, bytes(rng.randrange(256) for _ in range(n))))
        data = bytearray(base[name])
        for _ in range(20):
            data[rng.randrange(len(data))] = rng.choice([0, 0xFF, 0x80, 0x1A, 0x0B])
        add("binary garbage", with_file(name, bytes(data)))
    add("binary garbage", base, typed=b"\x00\xff\x01\n")

    # TABs and CRs: TABs as separators, CR alone as line end, CR LF, CRs inside values, TABSIZE values.
    for name in ("example.ctl", "millcrk_lower.OUT", "wwtp_effluent.csv"):
        add("TABs and CRs", with_file(name, base[name].replace(b" ", b"\t")))
        add("TABs and CRs", with_file(name, base[name].replace(b"\n", b"\r")))
        add("TABs and CRs", with_file(name, base[name].replace(b"\n", b"\r\n")))
        add("TABs and CRs", with_file(name, base[name].replace(b"1", b"1\r", 7)))
        add("TABs and CRs", with_file(name, base[name].replace(b"\n", b"\t\t\n")))
    for tabsize in ("0", "1", "3", "12abc", "-3", "99999999999999999999"):
        add("TABs and CRs", with_file("example.ctl", ctl.replace(b" ", b"\t")), env={"TABSIZE": tabsize})
    add("TABs and CRs", base, typed=b"\texample.ctl\r\n")

    # File-system faults: a folder where a file is expected, an output on a full disk or in a missing folder.
    for name in ("example.ctl", "millcrk_upper.OUT", "millcrk_lower.OUT", "wwtp_effluent.csv", "Debug.log",
                 "millcreek.prj", "millcreek.bnd", "millcreek.flw"):
        add("file-system faults", with_file(name, FOLDER))
    for name in ("Debug.log", "millcreek.prj", "millcreek.bnd", "millcreek.flw"):
        add("file-system faults", with_file(name, FULL_DISK))
    add("file-system faults", ctl_value(b"millcreek.prj", b"'nofolder/millcreek.prj'"))

    # The files of the unchanged project: a run that fails on a file-system fault must leave every file it
    # wrote as a prefix of that file, ending with a complete record.
    normal = {}
    run(binary, base, written=normal)

    broken = 0
    print(f"{'class':26} {'runs':>5} {'peak RSS':>9}  outcomes")
    for cls, variants in classes.items():
        counts = collections.Counter()
        peaks = []
        for n, (files, typed, env) in enumerate(variants):
            started = time.monotonic()
            written = {}
            outcome, problems = run(binary, files, typed, env, written, peaks)
            if cls == "huge counts within memory" and peaks and peaks[-1] > MEMORY_LIMIT:
                problems.append(f"{peaks[-1] // (1024 * 1024)} MB resident for entries no record uses")
            if cls == "file-system faults":
                for name, data in written.items():
                    if name in normal and not normal[name].startswith(data):
                        problems.append(f"{name} is not the start of the file a normal run writes")
            if os.environ.get("BAD_INPUTS_VERBOSE"):
                print(f"  {cls} #{n}: {outcome} in {time.monotonic() - started:.1f} s, "
                      f"{(peaks[-1] if peaks else 0) // 1024} KB resident")
            counts[outcome] += 1
            for p in problems:
                broken += 1
                print(f"  BROKEN ({cls}): {outcome}: {p}")
        summary = "; ".join(f"{n}x {o}" for o, n in counts.most_common())
        peak = f"{max(peaks, default=0) / (1024 * 1024):.1f} MB"
        print(f"{cls:26} {len(variants):5} {peak:>9}  {summary}")
    print("every run ended in a defined way, and every file written ended with a complete record"
          if broken == 0 else f"{broken} broken rule(s)")
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
