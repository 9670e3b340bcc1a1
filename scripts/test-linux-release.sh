#!/usr/bin/env bash
# Runs the Linux release where Qt is not installed: the tar.xz unpacked into a
# copy of the sample game and started in a sandbox (bubblewrap) in which the
# system's Qt libraries and plugins are hidden, on a virtual display. A player
# answers the backup message, opens the genres table, edits a cell and saves;
# the file on disk must hold the edit, and every Qt library and plugin the
# program loaded (its /proc/PID/maps) must come from the release. Then the
# program starts with QT_IM_MODULE=fcitx5 and =ibus, and the release's input
# method plugin must be the one loaded. Builds the release first unless a
# tar.xz is given.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

archive=${1:-}
if [ -z "$archive" ]; then
    scripts/build-linux-release.sh
    archive=$(ls -t build/brask-tools-*-linux-x86_64.tar.xz | head -1)
fi
work=$(mktemp -d)
game="$work/game"
cp -r sample-game "$game"
tar -C "$game" -xJf "$archive"
runtime="$work/run"
mkdir -m 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime
source scripts/virtual-display.sh
start_virtual_display "$runtime"
program=""
helpers=()
cleanup() {
    [ -n "$program" ] && kill "$program" 2>/dev/null || true
    for helper in "${helpers[@]}"; do kill "$helper" 2>/dev/null || true; done
    kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAILED: $*" >&2
    import -window root "$root/build/linux-release-failure.png" 2>/dev/null &&
        echo "Screen: $root/build/linux-release-failure.png" >&2
    exit 1
}

# The sandbox: the whole system as it is, but for the system's Qt, whose
# libraries read as empty files and whose plugin folder is empty.
qt_libraries=$(find /usr/lib/x86_64-linux-gnu -maxdepth 1 -type f \
    \( -name 'libQt6*.so*' -o -name 'libFcitx5Qt6*.so*' \))
hide=(--tmpfs /usr/lib/x86_64-linux-gnu/qt6)
for library in $qt_libraries; do
    hide+=(--ro-bind /dev/null "$library")
done
# The program built against the system's Qt cannot even load there.
status=0
timeout 20 env QT_QPA_PLATFORM=offscreen bwrap --bind / / "${hide[@]}" "$root/build/brask-tools" \
    >/dev/null 2>&1 || status=$?
[ "$status" -eq 127 ] || fail "the system's Qt is not hidden in the sandbox (status $status)"
echo "In the sandbox the system's Qt is hidden: the program built on it cannot load."

# open_genres: the genres table's window opened from the main window (its
# button at (78, 171)); main and table are the windows.
open_genres() {
    main=$(wait_window 'Version:')
    [ -n "$main" ] || fail "no main window"
    xdotool mousemove --window "$main" 78 171 click 1
    table=$(wait_window '类型评分表')
    [ -n "$table" ] || fail "no table window"
    sleep 0.3
}
# edit_cell X Y: a double-click on the cell at X, Y of the table window.
edit_cell() {
    xdotool mousemove --window "$table" "$1" "$2" click --repeat 2 --delay 100 1
    sleep 0.5
}
# save_table: the table's Save button, and its message answered.
save_table() {
    xdotool mousemove --window "$table" 267 421 click 1
    local saved
    saved=$(wait_window '^(HELP|HELP:|Info:)$')
    [ -n "$saved" ] || fail "no message after saving"
    xdotool windowfocus --sync "$saved" key Return
}
# start ENV...: the release started in the sandbox; program is its process.
start() {
    (cd "$game" && exec env "$@" bwrap --bind / / "${hide[@]}" "$game/brask-tools") &
    local launcher=$!
    program=""
    for _ in $(seq 100); do
        program=$(pgrep -P "$launcher" -x brask-tools || true)
        [ -n "$program" ] && break
        sleep 0.05
    done
    [ -n "$program" ] || fail "the release did not start"
}
stop() {
    kill "$program" 2>/dev/null || true
    while kill -0 "$program" 2>/dev/null; do sleep 0.05; done
    program=""
}
# The Qt libraries and plugins the program has loaded, one path a line.
loaded_qt() {
    grep -o '/[^ ]*\.so[^ ]*' "/proc/$program/maps" | sort -u | grep -E 'Qt6|/plugins/' || true
}
# Every Qt library and plugin loaded, and every library the release holds
# that is loaded at all, must be the release's.
expect_from_release() {
    local loaded library
    loaded=$(loaded_qt)
    [ -n "$loaded" ] || fail "no Qt library loaded"
    if grep -v "^$game/brask-tools-lib/" <<<"$loaded"; then
        fail "the libraries above are not the release's"
    fi
    for library in $(grep -o '/[^ ]*\.so[^ ]*' "/proc/$program/maps" | sort -u); do
        if [ -e "$game/brask-tools-lib/$(basename "$library")" ] &&
            [ "$library" != "$game/brask-tools-lib/$(basename "$library")" ]; then
            fail "$library is loaded instead of the release's"
        fi
    done
}

