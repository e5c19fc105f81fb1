#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite:
# the core's tests under AddressSanitizer and UndefinedBehaviorSanitizer, the
# file and message readers' fuzz targets for a minute each, then every test of the
# release build.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=2

echo "== Sanitizer build =="
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBELVANE_SANITIZE=ON \
  -DBELVANE_WERROR=ON -DBELVANE_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs" --target platform_tests common_tests engine_tests alarms_tests shell_tests tools_tests \
  activities_tests mail_tests belvane-cli
for suite in platform/platform common/common engine/engine alarms/alarms shell/shell tools/tools \
  activities/activities activities/mail; do
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "./build-asan/tests/${suite}_tests" --gtest_brief=1
done
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  bash tests/tools/cli_test.sh ./build-asan/tools/belvane-cli

echo "== Fuzzing the file readers =="
bash scripts/fuzz.sh "${BELVANE_FUZZ_SECONDS:-60}"

echo "== Release build =="
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBELVANE_WERROR=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"
