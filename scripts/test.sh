#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite:
# the core's tests under AddressSanitizer and UndefinedBehaviorSanitizer, the
# file and message readers' fuzz targets for a minute each, then every test of the
# release build, with the Debian package built from it and checked. One clang
# build (./build-sanitize) serves both the sanitizer tests and the fuzz targets.
#
# Run it as yourself: only the installation of missing packages uses sudo, and
# the builds (./build-sanitize and ./build of this clone) and the
# tests run as the user who started the script (started through sudo in that
# user's clone: as the user who called sudo). CI runs it as root.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh --test

if ((EUID == 0)) && [[ -n "${SUDO_USER:-}" && "${SUDO_USER}" != root && "$(stat -c %U .)" == "${SUDO_USER}" ]]; then
  echo "Building and testing as ${SUDO_USER}, not as root."
  exec runuser -u "${SUDO_USER}" -- bash scripts/test.sh "$@"
fi
for dir in build build-sanitize; do
  if [[ -e "$dir" && ! -w "$dir" ]] || [[ -e "$dir/CMakeCache.txt" && ! -w "$dir/CMakeCache.txt" ]]; then
    echo "The folder $(pwd)/$dir belongs to $(stat -c %U "$dir") (an earlier run as another user)." >&2
    echo "Remove it (sudo rm -rf $dir) and run this again." >&2
    exit 1
  fi
done
source scripts/sanitize-build.sh

jobs=2
# Each phase's time in the output, wall clock and processor time (of both
# processors together), so that a slow run shows where it went.
cpu_seconds() { # the processor time of this script's finished children, in cpu
  # (not in a command substitution: a subshell's children are not this script's)
  times >"$sanitize_dir/.times"
  cpu=$(awk 'NR == 2 { n = 0; for (i = 1; i <= 2; i++) { split($i, a, /[ms]/); n += a[1] * 60 + a[2] } printf "%d", n }' \
    "$sanitize_dir/.times")
}
phase_name=""
phase() {
  cpu_seconds
  if [[ -n "$phase_name" ]]; then
    echo "== ${phase_name}: $((SECONDS - phase_start)) s, processors $((cpu - phase_cpu)) s (total $SECONDS s) =="
  fi
  phase_name="$1"
  phase_start=$SECONDS
  phase_cpu=$cpu
  [[ -z "$phase_name" ]] || echo "== ${phase_name} =="
}
mkdir -p "$sanitize_dir/fuzz"
mapfile -t fuzz_targets < <(bash scripts/fuzz.sh --list)

phase "Sanitizer build"
configure_sanitize_build
cmake --build "$sanitize_dir" -j "$jobs" --target platform_tests common_tests engine_tests alarms_tests shell_tests \
  tools_tests activities_tests mail_tests belvane-cli "${fuzz_targets[@]}"

phase "Sanitizer tests and fuzzing"
# The suites run one after another, on one processor: the first fuzz target
# runs beside them, the others after them, as many at once as there are
# processors. Each fuzz target still has a processor of its own for its minute.
# The mail suite runs before, alone: its slow SMTP server must keep its pace.
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
fuzz_seconds="${BELVANE_FUZZ_SECONDS:-60}"
"./$sanitize_dir/tests/activities/mail_tests" --gtest_brief=1
bash scripts/fuzz.sh --no-build --target "${fuzz_targets[0]}" "$fuzz_seconds" >"$sanitize_dir/fuzz/beside.out" 2>&1 &
beside=$!
for suite in platform/platform common/common engine/engine alarms/alarms shell/shell tools/tools \
  activities/activities; do
  "./$sanitize_dir/tests/${suite}_tests" --gtest_brief=1
done
bash tests/tools/cli_test.sh "./$sanitize_dir/tools/belvane-cli"
beside_failed=0
wait "$beside" || beside_failed=1
cat "$sanitize_dir/fuzz/beside.out"
((beside_failed == 0)) || exit 1
others=()
for target in "${fuzz_targets[@]:1}"; do others+=(--target "$target"); done
bash scripts/fuzz.sh --no-build "${others[@]}" "$fuzz_seconds"
unset ASAN_OPTIONS UBSAN_OPTIONS

phase "Release build"
# The tests and benchmarks explicitly: scripts/run.sh may have made this folder without them.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBELVANE_WERROR=ON -DBELVANE_BUILD_TESTS=ON \
  -DBELVANE_BUILD_BENCH=ON >/dev/null
cmake --build build -j "$jobs"

phase "Release tests"
# One test more than processors: the end-to-end tests spend most of their time
# waiting for a whole minute, a window or a server.
ctest --test-dir build --output-on-failure -j "$((jobs + 1))"
phase ""
