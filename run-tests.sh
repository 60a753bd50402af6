#!/usr/bin/env bash
# Sets up, builds and runs the tests: ./run-tests.sh [--all] [ctest arguments]
# Installs what is missing, builds a normal and a sanitizer build (build/ and
# build-asan/) and runs CTest in both, every test on its own Xvfb; exits
# non-zero on any failure, or when a green run leaves files in its temporary
# folder. Tests labelled slow (the soak and the sanitized runs of most
# lessons) run only with --all. JOBS sets the parallel jobs (default: nproc).
set -euo pipefail
cd "$(dirname "$0")"

exclude=(-LE slow)
if [[ "${1:-}" == "--all" ]]; then
  exclude=()
  shift
fi

scripts/install-deps.sh --tests
jobs=${JOBS:-$(nproc)}
cmake -S . -B build -DBUILD_TESTING=ON >/dev/null
cmake --build build -j"$jobs"
cmake -S . -B build-asan -DBUILD_TESTING=ON -DLESSONS_SANITIZE=ON >/dev/null
cmake --build build-asan -j"$jobs"

# The tests' temporary folder, of this run alone: whatever a green run
# leaves in it shows.
tmp=$(mktemp -d "${TMPDIR:-/tmp}/lessons-tests.XXXXXX")

status=0
for dir in build build-asan; do
  echo "== Tests in $dir"
  (cd "$dir" && TMPDIR="$tmp" ctest --output-on-failure --no-tests=error -j"$jobs" "${exclude[@]}" "$@") || status=1
done

left=$(ls -A "$tmp")
if [[ -z "$left" ]]; then
  rmdir "$tmp"
elif [[ $status -eq 0 ]]; then
  echo "The tests passed but left this in $tmp:" >&2
  echo "$left" >&2
  status=1
else
  echo "The failed tests' files are kept in $tmp" >&2
fi
exit $status
