#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer (in ./build-sanitize, the build of the tests under
# the sanitizers: see scripts/sanitize-build.sh), and runs each for the given number of seconds
# (default 60), as many side by side as there are processors. Any crash, leak, sanitizer report, failed round trip or input
# that takes more than 10 seconds fails the run.
#
# Each target starts from its seeds (tests/fuzz/seeds/TARGET: inputs that once
# failed or ran slow) and its committed corpus (tests/fuzz/corpus/TARGET), and
# keeps what it finds in build-sanitize/fuzz/corpus/TARGET for the next run; a
# dictionary tests/fuzz/TARGET.dict, where there is one, gives it the format's
# words. With --merge, the inputs that add coverage are merged into the
# committed corpus afterwards; it stays small: -merge=1 keeps only inputs with
# new features, and only their first kilobyte.
#
# The quick run (what CI does) caps inputs at 64 KB. A deep run takes larger
# inputs, which reach what only size shows (memory that grows faster than the
# input), for example:
#   nice -n 15 bash scripts/fuzz.sh --target FuzzRtf --max-len 1048576 --rss-limit-mb 2048 1800 \
#     -len_control=0
# (libFuzzer lets inputs grow slowly; -len_control=0 tries long ones from the start.)
#
# --no-build runs what was built (scripts/test.sh builds the targets with the
# test suites); --list prints the names of the targets.
#
# Usage: fuzz.sh [--merge] [--no-build] [--list] [--target NAME]... [--max-len BYTES] [--rss-limit-mb MB]
#                [SECONDS [LIBFUZZER-OPTION]...]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/sanitize-build.sh
all_targets=(FuzzAlarmXml FuzzLegacyFile FuzzTransferText FuzzRtf FuzzIcalImport)
merge=0
build=1
max_len=65536
rss_limit_mb=4096
targets=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --merge) merge=1 ;;
    --no-build) build=0 ;;
    --list) printf '%s\n' "${all_targets[@]}"; exit 0 ;;
    --target) targets+=("$2"); shift ;;
    --max-len) max_len="$2"; shift ;;
    --rss-limit-mb) rss_limit_mb="$2"; shift ;;
    -*) echo "fuzz.sh: unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
  shift
done
seconds="${1:-60}"
[[ $# -gt 0 ]] && shift
extra=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  targets=("${all_targets[@]}")
fi

if ((build)); then
  configure_sanitize_build
  cmake --build "$sanitize_dir" -j 2 --target "${targets[@]}"
fi
out="$sanitize_dir/fuzz"
mkdir -p "$out"

export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# One target's run, its output in build-sanitize/fuzz/TARGET.log.
fuzz_target() {
  local target="$1" corpus="$out/corpus/$1"
  mkdir -p "$corpus"
  "$sanitize_dir/tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb="$rss_limit_mb" \
    -max_len="$max_len" -print_final_stats=1 ${extra[@]+"${extra[@]}"} -artifact_prefix="$out/$target-" \
    $([[ -f "tests/fuzz/$target.dict" ]] && echo "-dict=tests/fuzz/$target.dict") \
    "$corpus" "tests/fuzz/seeds/$target" $([[ -d "tests/fuzz/corpus/$target" ]] && echo "tests/fuzz/corpus/$target") \
    >"$out/$target.log" 2>&1
}

# The targets run side by side, as many at once as there are processors
# (BELVANE_FUZZ_JOBS): each still gets its whole time on a processor of its own.
at_once="${BELVANE_FUZZ_JOBS:-$(nproc)}"
failed=()
for ((first = 0; first < ${#targets[@]}; first += at_once)); do
  batch=("${targets[@]:first:at_once}")
  pids=()
  for target in "${batch[@]}"; do
    echo "== $target for ${seconds}s =="
    fuzz_target "$target" &
    pids+=($!)
  done
  for i in "${!batch[@]}"; do
    if ! wait "${pids[i]}"; then failed+=("${batch[i]}"); fi
    echo "== ${batch[i]} =="
    tail -n 15 "$out/${batch[i]}.log"
  done
done
if [[ $merge -eq 1 ]]; then
  for target in "${targets[@]}"; do
    mkdir -p "tests/fuzz/corpus/$target"
    "$sanitize_dir/tests/fuzz/$target" -merge=1 -timeout=10 -rss_limit_mb=4096 -max_len=1024 \
      "tests/fuzz/corpus/$target" "$out/corpus/$target" 2>&1 | tail -n 2
  done
fi
if ((${#failed[@]})); then
  echo "fuzz.sh: failed: ${failed[*]}" >&2
  exit 1
fi
