#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer and the standard library's assertions, then runs
# each for SECONDS seconds (default 30) from its seed corpus. Exits non-zero
# on any finding; a finding's input is kept in build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}

scripts/install-deps.sh --fuzz
flags="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all -D_GLIBCXX_ASSERTIONS -g -O1"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBRASK_QT=OFF -DBRASK_TESTS=OFF -DBRASK_BENCH=OFF -DBRASK_FUZZ=ON \
    -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build build-fuzz

# Seeds: the sample game's files, for every target; each run adds what it
# finds to the target's own corpus.
# Absolute paths: a start of the program makes its own folder current.
out=$(pwd)/build-fuzz
mkdir -p "$out/findings"
failed=0
for target in text conversion ini unscramble language table_line table_round_trip table_window table_document; do
    corpus=$out/corpus/$target
    mkdir -p "$corpus"
    find sample-game resources -type f -size -200k -exec cp -n {} "$corpus/" \; 2>/dev/null || true
    echo "== $target: $seconds s"
    if ! ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
        timeout $((seconds + 120)) "$out/fuzz/${target}_fuzz" -max_total_time="$seconds" \
        -max_len=4096 -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
        -artifact_prefix="$out/findings/${target}-" "$corpus" 2>"$out/$target.log"; then
        tail -40 "$out/$target.log"
        echo "FINDING in $target (input in build-fuzz/findings/)"
        failed=1
    else
        grep -E 'stat::number_of_executed_units|stat::average_exec_per_sec' "$out/$target.log" || true
    fi
done
exit $failed
