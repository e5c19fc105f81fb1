#!/usr/bin/env bash
# Another program replaces the open file while the property sheet is open;
# the reload waits for the sheet. Its OK then asks before the save would
# write over that change: No keeps the other program's file as it is, and the
# program takes its alarms in. Skipped (77) when the X tools are missing.
set -euo pipefail
exe="$1"
source "$(dirname "${BASH_SOURCE[0]}")/desktop_session.sh"
require_desktop_tools
on_failure() {
  [[ -f "$work/home/Desktop/alarm.log" ]] && tail -30 "$work/home/Desktop/alarm.log" >&2
}
export LC_ALL=C

start_desktop 1024x768
file() {
  echo '<?xml version="1.0" encoding="UTF-8"?>
<document_belvane belvane="1.0.0.0" version="10"><workdays/><alarms>
<alarm version="30"><name>'"$1"'</name><chronos><event_datetime_base>1 January 2031 09:45</event_datetime_base><repeat magnitude="1" type="days"/><duration type="forever"/></chronos></alarm>
</alarms></document_belvane>'
}
file Tea >"$work/tea.alarm"
file "From outside" >"$work/outside.alarm"
log_has() { grep -qF -- "$1" "$HOME/Desktop/alarm.log" 2>/dev/null; }

"$exe" -show -log "$work/tea.alarm" >"$work/belvane.out" 2>&1 &
app=$!
pids+=("$app")
title="tea.alarm - Belvane"
wait_until 10 bash -c "xdotool search --onlyvisible --name '^${title}\$' >/dev/null 2>&1" || fail "no main window"
main=$(xdotool search --onlyvisible --name "^${title}\$" | head -1)
xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"
xdotool key F9
wait_until 10 bash -c "xdotool search --onlyvisible --name 'New Alarm. Properties' >/dev/null 2>&1" ||
  fail "F9 did not open the property sheet"

mv "$work/outside.alarm" "$work/tea.alarm"
sleep 1 # the watcher looks at a file once it has been quiet a moment; the sheet holds the reload

sheet=$(xdotool search --onlyvisible --name 'New Alarm. Properties' | head -1)
xdotool windowactivate --sync "$sheet" 2>/dev/null || xdotool windowfocus --sync "$sheet"
xdotool key ctrl+a
xdotool type --delay 20 "Morning walk"
xdotool key Return
wait_until 10 bash -c "xdotool search --onlyvisible --name '^Belvane\$' >/dev/null 2>&1" ||
  fail "the save did not ask: $(cat "$work/tea.alarm")"
box=$(xdotool search --onlyvisible --name '^Belvane$' | head -1)
xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box"
xdotool key Escape # No: the file's alarms
wait_until 10 log_has "changed outside before a save; the user takes the file's alarms" || fail "No was not taken"
wait_until 10 log_has "Reloaded $work/tea.alarm: done" || fail "the program did not take the file's alarms in"
grep -qF "From outside" "$work/tea.alarm" || fail "the other program's change was overwritten: $(cat "$work/tea.alarm")"
! grep -qF "Morning walk" "$work/tea.alarm" || fail "the save wrote over the other program's change"
kill -0 "$app" || fail "the program ended"
echo "1 passed, 0 failed"
