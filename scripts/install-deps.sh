#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the data generator and the tests need.
# Only what is missing is installed; through sudo when not run as root.
set -euo pipefail

PACKAGES=(
    build-essential cmake pkg-config git clang-format clang libclang-rt-14-dev
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libjpeg62-turbo-dev libvorbis-dev libogg-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libcairo2-dev libfontconfig-dev libfluidsynth-dev fonts-dejavu-core fluid-soundfont-gm
    imagemagick sox libsox-fmt-all vorbis-tools xvfb xauth xdotool
    desktop-file-utils appstream groff-base dpkg-dev
    openbox libx11-dev libxcb1-dev libxcb-shm0-dev libxtst-dev libxdamage-dev python3
    libwayland-dev wayland-protocols sway wtype grim
)

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
