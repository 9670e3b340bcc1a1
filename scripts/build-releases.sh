#!/usr/bin/env bash
# Builds both releases with the version from CMakeLists.txt: the Windows zip
# (build-windows/brask-tools-<version>-windows.zip) and the Linux tar.xz
# (build/brask-tools-<version>-linux-x86_64.tar.xz).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-windows.sh
scripts/build-linux-release.sh
