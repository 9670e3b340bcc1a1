#!/usr/bin/env bash
# Builds the Linux program and packs the release a player unpacks into the
# game folder, as the Windows zip: build/brask-tools-<version>-linux-x86_64.tar.xz
# with brask-tools, language.ini, qt.conf and brask-tools-lib/, the Qt
# libraries and plugins the program uses (the xcb platform, the image formats,
# the fcitx5 and ibus input methods) with the libraries they need that a
# system without Qt may lack. The program finds them through its RUNPATH
# ($ORIGIN/brask-tools-lib) and qt.conf, both relative to its own folder;
# each library finds the others beside it. The system's C library, C++
# runtime, X libraries, OpenGL, fonts and base libraries stay the system's.
# The release needs a C library of at least the version in brask-tools-lib/NEEDS;
# a library asking for a newer one is refused, and nothing is packed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

# The oldest C library the release runs on: Debian 12's.
oldest_glibc=2.36

scripts/install-deps.sh
scripts/build.sh
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/CMakeCache.txt)
name="brask-tools-$version-linux-x86_64"
stage="$root/build/linux-release"
archive="$root/build/$name.tar.xz"
rm -rf "$stage" "$archive"
mkdir -p "$stage/brask-tools-lib/plugins"

qt_plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null ||
    echo /usr/lib/x86_64-linux-gnu/qt6/plugins)
plugins=(
    platforms/libqxcb.so
    imageformats/libqgif.so imageformats/libqico.so imageformats/libqjpeg.so
    platforminputcontexts/libcomposeplatforminputcontextplugin.so
    platforminputcontexts/libfcitx5platforminputcontextplugin.so
    platforminputcontexts/libibusplatforminputcontextplugin.so
)
for plugin in "${plugins[@]}"; do
    [ -f "$qt_plugins/$plugin" ] || { echo "Missing Qt plugin: $qt_plugins/$plugin" >&2; exit 1; }
    mkdir -p "$stage/brask-tools-lib/plugins/$(dirname "$plugin")"
    cp "$qt_plugins/$plugin" "$stage/brask-tools-lib/plugins/$plugin"
done
cp build/brask-tools build/language.ini "$stage/"

# Libraries that stay the system's: the C library and C++ runtime, the X
# libraries, OpenGL, the fonts' libraries, and the base libraries every
# Debian system has (those systemd's, apt's and X's own libraries need).
kept_by_system() {
    case "$1" in
        ld-linux*|libc.so*|libm.so*|libdl.so*|libpthread.so*|librt.so*|libresolv.so*) return 0 ;;
        libstdc++.so*|libgcc_s.so*) return 0 ;;
        libX11*|libXau*|libXdmcp*|libXext*|libXrender*|libXfixes*|libXcursor*|libXi.so*) return 0 ;;
        libICE*|libSM*|libxcb.so*) return 0 ;;
        libxcb-randr*|libxcb-render.so*|libxcb-shape*|libxcb-shm*|libxcb-sync*|libxcb-xfixes*) return 0 ;;
        libxcb-glx*|libxcb-dri*|libxcb-present*|libxcb-xinput*) return 0 ;;
        libGL*|libEGL*|libOpenGL*|libfontconfig*|libfreetype*|libexpat*|libpng16*) return 0 ;;
        libbrotli*|libz.so*|libbz2*|libpcre2-8*) return 0 ;;
        libsystemd*|libcap.so*|libgcrypt*|libgpg-error*|liblz4*|liblzma*|libzstd*) return 0 ;;
        libbsd*|libmd.so*|libuuid*|libffi*|libselinux*|libmount*|libblkid*) return 0 ;;
    esac
    return 1
}

# The libraries the program and its plugins load, by ldd's paths, less the
# system's; copied beside each other.
files=("$stage/brask-tools")
while IFS= read -r plugin; do files+=("$plugin"); done < <(find "$stage/brask-tools-lib/plugins" -name '*.so')
ldd "${files[@]}" | awk '$2 == "=>" && $3 ~ /^\// { print $3 }' | sort -u | while IFS= read -r library; do
    base=$(basename "$library")
    if ! kept_by_system "$base"; then
        cp -L "$library" "$stage/brask-tools-lib/$base"
    fi
done

# Found relative to their own folders: the program in brask-tools-lib, each
# library beside itself, each plugin two folders up.
patchelf --set-rpath '$ORIGIN/brask-tools-lib' "$stage/brask-tools"
for library in "$stage"/brask-tools-lib/*.so*; do
    patchelf --set-rpath '$ORIGIN' "$library"
done
find "$stage/brask-tools-lib/plugins" -name '*.so' -exec patchelf --set-rpath '$ORIGIN/../..' {} \;
cat > "$stage/qt.conf" <<'EOF'
[Paths]
Prefix = brask-tools-lib
Plugins = plugins
EOF

# The newest C library version any file asks for; none may pass the oldest
# the release states.
newest=$(find "$stage" -type f \( -name '*.so*' -o -name brask-tools \) -exec objdump -T {} + |
    grep -o 'GLIBC_[0-9.]*' | sed 's/GLIBC_//' | sort -uV | tail -1)
if [ "$(printf '%s\n%s\n' "$newest" "$oldest_glibc" | sort -V | tail -1)" != "$oldest_glibc" ]; then
    echo "A file of the release needs the C library $newest, newer than $oldest_glibc:" >&2
    find "$stage" -type f \( -name '*.so*' -o -name brask-tools \) -exec sh -c \
        'objdump -T "$1" | grep -q "GLIBC_'"$newest"'" && echo "  $1"' _ {} \; >&2
    exit 1
fi
# The C++ runtime stays the system's too: the newest version of it asked for.
cxx=$(find "$stage" -type f \( -name '*.so*' -o -name brask-tools \) -exec objdump -T {} + |
    grep -o 'GLIBCXX_[0-9.]*' | sed 's/GLIBCXX_//' | sort -uV | tail -1)
cat > "$stage/brask-tools-lib/NEEDS" <<EOF
The C library glibc $oldest_glibc or newer, and the C++ runtime libstdc++ with GLIBCXX_$cxx
(GCC 12) or newer: Debian 12, Ubuntu 22.10, Fedora 37 and later.
EOF

tar -C "$stage" -cJf "$archive" brask-tools language.ini qt.conf brask-tools-lib
size=$(stat -c %s "$archive")
echo "Release tar.xz: $archive ($((size / 1024)) KB; needs glibc $oldest_glibc, its files ask for $newest at most)"
if [ "$size" -gt $((25 * 1024 * 1024)) ]; then
    echo "The release is larger than 25 MB." >&2
    exit 1
fi
