#!/usr/bin/env bash
# Installs the Debian packages that building (and, with --tests, testing)
# the lessons needs, where they are missing. Uses sudo when not root.
set -euo pipefail

packages=(cmake make g++ pkg-config
  libsdl2-dev libglew-dev libglm-dev libfreeimage-dev libfreetype-dev
  fonts-comic-neue libgl1-mesa-dri)
if [[ "${1:-}" == "--tests" ]]; then
  # clang and its sanitizer runtimes (a recommends only): texgen built by clang.
  packages+=(libgtest-dev xvfb xauth xdotool x11-utils imagemagick python3 valgrind clang libclang-rt-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
