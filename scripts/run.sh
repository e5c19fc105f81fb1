#!/usr/bin/env bash
# Installs what is missing, builds Belvane and starts the desktop program.
# Arguments go to the program, for example: bash scripts/run.sh --show MyAlarms.alarm
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j 2 --target belvane belvane-cli
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "No desktop to show Belvane on (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
  echo "For a virtual one: xvfb-run -a bash scripts/run.sh --show" >&2
  exit 1
fi
exec ./build/src/app/belvane "$@"
