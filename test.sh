#!/usr/bin/env bash
# Builds the converter and runs every test: a normal build, then one under AddressSanitizer and
# UndefinedBehaviorSanitizer, then each fuzz target briefly. Installs what it needs first when it is missing
# (see scripts/deps).
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps test
jobs=$(nproc 2>/dev/null || echo 4)

# The tests are switched on by name: ./run_example.sh builds in the same folder with them off.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALV_TESTS=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure --no-tests=error -j "$jobs"

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTALV_SANITIZE=ON
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure --no-tests=error -j "$jobs"

# Each fuzz target briefly (skipped with a message when clang or its fuzzer runtime is missing; see README).
FUZZ_IF_AVAILABLE=1 fuzz/run "${FUZZ_SECONDS:-20}"
