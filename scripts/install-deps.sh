#!/usr/bin/env bash
# scripts/install-deps.sh [play|package|test]
# Installs the Debian 12 packages of a set, and of the sets it builds on:
#   play     building the game and its data, and playing it (the default)
#   package  that, and making the Debian packages (cpack, dpkg-shlibdeps)
#   test     all of that, and the tests, benchmarks and fuzzers with their tools
# Only what is missing is installed; through sudo when not run as root.
set -euo pipefail

# The compiler and CMake, the libraries the game links, the data generator's (cairo,
# FluidSynth and its General MIDI soundfont) and the welcome window's font.
PLAY_PACKAGES=(
    build-essential cmake pkg-config
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libjpeg62-turbo-dev libvorbis-dev libogg-dev
    libfontconfig-dev libx11-dev libxcb1-dev libxcb-shm0-dev fonts-dejavu-core
    libcairo2-dev libfluidsynth-dev fluidr3mono-gm-soundfont
    libwayland-dev wayland-protocols
)

PACKAGE_PACKAGES=(
    dpkg-dev file
)

# Test-only tools: the format check, GoogleTest and Google Benchmark, clang's fuzzer
# (and llvm's symbolizer: the fuzzers' leak suppression names a library's frame, which
# only a symbolized stack shows), the desktop the window tests and benchmarks run on,
# the tools that make and read test files, and the validators of the packages.
TEST_PACKAGES=(
    git clang-format clang libclang-rt-14-dev llvm
    libgtest-dev libgmock-dev libbenchmark-dev
    imagemagick sox libsox-fmt-all vorbis-tools
    xvfb xauth xdotool openbox libxtst-dev libxdamage-dev python3 sway wtype grim
    desktop-file-utils appstream groff-base man-db lintian
)

case "${1:-play}" in
play) PACKAGES=("${PLAY_PACKAGES[@]}") ;;
package) PACKAGES=("${PLAY_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}") ;;
test) PACKAGES=("${PLAY_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}" "${TEST_PACKAGES[@]}") ;;
*)
    echo "usage: $0 [play|package|test]" >&2
    exit 2
    ;;
esac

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
