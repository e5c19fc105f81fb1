#!/usr/bin/env bash
# Installs what is missing, builds Belvane and starts it.
# The desktop program is not written yet: for now this builds the schedule
# engine and runs belvane-cli, which lists the upcoming events of a sample schedule.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j 2 --target belvane-cli
./build/tools/belvane-cli preview "$@"
