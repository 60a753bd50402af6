#!/usr/bin/env bash
# Sets up, builds and runs every test: ./run-tests.sh [ctest arguments]
# Installs what is missing, starts its own Xvfb, exits non-zero on a failure.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh --tests
cmake -S . -B build -DBUILD_TESTING=ON >/dev/null
cmake --build build -j"$(nproc)"

# A private X server on a free display for the GL tests.
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
read -r -t 10 display <&"$fd" || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$display"

cd build
ctest --output-on-failure -j"$(nproc)" "$@"
