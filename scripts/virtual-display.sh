# Sourced: start_virtual_display FOLDER starts a private Xvfb on a display number
# the server picks itself, exports DISPLAY and sets xvfb to the server's pid.
# window and wait_window find a program's windows there by their titles.
# -noreset keeps the server up between clients, so a start right after another
# program ended never meets a server in the middle of its reset.
start_virtual_display() {
    local file="$1/display"
    exec 3> >(cat >"$file")
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    xvfb=$!
    exec 3>&-
    for _ in $(seq 100); do [ -s "$file" ] && break; sleep 0.05; done
    export DISPLAY=:$(head -1 "$file")
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
}

# window PATTERN: the shown window whose title matches, or nothing.
window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true; }
# wait_window PATTERN: the same, once it shows (up to 15 seconds), or nothing.
wait_window() {
    local id=""
    for _ in $(seq 150); do
        id=$(window "$1")
        [ -n "$id" ] && break
        sleep 0.1
    done
    echo "$id"
}
