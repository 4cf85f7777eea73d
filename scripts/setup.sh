#!/usr/bin/env bash
# Installs what building, running and testing Zarvo Video Converter needs
# on Debian: the compiler, CMake, Ninja, Qt 6 (its X11 platform plugin comes
# with libqt6gui6), the encoders, and the X server and tools the title test
# runs on.
set -euo pipefail
packages=(g++ cmake ninja-build qt6-base-dev qt6-qpa-plugins libqt6gui6 ffmpeg mencoder
          xvfb xauth x11-utils)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
fi
cmake -S "$(dirname "$0")/.." -B "$(dirname "$0")/../build" -G Ninja
cmake --build "$(dirname "$0")/../build"
