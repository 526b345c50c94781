#!/usr/bin/env bash
# Builds the converter and runs it on the bundled example project (examples/), in a scratch copy. Installs
# cmake, ninja-build and g++ first when they are missing (see scripts/deps).
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps example
jobs=$(nproc 2>/dev/null || echo 4)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALV_TESTS=OFF
cmake --build build -j "$jobs" --target TALV_to_KIVO
out=${1:-example-run}
rm -rf "$out" && cp -r examples "$out"
cd "$out"
echo "example.ctl" | ../build/converter/TALV_to_KIVO
echo
echo "Output files in $out/:"
ls -l
