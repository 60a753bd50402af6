#!/usr/bin/env bash
# Sets up, builds and runs the tests: ./run-tests.sh [--all] [ctest arguments]
# Installs what is missing, builds a normal and a sanitizer build (build/ and
# build-asan/) and runs CTest in both, every test on its own Xvfb; exits
# non-zero on any failure, or when a green run leaves files in its temporary
# folder. Tests labelled slow (the soak and the sanitized runs of most
# lessons) run only with --all, which may stand anywhere among the
# arguments. CTest arguments such as -R or -L select tests: a build in which
# they select none is passed over, and the run fails only when they select
# none in either. JOBS sets the parallel jobs of the builds, of CTest and of
# the tests' own builds (default: nproc). Ctrl-C, SIGTERM or SIGHUP stops
# the whole run at once (exit 130, 143 or 129).
set -euo pipefail

fail() {
  echo "run-tests.sh: $*" >&2
  exit 1
}

# What is wrong with the environment shows before anything is installed
# or built.
JOBS=${JOBS:-$(nproc)}
[[ $JOBS =~ ^[0-9]+$ && $((10#$JOBS)) -ge 1 ]] || fail "JOBS must be a whole number of at least 1, not '$JOBS'"
export JOBS=$((10#$JOBS))
tmpdir=${TMPDIR:-/tmp}
[[ -d $tmpdir && -w $tmpdir ]] || fail "TMPDIR must name a folder that can be written to, not '$tmpdir'"
tmpdir=$(cd "$tmpdir" && pwd)  # the tests run in other folders

exclude=(-LE slow)
args=()
for arg in "$@"; do
  if [[ $arg == --all ]]; then
    exclude=()
  else
    args+=("$arg")
  fi
done

cd "$(dirname "$0")"

tmp=""
step=""
finish() {
  local status=$1 left
  [[ -n $tmp ]] || exit "$status"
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

# Whether a process of the group still runs. Zombies run nothing, and how
# soon the machine reaps the orphaned ones is none of the run's affair.
group_runs() {
  local stat line state pgrp
  for stat in /proc/[0-9]*/stat; do
    read -r line 2>/dev/null <"$stat" || continue
    line=${line##*) }  # state ppid pgrp ..., after the command's name
    state=${line%% *}
    line=${line#* }
    line=${line#* }
    pgrp=${line%% *}
    [[ $pgrp == "$1" && $state != Z ]] && return 0
  done
  return 1
}

# The builds and CTest run in a process group of their own (step), so that
# a signal to this script alone stops them at once rather than when they
# end. The signal goes on to the whole group; a test that CTest had stopped
# (SIGSTOP) on its way to killing it at its time limit is continued, or it
# would stay stopped for ever, holding its server. Whatever has not ended
# 1.5 s later is killed, so that nothing of the run outlives the script.
stop() {
  local signal=$1 status=$2 said=$3 i
  trap '' INT TERM HUP
  echo "run-tests.sh: $said" >&2
  # A signal right after a step's start comes before its pid is kept.
  [[ -z $starting || -z ${!:-} ]] || step=$!
  if [[ -n $step ]]; then
    kill -"$signal" -- -"$step" 2>/dev/null || true
    kill -CONT -- -"$step" 2>/dev/null || true
    for ((i = 0; i < 30; i++)); do
      group_runs "$step" || break
      sleep 0.05
    done
    kill -KILL -- -"$step" 2>/dev/null || true
    wait "$step" 2>/dev/null || true
  fi
  finish "$status"
}
trap 'stop INT 130 interrupted' INT
trap 'stop TERM 143 terminated' TERM
trap 'stop HUP 129 "hung up"' HUP

starting=""
step() {
  local status=0
  starting=1
  set -m
  "$@" </dev/null &
  step=$!
  starting=""
  set +m
  wait "$step" || status=$?
  step=""
  return "$status"
}

scripts/install-deps.sh --tests
step cmake -S . -B build -DBUILD_TESTING=ON >/dev/null
step cmake --build build -j"$JOBS"
step cmake -S . -B build-asan -DBUILD_TESTING=ON -DLESSONS_SANITIZE=ON >/dev/null
step cmake --build build-asan -j"$JOBS"

# The tests' temporary folder, of this run alone: whatever a green run
# leaves in it shows.
tmp=$(mktemp -d "$tmpdir/lessons-tests.XXXXXX")

# How many tests these arguments select in a build; empty when CTest cannot
# tell (a bad argument, say), so that the real run reports it.
selected() {
  local dir=$1
  shift
  ctest --test-dir "$dir" -N "$@" 2>/dev/null | sed -n 's/^Total Tests: \([0-9]*\)$/\1/p'
}

status=0
ran=0
slow=0
for dir in build build-asan; do
  if [[ "$(selected "$dir" "${exclude[@]}" "${args[@]}" || true)" == 0 ]]; then
    echo "== No tests in $dir match the arguments"
    [[ ${#exclude[@]} -eq 0 || "$(selected "$dir" "${args[@]}" || true)" == 0 ]] || slow=1
    continue
  fi
  echo "== Tests in $dir"
  ran=1
  step env TMPDIR="$tmp" ctest --test-dir "$dir" --output-on-failure --no-tests=error -j"$JOBS" \
    "${exclude[@]}" "${args[@]}" || status=1
done
if [[ $ran -eq 0 ]]; then
  if [[ $slow -eq 1 ]]; then
    echo "run-tests.sh: the arguments select only slow tests, which --all runs: ${args[*]}" >&2
  else
    echo "run-tests.sh: the arguments matched no test in either build: ${args[*]}" >&2
  fi
  status=1
fi
finish "$status"
