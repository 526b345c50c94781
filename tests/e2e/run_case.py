#!/usr/bin/env python3
"""Runs the converter on one end-to-end case and compares every output byte for byte.

A case folder holds:
  input/            files copied into a fresh working folder (the control file, TALV and CSV files, ...)
  stdin             bytes typed at the prompt (absent: empty standard input)
  expected/stdout   console output
  expected/stderr   failure report (absent: must be empty); the token {LINE} matches a source line number
  expected/status   exit status in decimal
  expected/files/   every file the run writes or changes, by name
  modes             optional: lines "<octal mode> <name>" applied to input files after copying; run as root,
                    the binary then runs as the unprivileged user nobody, so that a read-only file is
                    read-only to it too
  posix_only        optional, empty: the case needs a fault that a launcher cannot set up, and is skipped
                    when a launcher runs the binary (/dev/full and modes work through Wine)
  windows_only      optional, empty: the case shows a rule of Windows file names (letter case ignored), and
                    is skipped unless the binary is the Windows build (a .exe)
  needs_memory      optional: a byte count; the case is skipped when the machine cannot give that much memory
                    (MemAvailable plus SwapFree), since the converter would then end with the memory report

Input files not listed under expected/files must be left unchanged, and the run must create no other file.
A symbolic link among the input files (e.g. to /dev/full) is compared as the link, never followed.

The environment variable TALV_E2E_LAUNCHER, when set, names a program (with its arguments, split as by a shell)
that runs the binary, e.g. "wine64" for the Windows build; the same cases then compare the same bytes.
"""
import fcntl
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile


def first_difference(want: bytes, got: bytes) -> str:
    want_lines = want.split(b"\n")
    got_lines = got.split(b"\n")
    for n, (w, g) in enumerate(zip(want_lines, got_lines), start=1):
        if w != g:
            return f"line {n}:\n  expected {w!r}\n  actual   {g!r}"
    if len(want_lines) != len(got_lines):
        n = min(len(want_lines), len(got_lines)) + 1
        extra = want_lines[n - 1] if len(want_lines) > len(got_lines) else got_lines[n - 1]
        side = "missing" if len(want_lines) > len(got_lines) else "extra"
        return f"line {n}: {side} {extra!r} ({len(want)} bytes expected, {len(got)} actual)"
    return f"{len(want)} bytes expected, {len(got)} actual"


def matches(want: bytes, got: bytes) -> bool:
    if b"{LINE}" not in want:
        return want == got
    pattern = b"[0-9]+".join(re.escape(part) for part in want.split(b"{LINE}"))
    return re.fullmatch(pattern, got, re.DOTALL) is not None


def read(path: str) -> bytes:
    with open(path, "rb") as f:
        return f.read()


def snapshot(folder: str) -> dict:
    files = {}
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            if os.path.islink(path):
                files[os.path.relpath(path, folder)] = b"symbolic link to " + os.readlink(path).encode()
            else:
                files[os.path.relpath(path, folder)] = read(path)
    return files


def apply_modes(case: str, work: str):
    """Sets the modes the case asks for; returns a function that drops root for the run, or None."""
    modes_path = os.path.join(case, "modes")
    if not os.path.exists(modes_path):
        return None
    for line in read(modes_path).decode().splitlines():
        if line.strip():
            mode, name = line.split(None, 1)
            os.chmod(os.path.join(work, name), int(mode, 8))
    if os.geteuid() != 0:
        return None
    # Root ignores the permission bits: the run goes to the user nobody, who may write the folder itself.
    os.chmod(work, 0o777)

    def drop_root():
        os.setgroups([])
        os.setgid(65534)
        os.setuid(65534)

    return drop_root


def reachable_copy(binary: str, folder: str) -> str:
    """A copy of the binary in `folder` that the user nobody can run wherever the build folder lies (the
    checkout may sit below a folder only its owner can enter)."""
    os.chmod(folder, 0o755)
    copy = os.path.join(folder, os.path.basename(binary))
    shutil.copy2(binary, copy)
    os.chmod(copy, 0o755)
    return copy


