#!/usr/bin/env bash
# Figures of belvane-cli's editing commands, not a test: prints them, judges nothing.
#   without a program   belvane-cli add on a file of 1,000 alarms that no program has
#                       open: it claims, reads, adds and writes the file (goal < 100 ms)
#   through the program belvane-cli add on a file of 1,000 alarms that a running
#                       Belvane has open: the request and the program's answer,
#                       its saving included (goal < 50 ms)
# Each: the minimum and the median of 20 runs, wall clock.
# Usage: bench/cli_bench.sh [BUILD_DIR]   (default build)
set -euo pipefail
build="${1:-build}"
cli="$build/tools/belvane-cli"
exe="$build/src/app/belvane"
work="$(mktemp -d)"
program=""
cleanup() {
  [[ -n "$program" ]] && kill "$program" 2>/dev/null && wait "$program" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work"/{home/Desktop,config,data,runtime}
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime"
export QT_QPA_PLATFORM=offscreen
unset SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS

"$build/bench/alarms/make_alarm_file" 1000 "$work/many.alarm"

# Runs belvane-cli add 20 times on the file; prints the minimum and the median in ms.
measure() {
  local file="$1" i start times=()
  for i in $(seq 1 20); do
    start=$(date +%s%N)
    "$cli" add "$file" --name "Bench $i" --at "2031-03-01 10:00" >/dev/null
    times+=($((($(date +%s%N) - start) / 1000000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR] = $1} END {printf "minimum %d ms, median %d ms\n", a[1], a[int((NR + 1) / 2)]}'
}

echo "== belvane-cli add, 1,000 alarms, no program (goal < 100 ms) =="
measure "$work/many.alarm"

echo "== belvane-cli add, 1,000 alarms, through the running program (goal < 50 ms) =="
"$exe" "$work/many.alarm" >"$work/program.out" 2>&1 &
program=$!
for _ in $(seq 1 100); do
  [[ -S "$XDG_RUNTIME_DIR/belvane/instance-$program" ]] && break
  sleep 0.1
done
measure "$work/many.alarm"
