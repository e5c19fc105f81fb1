#!/usr/bin/env bash
# Figures of the desktop program on a real X desktop (Xvfb, openbox, trayer),
# with fresh settings, not a test: prints them, judges nothing.
#   start to tray   from the start of the process to the first pass of its
#                   event loop with the tray icon set, with 1,000 alarms (goal < 300 ms)
#   memory          resident memory after start (goal < 45 MB)
#   idle wake-ups   voluntary context switches of all threads over 60 s with the
#                   window hidden (goal <= 2)
#   event latency   from an alarm's due second to its event handled (the program's
#                   report) and to its event window on screen (goal < 100 ms)
#   against a bare Qt tray program (bench/tray), started the same way: the time from
#                   the start to the icon docked in the tray as another program sees it,
#                   and the resident memory with the window shown once (goal: at most
#                   1.5 times the bare program's, minimum of interleaved starts), and
#                   again once that window was closed to the tray (where the program lives)
# Usage: bench/program_bench.sh [BUILD_DIR]   (default build; run scripts/run.sh or a build first)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
exe="$build/src/app/belvane"
bare="$build/bench/tray/bare_tray"
[[ -x "$exe" && -x "$build/bench/alarms/make_alarm_file" && -x "$bare" ]] || { echo "build first: $exe" >&2; exit 1; }

work="$(mktemp -d)"
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work"/{home,config,data,runtime}
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime"
unset QT_QPA_PLATFORM SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY

Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp 5>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 50); do [[ -s "$work/display" ]] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
openbox >/dev/null 2>&1 &
pids+=($!)
trayer --edge bottom --align right --widthtype request --height 32 --SetDockType true --transparent false >/dev/null 2>&1 &
pids+=($!)
# A desktop session has its bus; without one, the first program to ask starts
# one itself (D-Bus autolaunch), and that start would be counted here.
dbus-daemon --session --nofork --print-address=6 6>"$work/bus" 2>/dev/null &
pids+=($!)
for _ in $(seq 50); do [[ -s "$work/bus" ]] && break; sleep 0.1; done
export DBUS_SESSION_BUS_ADDRESS="$(head -1 "$work/bus")"
sleep 1

"$build/bench/alarms/make_alarm_file" 1000 "$work/many.alarm"
# Not the first run: no welcome balloon, as a user's everyday start.
mkdir -p "$XDG_CONFIG_HOME/Kestrune" && printf '[General]\nRunBefore=1\n' >"$XDG_CONFIG_HOME/Kestrune/Belvane.conf"

