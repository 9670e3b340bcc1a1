#!/usr/bin/env bash
# Start-up of the Linux release beside the same program on the system's Qt:
# each started in a copy of the sample game on a virtual display, timed from
# the start to its main window on screen, the two taking turns, RUNS times
# each (default 15). Prints both medians and their ratio; the goal is at most
# 1.3. Builds the release first unless a tar.xz is given.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
runs=${RUNS:-15}

archive=${1:-}
if [ -z "$archive" ]; then
    scripts/build-linux-release.sh >/dev/null
    archive=$(ls -t build/brask-tools-*-linux-x86_64.tar.xz | head -1)
fi
work=$(mktemp -d)
cp -r sample-game "$work/system"
cp build/brask-tools build/language.ini "$work/system/"
cp -r sample-game "$work/release"
tar -C "$work/release" -xJf "$archive"
runtime="$work/run"
mkdir -m 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=xcb
source scripts/virtual-display.sh
start_virtual_display "$runtime"
program=""
cleanup() {
    [ -n "$program" ] && kill "$program" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# start_and_time GAME: milliseconds from the start to the main window.
start_and_time() {
    local begin end
    begin=$(date +%s%N)
    "$1/brask-tools" &
    program=$!
    until [ -n "$(window 'Version:')" ]; do
        # The day's first start shows the backup message first.
        box=$(window '^(HELP|HELP:)$')
        [ -n "$box" ] && xdotool windowfocus --sync "$box" key Return
        sleep 0.005
    done
    end=$(date +%s%N)
    kill "$program"
    wait "$program" 2>/dev/null || true
    program=""
    echo $(((end - begin) / 1000000))
}
median() { sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

# Once each first: the day's backup, and files into the system's cache.
start_and_time "$work/system" >/dev/null
start_and_time "$work/release" >/dev/null
system_times=()
release_times=()
for _ in $(seq "$runs"); do
    system_times+=("$(start_and_time "$work/system")")
    release_times+=("$(start_and_time "$work/release")")
done
system=$(printf '%s\n' "${system_times[@]}" | median)
release=$(printf '%s\n' "${release_times[@]}" | median)
echo "system's Qt: ${system_times[*]} ms (median $system ms)"
echo "release:     ${release_times[*]} ms (median $release ms)"
awk -v r="$release" -v s="$system" 'BEGIN {
    ratio = r / s
    printf "release / system start-up  %.2f  goal <= 1.30: %s\n", ratio, ratio <= 1.3 ? "met" : "MISSED"
}'
