#!/usr/bin/env bash
# Regenerates docs/images/: one deterministic frame of every lesson.
set -euo pipefail
# The pictures are what llvmpipe's x86-64 code draws at SSE2; another
# processor's code draws other last bits, which the check on x86-64 rejects.
machine=$(uname -m)
if [[ "$machine" != x86_64 ]]; then
  echo "The gallery is drawn by llvmpipe for x86-64 processors; this is $machine: no pictures written." >&2
  exit 1
fi
cd "$(dirname "$0")/.."
scripts/install-deps.sh --tests
cmake -S . -B build -DBUILD_TESTING=ON >/dev/null
cmake --build build -j"$(nproc)"
python3 scripts/gallery.py
