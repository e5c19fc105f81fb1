#!/usr/bin/env bash
# One writer at a time: belvane-cli's edits of a file that a running Belvane
# has open go to that program and run on its document; without a program the
# tool claims the file itself. A calendar import takes the same way. 200 adds from four shell loops at once lose
# nothing either way. pause and resume reach the running program.
# Offscreen, with temporary settings and runtime folders. Every wait is bounded.
set -euo pipefail
exe="$1"
cli="$2"
source "$(dirname "${BASH_SOURCE[0]}")/desktop_session.sh"
export QT_QPA_PLATFORM=offscreen

cat >"$work/tea.alarm" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<document_belvane belvane="1.0.0.0" version="10"><workdays/><alarms>
<alarm version="30"><name>Tea</name><chronos><event_datetime_base>1 January 2031 09:45</event_datetime_base><repeat magnitude="1" type="days"/><duration type="forever"/></chronos></alarm>
</alarms></document_belvane>
XML
cp "$work/tea.alarm" "$work/alone.alarm"

log_has() { grep -qF -- "$1" "$HOME/Desktop/alarm.log" 2>/dev/null; }
count() { "$cli" list "$1" | grep -c "^$2" || true; }

# Four loops of 50 adds each, at once; every add must succeed.
add_200() {
  local file="$1" loop
  for loop in 1 2 3 4; do
    (for i in $(seq 1 50); do
      "$cli" add "$file" --name "Added $loop-$i" --at "2031-02-0$loop 10:$(printf %02d $((i % 60)))" >/dev/null ||
        { echo "add $loop-$i failed" >&2; exit 1; }
    done) &
    loops+=($!)
  done
  local failed=0
  for pid in "${loops[@]}"; do wait "$pid" || failed=1; done
  loops=()
  ((failed == 0)) || fail "an add failed on $file"
}
loops=()

"$exe" --log "$work/tea.alarm" >"$work/program.out" 2>&1 &
program=$!; pids+=("$program")
wait_until 10 test -S "$XDG_RUNTIME_DIR/belvane/instance-$program" || fail "the program does not listen"

start=$(date +%s%N)
add_200 "$work/tea.alarm"
echo "200 adds through the running program: $((($(date +%s%N) - start) / 1000000)) ms"
[[ "$(count "$work/tea.alarm" Added)" == 200 ]] || fail "the saved file holds $(count "$work/tea.alarm" Added) of 200 added alarms"
log_has 'belvane-cli asks "SCRIPT =--cwd' || fail "the adds did not go to the running program"

# The program's own document holds them too: after it saved on SIGTERM the file still has all of them.
"$cli" remove "$work/tea.alarm" --alarm "Added 1-1" || fail "remove through the program failed"
"$cli" skip "$work/tea.alarm" --alarm "Nobody" 2>"$work/skip.err" && fail "skipping an unknown alarm succeeded"
grep -qF 'no alarm named "Nobody"' "$work/skip.err" || fail "the program's refusal did not reach the caller"
# Another program replaces the file and a script edits it at once, before the
# program has noticed: both changes stay.
cp "$work/tea.alarm" "$work/copy.alarm"
"$cli" add "$work/copy.alarm" --name "From outside" --at "2031-04-01 10:00" || fail "add to the copy failed"
mv "$work/copy.alarm" "$work/tea.alarm"
"$cli" add "$work/tea.alarm" --name "Right after" --at "2031-04-01 10:00" || fail "the add right after a replacement failed"
[[ "$(count "$work/tea.alarm" "From outside")" == 1 ]] || fail "an edit right after a replacement dropped the other program's alarm"
[[ "$(count "$work/tea.alarm" "Right after")" == 1 ]] || fail "the edit right after a replacement is missing"
"$cli" remove "$work/tea.alarm" --alarm "From outside" && "$cli" remove "$work/tea.alarm" --alarm "Right after" ||
  fail "removing the two failed"

# A calendar imported while the program has the file open goes in through the program.
printf '%s\r\n' BEGIN:VCALENDAR VERSION:2.0 PRODID:-//test//EN BEGIN:VEVENT UID:walk@test \
  DTSTART:20310105T080000 RRULE:FREQ=DAILY SUMMARY:Morning\ walk END:VEVENT END:VCALENDAR >"$work/walk.ics"
"$cli" import-ics "$work/walk.ics" "$work/tea.alarm" 2>"$work/import.err" || fail "import-ics into the open file failed: $(cat "$work/import.err")"
log_has "=insert-alarms " || fail "the import did not go to the running program"
[[ "$(count "$work/tea.alarm" "Morning walk")" == 1 ]] || fail "the program's file does not hold the imported alarm"

"$cli" pause || fail "pause failed"
wait_until 5 log_has "belvane-cli: the alarms are paused." || fail "the program did not pause"
"$cli" resume || fail "resume failed"
wait_until 5 log_has "belvane-cli: the alarms are resumed." || fail "the program did not resume"
kill "$program"
wait_until 10 bash -c "! kill -0 $program 2>/dev/null" || fail "the program did not end on SIGTERM"
[[ "$(count "$work/tea.alarm" Added)" == 199 ]] || fail "after the program ended the file holds $(count "$work/tea.alarm" Added) of 199"
[[ "$(count "$work/tea.alarm" "Morning walk")" == 1 ]] || fail "after the program ended the imported alarm is gone"

"$cli" pause 2>"$work/pause.err" && fail "pause without a running program succeeded"
grep -qF "no running Belvane answered" "$work/pause.err" || fail "pause without a program did not say why"

start=$(date +%s%N)
add_200 "$work/alone.alarm"
echo "200 adds without a program: $((($(date +%s%N) - start) / 1000000)) ms"
[[ "$(count "$work/alone.alarm" Added)" == 200 ]] || fail "without a program the file holds $(count "$work/alone.alarm" Added) of 200"
echo "PASS"