def launcher_environment(launcher: list, drop_root):
    """The environment of a run through Wine as the user nobody, or None to keep the current one.

    Wine uses a prefix only for the user who owns it, so such a run gets a prefix of its own beside the usual
    one, made by the first case that needs it.
    """
    prefix = os.environ.get("WINEPREFIX")
    if not (launcher and drop_root and prefix):
        return None
    # Beside the system's temporary files rather than the build folder, which nobody may not be able to reach.
    tag = re.sub(r"[^A-Za-z0-9]+", "_", os.path.abspath(prefix)).strip("_")
    own = os.path.join(tempfile.gettempdir(), f"talv_e2e_{tag}-nobody")
    env = dict(os.environ, WINEPREFIX=own, HOME=own)
    with open(own + ".lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        ready = os.path.join(own, "made")
        if not os.path.exists(ready):
            os.makedirs(own, exist_ok=True)
            os.chown(own, 65534, 65534)
            subprocess.run(launcher + ["wineboot", "-i"], cwd=own, env=env, stdin=subprocess.DEVNULL,
                           capture_output=True, timeout=300, check=True, preexec_fn=drop_root)
            with open(ready, "w"):
                pass
    return env


def available_memory() -> int:
    """What the machine can give now, in bytes: available memory plus free swap (no limit when unknown)."""
    try:
        fields = dict(line.split(":", 1) for line in read("/proc/meminfo").decode().splitlines() if ":" in line)
        return (int(fields["MemAvailable"].split()[0]) + int(fields.get("SwapFree", "0").split()[0])) * 1024
    except (OSError, KeyError, ValueError):
        return 1 << 64


def main() -> int:
    binary, case = sys.argv[1], sys.argv[2]
    if os.path.exists(os.path.join(case, "posix_only")) and os.environ.get("TALV_E2E_LAUNCHER"):
        print(f"skipped {os.path.basename(case)}: a POSIX file-system fault, not set up through a launcher")
        return 0
    if os.path.exists(os.path.join(case, "windows_only")) and not binary.lower().endswith(".exe"):
        print(f"skipped {os.path.basename(case)}: a rule of Windows file names, for the Windows build only")
        return 0
    needs_memory_path = os.path.join(case, "needs_memory")
    if os.path.exists(needs_memory_path):
        needed = int(read(needs_memory_path).strip())
        if available_memory() < needed:
            print(f"skipped {os.path.basename(case)}: needs {needed} bytes of memory, the machine can give "
                  f"{available_memory()}")
            return 0
    failures = []
    with tempfile.TemporaryDirectory(prefix="talv_e2e_") as work, \
            tempfile.TemporaryDirectory(prefix="talv_e2e_binary_") as binary_folder:
        input_dir = os.path.join(case, "input")
        if os.path.isdir(input_dir):
            shutil.copytree(input_dir, work, dirs_exist_ok=True, symlinks=True)
        drop_root = apply_modes(case, work)
        before = snapshot(work)
        stdin_path = os.path.join(case, "stdin")
        stdin = read(stdin_path) if os.path.exists(stdin_path) else b""
        launcher = shlex.split(os.environ.get("TALV_E2E_LAUNCHER", ""))
        if drop_root:
            binary = reachable_copy(binary, binary_folder)
        run = subprocess.run(launcher + [binary], cwd=work, input=stdin, capture_output=True, timeout=120,
                             preexec_fn=drop_root, env=launcher_environment(launcher, drop_root))
        after = snapshot(work)

        expected = os.path.join(case, "expected")
        status = int(read(os.path.join(expected, "status")).strip())
        if run.returncode != status % 256:
            failures.append(f"exit status: expected {status}, actual {run.returncode}")
        for stream, got in (("stdout", run.stdout), ("stderr", run.stderr)):
            path = os.path.join(expected, stream)
            want = read(path) if os.path.exists(path) else b""
            if not matches(want, got):
                failures.append(f"{stream} differs at {first_difference(want, got)}")

        files_dir = os.path.join(expected, "files")
        wanted = snapshot(files_dir) if os.path.isdir(files_dir) else {}
        for name, want in sorted(wanted.items()):
            if name not in after:
                failures.append(f"file {name}: not written")
            elif not matches(want, after[name]):
                failures.append(f"file {name} differs at {first_difference(want, after[name])}")
        for name in sorted(after):
            if name in wanted:
                continue
            if name not in before:
                failures.append(f"file {name}: written but not expected")
            elif before[name] != after[name]:
                failures.append(f"file {name}: input changed by the run")

    if failures:
        print(f"FAIL {os.path.basename(case)}")
        for f in failures:
            print("  " + f)
        return 1
    print(f"ok {os.path.basename(case)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
