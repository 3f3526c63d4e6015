#!/usr/bin/env bash
# Runs a test program on an X server of its own (Xvfb, a 1920 x 1080 screen), with its settings
# and home folders in a scratch folder, and exits with the program's status.
# Fails when Xvfb is missing: the install list brings it.
#   under_xvfb.sh PROGRAM [ARGS...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/drive_real_game.sh"
command -v Xvfb >/dev/null || { echo "FAIL: Xvfb is not installed (scripts/install-deps.sh installs it)"; exit 1; }
work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
start_xvfb "$work" 1920x1080x24
mkdir -p "$work/home" "$work/config"
HOME="$work/home" XDG_CONFIG_HOME="$work/config" SDL_AUDIODRIVER=dummy "$@"
