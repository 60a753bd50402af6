#!/usr/bin/env bash
# Regenerates docs/images/: one deterministic frame of every lesson.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --tests
cmake -S . -B build -DBUILD_TESTING=ON >/dev/null
cmake --build build -j"$(nproc)"
python3 scripts/gallery.py