ms_since() { echo $(((10#$(head -1 "$2") - $1) / 1000000)); }
cpu_ms() { echo $((10#$(sed -n 2p "$1") / 1000000)); }

# From the start of a process to its icon inside the tray's panel window, seen from
# outside with xwininfo (polled every few milliseconds); leaves the milliseconds
# in $dock_ms and the process's ID in $docked.
panel=$(xdotool search --classname '^panel$' | head -1)
docked_in_tray() { xwininfo -tree -id "$panel" 2>/dev/null | grep -q "(\"$1\" "; }
start_to_dock() {
  local class="$1" start
  shift
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 &
  docked=$!
  for _ in $(seq 2000); do docked_in_tray "$class" && break; sleep 0.002; done
  dock_ms=$((($(date +%s%N) - start) / 1000000))
}
stop_docked() {
  kill "$docked" 2>/dev/null || true
  wait "$docked" 2>/dev/null || true
  for _ in $(seq 200); do docked_in_tray "$1" || break; sleep 0.01; done
}
rss_kb() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }

echo "== start to docked icon against a bare Qt tray program (1,000 alarms; interleaved, minimum of 5) =="
best_app=999999 best_bare=999999
for run in 1 2 3 4 5; do
  start_to_dock bare_tray "$bare"; ms=$dock_ms; stop_docked bare_tray
  ((ms < best_bare)) && best_bare=$ms
  start_to_dock belvane "$exe" "$work/many.alarm"; app_ms=$dock_ms; stop_docked belvane
  ((app_ms < best_app)) && best_app=$app_ms
  echo "run $run: bare $ms ms, belvane $app_ms ms"
done
echo "minimum: bare $best_bare ms, belvane $best_app ms, ratio $(awk -v a="$best_app" -v b="$best_bare" 'BEGIN {printf "%.2f", a / b}') (goal <= 1.5)"
# The main window closed as the user closes it (Alt+F4: openbox asks it to close, as its close box does).
main_window() { xdotool search --onlyvisible --name '^many\.alarm - Belvane$' 2>/dev/null | head -1; }
close_main() {
  local w
  w=$(main_window)
  [[ -n "$w" ]] || { echo "the main window is not shown" >&2; return 1; }
  xdotool windowactivate --sync "$w" key alt+F4
  for _ in $(seq 100); do [[ -z "$(main_window)" ]] && return 0; sleep 0.05; done
  echo "the main window did not close" >&2
  return 1
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
best_app=999999999 best_bare=999999999 best_hidden=999999999
for run in 1 2 3; do
  start_to_dock bare_tray "$bare"; sleep 2
  kb=$(rss_kb "$docked"); stop_docked bare_tray
  ((kb < best_bare)) && best_bare=$kb
  start_to_dock belvane "$exe" --show "$work/many.alarm"; sleep 2
  app_kb=$(rss_kb "$docked")
  close_main; sleep 2
  hidden_kb=$(rss_kb "$docked"); stop_docked belvane
  ((app_kb < best_app)) && best_app=$app_kb
  ((hidden_kb < best_hidden)) && best_hidden=$hidden_kb
done
echo "resident memory, window shown once (minimum of 3): bare $best_bare kB, belvane $best_app kB," \
  "ratio $(ratio "$best_app" "$best_bare") (goal <= 1.5)"
echo "resident memory, window shown and closed to the tray 2 s before (minimum of 3): belvane $best_hidden kB," \
  "ratio $(ratio "$best_hidden" "$best_bare")"

echo "== start to tray, 1,000 alarms (5 starts; on a busy machine the processor time is the steadier figure) =="
for run in 1 2 3 4 5; do
  rm -f "$work/started"
  start=$(date +%s%N)
  BELVANE_STARTUP_REPORT="$work/started" "$exe" "$work/many.alarm" &
  app=$!
  for _ in $(seq 100); do [[ -f "$work/started" && $(wc -l <"$work/started") == 2 ]] && break; sleep 0.05; done
  echo "run $run: $(ms_since "$start" "$work/started") ms, of which processor time $(cpu_ms "$work/started") ms"
  if ((run < 5)); then kill "$app"; wait "$app" 2>/dev/null || true; fi
done
pids+=("$app")
sleep 2
echo "== resident memory after start =="
grep -E 'VmRSS|VmHWM' "/proc/$app/status"

echo "== idle wake-ups over 60 s, window hidden =="
switches() { cat /proc/"$app"/task/*/status | awk '/^voluntary_ctxt_switches/ {s += $2} END {print s}'; }
threads=$(ls /proc/"$app"/task | wc -l)
before=$(switches)
sleep 60
after=$(switches)
echo "threads: $threads, voluntary context switches in 60 s: $((after - before))"
kill "$app"; wait "$app" 2>/dev/null || true

echo "== event latency =="
# An alarm due at the next whole minute at least 15 s away.
now=$(date +%s)
due=$(((now / 60 + 1) * 60))
((due - now < 15)) && due=$((due + 60))
cat >"$work/latency.alarm" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<document_belvane belvane="1.0.0.0" version="10"><workdays/><alarms>
<alarm version="30"><name>Latency</name><chronos><event_datetime_base>$(LC_ALL=C date -d "@$due" '+%-d %B %Y %H:%M')</event_datetime_base><duration type="instances" number="1"/></chronos></alarm>
</alarms></document_belvane>
XML
BELVANE_EVENT_REPORT="$work/events" "$exe" "$work/latency.alarm" &
app=$!
pids+=("$app")
while (($(date +%s) < due + 10)); do
  if xdotool search --onlyvisible --name '^Event: Latency$' >/dev/null 2>&1; then
    echo "event window on screen $((($(date +%s%N) - due * 1000000000) / 1000000)) ms after its due second" \
      "(polled every 20 ms)"
    break
  fi
  sleep 0.02
done
# The program's own report: the moment its activities were done, in milliseconds.
for _ in $(seq 100); do [[ -s "$work/events" ]] && break; sleep 0.1; done
[[ -s "$work/events" ]] && echo "event handled $(($(cut -d' ' -f1 "$work/events" | head -1) - due * 1000)) ms after its due second (the program's report)"
