#!/usr/bin/env bash
# One file, one instance: a second start with the same file hands its request
# to the running instance and ends, and that instance shows its window; a start
# without a file does the same; a start with another file runs on its own.
# Two starts at the same moment keep one program, and so does a start that
# comes while the running one still asks its start-up question. Paths keep
# every byte on the way (blanks, line breaks, bytes that are no UTF-8).
# Offscreen, with temporary settings and runtime folders. Every wait is bounded.
set -euo pipefail
exe="$1"
source "$(dirname "${BASH_SOURCE[0]}")/desktop_session.sh"
export QT_QPA_PLATFORM=offscreen

alarm_file() {
  cat >"$1" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<document_belvane belvane="1.0.0.0" version="10"><workdays/><alarms>
<alarm version="30"><name>$2</name><chronos><event_datetime_base>1 January 2031 09:45</event_datetime_base><repeat magnitude="1" type="days"/><duration type="forever"/></chronos></alarm>
</alarms></document_belvane>
XML
}
alarm_file "$work/tea.alarm" Tea
alarm_file "$work/other.alarm" Other

log_text() { cat "$HOME/Desktop/alarm.log" 2>/dev/null || true; }
log_has() { log_text | grep -qF -- "$1"; }

"$exe" --log "$work/tea.alarm" >"$work/first.out" 2>&1 &
first=$!; pids+=("$first")
wait_until 10 test -S "$XDG_RUNTIME_DIR/belvane/instance-$first" || fail "the first instance does not listen"

start=$(date +%s%N)
timeout 10 "$exe" "$work/tea.alarm" || fail "the second start with the same file did not end by itself"
elapsed=$((($(date +%s%N) - start) / 1000000))
echo "second start ended after ${elapsed} ms"
wait_until 5 log_has "Hand-over: another start asks \"OPEN $work/tea.alarm\": taken" || fail "no hand-over in the log"
wait_until 5 log_has "Hand-over: the main window is shown." || fail "the first instance did not show its window"
kill -0 "$first" || fail "the first instance ended"

timeout 10 "$exe" --show || fail "a start without a file did not end by itself"
wait_until 5 log_has 'another start asks "SHOW": taken' || fail "the start without a file was not handed over"
timeout 10 "$exe" /pause "$work/tea.alarm" || fail "a start with /pause did not hand over and end"
wait_until 5 log_has "another start asks \"PAUSE OPEN $work/tea.alarm\": taken" || fail "the pause switch was not handed over"
wait_until 5 log_has "m_bDelayerPaused = 0x1" || fail "the running instance did not pause its alarms"

"$exe" "$work/other.alarm" >"$work/other.out" 2>&1 &
other=$!; pids+=("$other")
wait_until 10 test -S "$XDG_RUNTIME_DIR/belvane/instance-$other" || fail "another file did not get an instance of its own"
log_has "another start asks \"OPEN $work/other.alarm\": declined" || fail "the first instance did not decline another file"
kill "$other"; wait "$other" 2>/dev/null || true

# Another file whose name differs only in a trailing blank, a line break or a
# byte that is no UTF-8 is another file: the instance holding tea.alarm declines it.
for name in "tea.alarm " $'tea.alarm\nx' $'tea\xff.alarm'; do
  alarm_file "$work/$name" Other
  "$exe" "$work/$name" >"$work/odd.out" 2>&1 &
  odd=$!; pids+=("$odd")
  wait_until 10 test -S "$XDG_RUNTIME_DIR/belvane/instance-$odd" || fail "the file '$name' was taken by the instance of tea.alarm"
  kill "$odd"; wait "$odd" 2>/dev/null || true
  rm -f "$work/$name"
done

kill "$first"
wait_until 10 bash -c "! kill -0 $first 2>/dev/null" || fail "the first instance did not end on SIGTERM"
grep -q '^RunBefore=1' "$XDG_CONFIG_HOME/Kestrune/Belvane.conf" || fail "RunBefore was not written"

alive() { kill -0 "$1" 2>/dev/null; }
instances() { find "$XDG_RUNTIME_DIR/belvane" -name 'instance-*' -type s | while read -r s; do alive "${s##*-}" && echo "$s"; done | wc -l; }

# Two starts at the same moment, with the same file and with none (both then
# open the file used last): one hands over and ends, the other stays.
for round in 1 2 3 4; do
  if ((round % 2)); then args=("$work/tea.alarm"); else args=(); fi
  "$exe" "${args[@]}" >"$work/a.out" 2>&1 &
  a=$!
  "$exe" "${args[@]}" >"$work/b.out" 2>&1 &
  b=$!
  pids+=("$a" "$b")
  wait_until 25 bash -c "! kill -0 $a 2>/dev/null || ! kill -0 $b 2>/dev/null" ||
    fail "round $round: two starts at once both stay"
  if alive "$a"; then stays=$a ended=$b; else stays=$b ended=$a; fi
  wait "$ended" || fail "round $round: the start that ended failed ($(cat "$work/a.out" "$work/b.out"))"
  wait_until 10 test -S "$XDG_RUNTIME_DIR/belvane/instance-$stays" || fail "round $round: the one that stays does not listen"
  alive "$stays" || fail "round $round: the one that stays ended"
  [[ $(instances) == 1 ]] || fail "round $round: $(instances) instances listen"
  echo "round $round (${args[*]:-no file}): one program"
  kill "$stays"; wait "$stays" 2>/dev/null || true
done

# A start while the running one asks its start-up question (here the warning
# about the Outlook mail method) hands over and ends at once.
conf="$XDG_CONFIG_HOME/Kestrune/Belvane.conf"
sed -i '/^OutlookWarning=/d; /^UseMail=/d' "$conf"
sed -i 's/^\[General\]$/[General]\nUseMail=1/' "$conf"
grep -q '^UseMail=1' "$conf" || fail "the fixture could not set UseMail"
"$exe" --log "$work/tea.alarm" >"$work/asking.out" 2>&1 &
asking=$!; pids+=("$asking")
wait_until 10 test -S "$XDG_RUNTIME_DIR/belvane/instance-$asking" || fail "the asking instance does not listen"
wait_until 10 log_has "CAlarmApp::InitInstance" || fail "the asking instance did not start"
timeout 20 "$exe" "$work/tea.alarm" || fail "a start with the same file while the first asks did not end by itself"
timeout 20 "$exe" || fail "a start without a file while the first asks did not end by itself"
wait_until 5 log_has "another start asks \"OPEN $work/tea.alarm\": taken" || fail "the asking instance did not take the file"
log_has 'another start asks "SHOW": taken' || fail "the asking instance did not take the start without a file"
log_has "Registry MRU" && fail "the first instance was no longer asking its question"
alive "$asking" || fail "the asking instance ended"
[[ $(instances) == 1 ]] || fail "$(instances) instances listen"
kill -9 "$asking"; wait "$asking" 2>/dev/null || true
echo "1 passed, 0 failed"
