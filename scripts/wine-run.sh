#!/usr/bin/env bash
# Runs a Windows program under Wine, as CTest does for each test of the
# Windows build: in the build's own Wine prefix, with the Chinese code page
# (936) unless LC_ALL says otherwise, on a virtual display when there is none.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$root/build-windows/wine}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export LC_ALL=${LC_ALL:-zh_CN.UTF-8}
# Windows of every language draws Chinese in its dialog fonts through font
# linking to its CJK fonts; the prefix gets the same links, to the CJK font
# the build installs, once.
if [ ! -f "$WINEPREFIX/brask-font-links" ]; then
    links='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink'
    for face in "Tahoma" "MS Shell Dlg" "MS Shell Dlg 2" "Microsoft Sans Serif" "Segoe UI"; do
        wine reg add "$links" /v "$face" /t REG_MULTI_SZ \
            /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f >/dev/null 2>&1 || true
    done
    # The table grid asks for SimSun, which a Western system lacks.
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "宋体" /t REG_SZ \
        /d 'WenQuanYi Micro Hei' /f >/dev/null 2>&1 || true
    touch "$WINEPREFIX/brask-font-links"
fi
# A test that crashes ends at once, with no crash dialog to wait on a click.
if [ ! -f "$WINEPREFIX/brask-no-crash-dialog" ]; then
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
        >/dev/null 2>&1 || true
    touch "$WINEPREFIX/brask-no-crash-dialog"
fi
if [ -n "${DISPLAY:-}" ]; then
    exec wine "$@"
fi
exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" wine "$@"
