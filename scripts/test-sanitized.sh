#!/usr/bin/env bash
# Builds the Linux program and its tests with AddressSanitizer,
# UndefinedBehaviorSanitizer and the standard library's assertions into
# build-sanitized/ and runs every test there.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -D_GLIBCXX_ASSERTIONS"
cmake -S . -B build-sanitized -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRASK_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build build-sanitized
# Qt and the system libraries keep memory to the end of the process on purpose.
cd build-sanitized
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure
