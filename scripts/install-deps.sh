#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the game need.
# Idempotent: only packages that are missing are installed.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-mixer-dev libenet-dev libbz2-dev libplist-dev
  libgl-dev libegl-dev libgl1-mesa-dri libglx-mesa0 mesa-utils
  libimgui-dev
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev
  # The songs of the data folder are encoded at data-build time.
  libmp3lame-dev
  clang libclang-rt-14-dev
  lld  # links the test trees' programs (make test, make tsan)
  llvm  # llvm-symbolizer: the sanitizers' reports name file and line
  libfreetype-dev fonts-dejavu-core
  # The player tests (tests/player): a private X display, real input, and
  # the X libraries (with the shared-memory extension) and the PNG library
  # their screenshots are taken and kept with.
  xvfb xdotool libx11-dev libxext-dev libpng-dev
  # The transfer tests unpack files that the real bzip2 tool made.
  bzip2
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
