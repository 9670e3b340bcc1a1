#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need, if
# missing (LibreOffice Calc: the grid's clipboard text checked against a real
# spreadsheet). With --windows also what the Windows build needs: the mingw-w64
# cross compiler, Wine to run its programs and tests, and the locales from
# which Wine takes the system's code page: zh_CN.UTF-8 (936, the tests'
# default), en_US.UTF-8 (1252), zh_TW.UTF-8 (950), ja_JP.UTF-8 (932) and
# ko_KR.UTF-8 (949). With --fuzz only what the fuzz targets need. The CJK font
# (WenQuanYi Micro Hei, a few megabytes, Simplified and Traditional Chinese,
# kana and Hangul) serves the Qt program and Wine's screenshots alike. The
# Linux release is packed with patchelf and xz, and run with the system's Qt
# hidden by bubblewrap, typing Chinese through a real fcitx5 on a session bus.
set -euo pipefail

packages=(
    build-essential cmake ninja-build libc-bin
    qt6-base-dev libgl1-mesa-dev libgtest-dev libbenchmark-dev
    xvfb xauth xdotool x11-utils imagemagick fonts-wqy-microhei
    libreoffice-calc-nogui
    patchelf xz-utils bubblewrap fcitx5-frontend-qt6 fcitx5 dbus-daemon
)
windows=false
case "${1:-}" in
    --windows)
        windows=true
        packages+=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64 locales)
        ;;
    --fuzz)
        # clang with its runtimes: libFuzzer and the sanitizers.
        packages=(cmake ninja-build clang libclang-rt-14-dev)
        ;;
esac

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
code_page_locales=(zh_CN.UTF-8 en_US.UTF-8 zh_TW.UTF-8 ja_JP.UTF-8 ko_KR.UTF-8)
add_code_page_locales() {
    $windows || return 0
    local have wanted=()
    have=$(locale -a 2>/dev/null | tr '[:upper:]' '[:lower:]')
    for name in "${code_page_locales[@]}"; do
        # locale -a writes zh_CN.UTF-8 as zh_CN.utf8.
        local listed
        listed=$(echo "${name/.UTF-8/.utf8}" | tr '[:upper:]' '[:lower:]')
        grep -qx "$listed" <<<"$have" || wanted+=("$name")
    done
    [ ${#wanted[@]} -eq 0 ] && return 0
    echo "Adding the locales ${wanted[*]}"
    for name in "${wanted[@]}"; do
        # Enabled in /etc/locale.gen, commented out or missing there.
        if grep -Eq "^# *$name UTF-8\$" /etc/locale.gen; then
            "${sudo[@]}" sed -i -E "s/^# *($name UTF-8)\$/\1/" /etc/locale.gen
        elif ! grep -qx "$name UTF-8" /etc/locale.gen; then
            echo "$name UTF-8" | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
        fi
    done
    # Only the locales missing are made; those there already stay.
    "${sudo[@]}" locale-gen --keep-existing >/dev/null
}

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
if [ ${#missing[@]} -ne 0 ]; then
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
fi
add_code_page_locales
