#!/usr/bin/env bash
# Sets up, builds and runs the tests: ./run-tests.sh [--all] [ctest arguments]
# Installs what is missing, builds a normal and a sanitizer build (build/ and
# build-asan/) and runs CTest in both, every test on its own Xvfb; exits
# non-zero on any failure, or when a green run leaves files in its temporary
# folder. Tests labelled slow (the soak and the sanitized runs of most
# lessons) run only with --all. CTest arguments such as -R or -L select
# tests: a build in which they select none is passed over, and the run fails
# only when they select none in either. JOBS sets the parallel jobs of the
# builds, of CTest and of the tests' own builds (default: nproc).
set -euo pipefail
cd "$(dirname "$0")"

exclude=(-LE slow)
if [[ "${1:-}" == "--all" ]]; then
  exclude=()
  shift
fi

scripts/install-deps.sh --tests
export JOBS=${JOBS:-$(nproc)}
cmake -S . -B build -DBUILD_TESTING=ON >/dev/null
cmake --build build -j"$JOBS"
cmake -S . -B build-asan -DBUILD_TESTING=ON -DLESSONS_SANITIZE=ON >/dev/null
cmake --build build-asan -j"$JOBS"

# The tests' temporary folder, of this run alone: whatever a green run
# leaves in it shows.
tmp=$(mktemp -d "${TMPDIR:-/tmp}/lessons-tests.XXXXXX")

finish() {
  local status=$1 left
  left=$(ls -A "$tmp")
  if [[ -z "$left" ]]; then
    rmdir "$tmp"
  elif [[ $status -eq 0 ]]; then
    echo "The tests passed but left this in $tmp:" >&2
    echo "$left" >&2
    status=1
  else
    echo "The failed or interrupted tests' files are kept in $tmp" >&2
  fi
  exit "$status"
}
# Ctrl-C stops the whole run, not just the build's CTest.
trap 'echo "run-tests.sh: interrupted" >&2; finish 130' INT
trap 'echo "run-tests.sh: terminated" >&2; finish 143' TERM

# How many tests the arguments select in a build; empty when CTest cannot
# tell (a bad argument, say), so that the real run reports it.
selected() {
  local dir=$1
  shift
  (cd "$dir" && ctest -N "$@" 2>/dev/null) | sed -n 's/^Total Tests: \([0-9]*\)$/\1/p'
}

status=0
ran=0
for dir in build build-asan; do
  if [[ "$(selected "$dir" "${exclude[@]}" "$@" || true)" == 0 ]]; then
    echo "== No tests in $dir match the arguments"
    continue
  fi
  echo "== Tests in $dir"
  ran=1
  (cd "$dir" && TMPDIR="$tmp" ctest --output-on-failure --no-tests=error -j"$JOBS" "${exclude[@]}" "$@") || status=1
done
if [[ $ran -eq 0 ]]; then
  echo "run-tests.sh: the arguments matched no test in either build: $*" >&2
  status=1
fi
finish "$status"