start QT_QPA_PLATFORM=xcb
box=$(wait_window '^(HELP|HELP:|Info:)$')
[ -n "$box" ] || fail "no backup message"
echo "The backup message shows."
xdotool windowfocus --sync "$box" key Return
open_genres
echo "The main window and the table window show."
# The gameplay rating of the second genre: double-click, type, Enter, Save.
edit_cell 106 57
xdotool type --delay 50 "77"
xdotool key Return
sleep 0.3
save_table
grep -aq $'\r\n\xc3\xb0\xcf\xd5;77;' "$game/data/genres1.txt" ||
    fail "the edit is not in data/genres1.txt: $(head -3 "$game/data/genres1.txt" | iconv -f gbk -t utf-8)"
echo "The edited cell is saved in data/genres1.txt."
expect_from_release
echo "Qt libraries and plugins loaded, all from the release:"
loaded_qt | sed "s|^$game/|  |"
echo "Other libraries loaded from the release:" \
    $(grep -o "$game/brask-tools-lib/lib[^ ]*" "/proc/$program/maps" | grep -v Qt6 | sort -u |
        xargs -n1 basename)
stop

for module in fcitx5 ibus; do
    start QT_QPA_PLATFORM=xcb QT_IM_MODULE=$module
    main=$(wait_window 'Version:')
    [ -n "$main" ] || fail "no main window with QT_IM_MODULE=$module"
    plugin="$game/brask-tools-lib/plugins/platforminputcontexts/lib${module}platforminputcontextplugin.so"
    grep -q "$plugin" "/proc/$program/maps" || fail "the release's $module plugin is not loaded"
    expect_from_release
    echo "QT_IM_MODULE=$module: the release's plugin is loaded."
    stop
done
# Chinese through a real input method: fcitx5 on a session bus of its own,
# its Unicode mode (Ctrl+Alt+Shift+U, "U+4e2d", Enter) committing 中 into the
# name of the second genre through the release's fcitx5 plugin (the save's
# click ends the edit); saved, the file holds it.
bus="$work/bus"
dbus-daemon --session --address="unix:path=$bus" --fork --print-pid >"$work/bus.pid"
helpers+=("$(cat "$work/bus.pid")")
export DBUS_SESSION_BUS_ADDRESS="unix:path=$bus"
HOME="$work/home" fcitx5 >"$work/fcitx5.log" 2>&1 &
helpers+=($!)
for _ in $(seq 100); do
    fcitx5-remote >/dev/null 2>&1 && break
    sleep 0.1
done
start QT_QPA_PLATFORM=xcb QT_IM_MODULE=fcitx5
open_genres
edit_cell 30 57
xdotool key ctrl+alt+shift+u
sleep 1
xdotool type --delay 100 "U+4e2d"
sleep 0.5
xdotool key Return
sleep 0.5
save_table
grep -aq $'\r\n\xd6\xd0;' "$game/data/genres1.txt" ||
    fail "中 typed through fcitx5 is not in data/genres1.txt"
echo "中 typed through fcitx5 (its Unicode mode) reached a cell and was saved."
stop
echo "The Linux release runs with the system's Qt hidden."
