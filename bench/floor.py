#!/usr/bin/env python3
"""The I/O floor of one converter run: the time to read every byte of every input file once and to write as
many bytes as the run writes, in blocks of 1 MiB, to one scratch file. Prints "floor: SECONDS".

    bench/floor.py CASE_FOLDER OUTPUT_BYTES SCRATCH_FILE

Every file in CASE_FOLDER is an input. The scratch file is removed afterwards, outside the time measured.
"""
import os
import sys
import time

BLOCK = 1 << 20


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: bench/floor.py CASE_FOLDER OUTPUT_BYTES SCRATCH_FILE")
    folder, output_bytes, scratch = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    inputs = sorted(os.path.join(folder, name) for name in os.listdir(folder))
    buffer = bytearray(BLOCK)
    view = memoryview(buffer)
    block = memoryview(bytes(BLOCK))

    start = time.perf_counter()
    for path in inputs:
        with open(path, "rb", buffering=0) as f:
            while f.readinto(view):
                pass
    with open(scratch, "wb", buffering=0) as f:
        left = output_bytes
        while left > 0:
            left -= f.write(block[:min(left, BLOCK)])
    seconds = time.perf_counter() - start

    os.remove(scratch)
    print(f"floor: {seconds:.3f}")


if __name__ == "__main__":
    main()
