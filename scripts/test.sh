#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the Linux build's,
# then the Windows build's under Wine on a virtual display of their own. The
# tests that start the real Linux program bring up a display of their own.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

scripts/install-deps.sh --windows
scripts/build.sh
linux=0
(cd build && ctest --output-on-failure) || linux=$?
# The Linux release, packed and run with the system's Qt hidden.
scripts/test-linux-release.sh || linux=$?

scripts/build-windows.sh --all
runtime=$(mktemp -d)
source scripts/virtual-display.sh
start_virtual_display "$runtime"
cleanup() {
    WINEPREFIX="$root/build-windows/wine" wineserver -k 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    rm -rf "$runtime"
}
trap cleanup EXIT
# The first program Wine runs makes the build's Wine prefix; a start that goes
# wrong there leaves the prefix unusable ("could not load kernel32.dll") for
# every test after it. Make it first, and once more from nothing if it fails.
for attempt in 1 2 3; do
    scripts/wine-run.sh cmd /c exit 0 >/dev/null 2>&1 && break
    echo "The Wine prefix did not start (attempt $attempt); made again from nothing."
    WINEPREFIX="$root/build-windows/wine" wineserver -k 2>/dev/null || true
    rm -rf "$root/build-windows/wine"
done
windows=0
(cd build-windows && ctest --output-on-failure) || windows=$?
# Tests once more under the other code pages a Windows may have, which Wine
# takes from LC_ALL; the run above is the Chinese one (936). Those of paths
# and files run under each of Western (1252), Traditional Chinese (950),
# Japanese (932) and Korean (949); the Win32 backend and the longer behaviour
# tests under 1252, or under each with BRASK_ALL_CODE_PAGES=1 (some minutes more).
for locale in en_US.UTF-8 zh_TW.UTF-8 ja_JP.UTF-8 ko_KR.UTF-8; do
    labels='^codepage$'
    if [ "$locale" = en_US.UTF-8 ] || [ "${BRASK_ALL_CODE_PAGES:-0}" = 1 ]; then
        labels='^codepage'
    fi
    echo "Windows tests under LC_ALL=$locale"
    (cd build-windows && LC_ALL=$locale ctest --output-on-failure -L "$labels") || windows=$?
done

echo "Linux tests: $([ $linux -eq 0 ] && echo passed || echo FAILED)." \
     "Windows tests under Wine: $([ $windows -eq 0 ] && echo passed || echo FAILED)."
[ $linux -eq 0 ] && [ $windows -eq 0 ]
