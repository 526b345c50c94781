#!/usr/bin/env bash
# Cross-builds TALV_to_KIVO.exe for 64-bit Windows with mingw-w64 and runs the end-to-end cases against it under
# Wine; the .exe lands in build-windows/converter/. Installs g++-mingw-w64-x86-64-posix and wine64 first when
# they are missing (see scripts/deps).
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps windows
jobs=${JOBS:-$(nproc 2>/dev/null || echo 4)}
build=build-windows
exe=$build/converter/TALV_to_KIVO.exe

cmake -S . -B $build -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build $build -j "$jobs"

# The runtime is linked statically: the .exe may import system DLLs only, so nothing has to be shipped beside it.
imports=$(x86_64-w64-mingw32-objdump -p $exe | sed -n 's/^[[:space:]]*DLL Name: //p')
foreign=$(grep -viE '^(kernel32|msvcrt|ucrtbase|api-ms-win-[a-z0-9-]+)\.dll$' <<<"$imports" || true)
if [ -n "$foreign" ]; then
  echo "TALV_to_KIVO.exe needs DLLs that Windows does not provide:" $foreign >&2
  exit 1
fi

launcher=$(sed -n 's/^TALV_E2E_LAUNCHER:STRING=//p' $build/CMakeCache.txt)
if [ -z "$launcher" ]; then
  echo "Wine not found: install wine64 to run the end-to-end cases against TALV_to_KIVO.exe" >&2
  exit 1
fi
# Wine runs in a prefix of its own in the build folder; ctest makes it before the first case.
export WINEPREFIX=$PWD/$build/tests/e2e/wineprefix WINEDEBUG=-all
ctest --test-dir $build --output-on-failure --no-tests=error -j "$jobs" </dev/null

# Wine hands Linux only the low 8 bits of an exit code (255 for -1); cmd shows the whole code. A run that ends
# with a failure report (empty standard input at the prompt) must end with exit code -1, 0xFFFFFFFF.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp $exe "$work"/
# (cmd itself then ends with that code too.)
code=$(cd "$work" && { $launcher cmd /v:on /c 'TALV_to_KIVO.exe <nul >nul 2>nul & echo !ERRORLEVEL!' </dev/null || true; } \
         | tr -d '\r')
if [ "$code" != "-1" ]; then
  echo "TALV_to_KIVO.exe ended a failed run with exit code '$code', not -1 (0xFFFFFFFF)" >&2
  exit 1
fi
echo "Failed run under Wine: exit code -1 (0xFFFFFFFF)"

# The Wine server outlives the last program by a few seconds; wait for it, so nothing is left running.
read -r wine _ <<<"$launcher"
server=$(dirname "$wine")/wineserver
[ -x "$server" ] || server=$(command -v wineserver || true)
if [ -n "$server" ]; then
  "$server" -w
fi
