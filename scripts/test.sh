#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite:
# the core's tests under AddressSanitizer and UndefinedBehaviorSanitizer, the
# file and message readers' fuzz targets for a minute each, then every test of the
# release build, with the Debian package built from it and checked.
#
# Run it as yourself: only the installation of missing packages uses sudo, and
# the builds (./build-asan, ./build-fuzz and ./build of this clone) and the
# tests run as the user who started the script (started through sudo in that
# user's clone: as the user who called sudo). CI runs it as root.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh --test

if ((EUID == 0)) && [[ -n "${SUDO_USER:-}" && "${SUDO_USER}" != root && "$(stat -c %U .)" == "${SUDO_USER}" ]]; then
  echo "Building and testing as ${SUDO_USER}, not as root."
  exec runuser -u "${SUDO_USER}" -- bash scripts/test.sh "$@"
fi
for dir in build build-asan build-fuzz; do
  if [[ -e "$dir" && ! -w "$dir" ]] || [[ -e "$dir/CMakeCache.txt" && ! -w "$dir/CMakeCache.txt" ]]; then
    echo "The folder $(pwd)/$dir belongs to $(stat -c %U "$dir") (an earlier run as another user)." >&2
    echo "Remove it (sudo rm -rf $dir) and run this again." >&2
    exit 1
  fi
done

jobs=2
# Each phase's time in the output, so that a slow run shows where it went.
phase_start=$SECONDS
phase_name=""
phase() {
  if [[ -n "$phase_name" ]]; then
    echo "== ${phase_name}: $((SECONDS - phase_start)) s (total $SECONDS s) =="
  fi
  phase_name="$1"
  phase_start=$SECONDS
  [[ -z "$phase_name" ]] || echo "== ${phase_name} =="
}

phase "Sanitizer build"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBELVANE_SANITIZE=ON \
  -DBELVANE_WERROR=ON -DBELVANE_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs" --target platform_tests common_tests engine_tests alarms_tests shell_tests tools_tests \
  activities_tests mail_tests belvane-cli
phase "Sanitizer tests"
for suite in platform/platform common/common engine/engine alarms/alarms shell/shell tools/tools \
  activities/activities activities/mail; do
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "./build-asan/tests/${suite}_tests" --gtest_brief=1
done
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  bash tests/tools/cli_test.sh ./build-asan/tools/belvane-cli

phase "Fuzzing the file readers"
bash scripts/fuzz.sh "${BELVANE_FUZZ_SECONDS:-60}"

phase "Release build"
# The tests and benchmarks explicitly: scripts/run.sh may have made this folder without them.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBELVANE_WERROR=ON -DBELVANE_BUILD_TESTS=ON \
  -DBELVANE_BUILD_BENCH=ON >/dev/null
cmake --build build -j "$jobs"
phase "Release tests"
ctest --test-dir build --output-on-failure -j "$jobs"
phase ""
