#!/usr/bin/env bash
# Sets up, builds and runs one lesson: ./run-lesson.sh [name or number]
# (the highest-numbered lesson by default), for example ./run-lesson.sh 6
set -euo pipefail
# Without a display SDL falls back to drivers on which the lesson cannot
# start, with messages that do not say why: say it before building anything,
# and how to get a virtual display, which this script does not install.
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo="sudo "
  echo "No display (DISPLAY and WAYLAND_DISPLAY are not set): run it in a desktop session, or under a virtual" \
    "one: ${sudo}apt-get update && ${sudo}apt-get install -y xvfb xauth, then xvfb-run -a $0${*:+ $*}" >&2
  exit 1
fi
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build -DBUILD_TESTING=OFF >/dev/null
cmake --build build -j"$(nproc)"

want="${1:-}"
lessons=($(ls -d build/lessons/lesson*/ 2>/dev/null | xargs -n1 basename | sort))
[[ ${#lessons[@]} -gt 0 ]] || { echo "No lesson was built." >&2; exit 1; }
if [[ -z "$want" ]]; then
  lesson="${lessons[-1]}"
else
  [[ "$want" =~ ^[0-9]+$ ]] && want=$(printf "lesson%02d" "$((10#$want))")
  lesson=""
  for l in "${lessons[@]}"; do
    [[ "$l" == "$want"* ]] && { lesson="$l"; break; }
  done
  [[ -n "$lesson" ]] || { echo "No lesson '$1'; built: ${lessons[*]}" >&2; exit 1; }
fi
cd "build/lessons/$lesson"
exec "./$lesson"
