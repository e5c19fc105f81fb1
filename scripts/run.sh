#!/usr/bin/env bash
# Installs what is missing, builds Belvane and starts the desktop program.
# Arguments go to the program, for example: bash scripts/run.sh --show MyAlarms.alarm
#
# Run it as yourself: only the installation of missing packages uses sudo.
# The build (in ./build of this clone) and the program run as the user who
# started the script; started through sudo in that user's clone, they run as
# the user who called sudo. BELVANE_NO_START=1 stops after the build and
# prints the command that would start the program.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

# Through sudo (in a clone of the calling user): the rest runs as that user, so that neither the build
# nor the program (with its settings, its files and its desktop) belongs to root.
if ((EUID == 0)) && [[ -n "${SUDO_USER:-}" && "${SUDO_USER}" != root && "$(stat -c %U .)" == "${SUDO_USER}" ]]; then
  echo "Building and starting Belvane as ${SUDO_USER}, not as root."
  exec runuser -u "${SUDO_USER}" -- bash scripts/run.sh "$@"
fi

if [[ -e build && ! -w build ]] || [[ -e build/CMakeCache.txt && ! -w build/CMakeCache.txt ]]; then
  echo "The folder $(pwd)/build belongs to $(stat -c %U build) (an earlier run as another user)." >&2
  echo "Remove it (sudo rm -rf build) and run this again." >&2
  exit 1
fi

if [[ -e build/CMakeCache.txt ]]; then
  cmake -S . -B build >/dev/null # keeps the options of the earlier configuration (the tests' too)
else
  # Only the program: the tests need packages that scripts/test.sh installs.
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBELVANE_BUILD_TESTS=OFF \
    -DBELVANE_BUILD_BENCH=OFF >/dev/null
fi
cmake --build build -j 2 --target belvane belvane-cli

command=(./build/src/app/belvane "$@")
if [[ -n "${BELVANE_NO_START:-}" ]]; then
  echo "Built as $(id -un). Would start: ${command[*]}"
  exit 0
fi
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "No desktop to show Belvane on (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
  echo "For a virtual one (package xvfb): xvfb-run -a bash scripts/run.sh --show" >&2
  exit 1
fi
exec "${command[@]}"
