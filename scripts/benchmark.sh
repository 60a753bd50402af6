#!/usr/bin/env bash
# Measures every lesson (or those named: ./scripts/benchmark.sh lesson01 lesson06)
# and writes docs/benchmark.md.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --tests
cmake -S . -B build -DBUILD_TESTING=ON >/dev/null
cmake --build build -j"$(nproc)"
python3 scripts/benchmark.py "$@"
