#!/usr/bin/env bash
# belvane-cli end to end: every command, its output and its exit codes.
set -u
cli="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
passes=0

expect() { # name, expected, actual
  if [[ "$2" == "$3" ]]; then
    passes=$((passes + 1))
  else
    failures=$((failures + 1))
    printf 'FAIL %s\n--- expected\n%s\n--- actual\n%s\n' "$1" "$2" "$3"
  fi
}

cat >"$work/a.alarm" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<document_belvane belvane="1.0.0.0" version="10"><workdays/><alarms>
<alarm version="30"><name>Tea</name><chronos><event_datetime_base>5 March 2024 14:30</event_datetime_base>
<repeat magnitude="1" type="days"/><duration type="instances" number="3"/></chronos>
<run><application>/no/such/app</application></run></alarm>
<alarm version="30" template="yes"><name>Template</name></alarm>
<alarm><name>broken</name></alarm>
<alarm version="30"><name>Weekly</name><chronos><event_datetime_base>4 March 2024 08:00</event_datetime_base>
<repeat magnitude="1" type="weeks"/><duration type="forever"/>
<snooze_expiration>5 March 2024 09:10</snooze_expiration></chronos></alarm>
</alarms></document_belvane>
XML
tab=$'\t'

out=$("$cli" check "$work/a.alarm"); rc=$?
expect "check output" "$work/a.alarm: Alarm \"Tea\" specifies an application that does not exist: /no/such/app Perhaps the file no longer exists or was moved. The alarm's events will still occur but the application will not open. You can edit the alarm and update the application.
$work/a.alarm: an unnamed file contains an incorrect schema." "$out"
expect "check exit" 0 "$rc"

out=$("$cli" list "$work/a.alarm")
expect "list" "Tea${tab}2024-03-05 14:30${tab}2024-03-05 14:30${tab}${tab}3 events
Weekly${tab}2024-03-04 08:00${tab}2024-03-04 08:00${tab}2024-03-05 09:10${tab}Forever" "$out"
out=$("$cli" list "$work/a.alarm" --templates)
expect "list templates" "Template${tab}${tab}${tab}${tab}1 event" "$out"

out=$("$cli" upcoming "$work/a.alarm" --now "2024-03-06 00:00:00" --count 2)
expect "upcoming" "Tea${tab}2024-03-05 14:30
Tea${tab}2024-03-06 14:30
Weekly${tab}2024-03-04 08:00
Weekly${tab}2024-03-11 08:00" "$out"
out=$("$cli" upcoming "$work/a.alarm" --now "2024-03-06 00:00:00" --alarm Tea --edit)
expect "upcoming edited" "Tea${tab}2024-03-06 14:30
Tea${tab}2024-03-07 14:30
Tea${tab}2024-03-08 14:30" "$out"

"$cli" convert "$work/a.alarm" "$work/b.alarm" 2>/dev/null; rc=$?
expect "convert exit" 0 "$rc"
expect "converted list" "$("$cli" list "$work/a.alarm")" "$("$cli" list "$work/b.alarm")"
before=$(cat "$work/b.alarm")
err=$("$cli" convert "$work/a.alarm" "$work/b.alarm" 2>&1); rc=$?
expect "convert refuses to overwrite" "1 belvane-cli: $work/b.alarm: already exists; it is not overwritten" "$rc $err"
expect "existing file untouched" "$before" "$(cat "$work/b.alarm")"

err=$("$cli" check "$work/missing.alarm" 2>&1); rc=$?
expect "missing file" "1 belvane-cli: $work/missing.alarm: no such file" "$rc $err"
printf 'not an archive' >"$work/c.alm"
err=$("$cli" check "$work/c.alm" 2>&1); rc=$?
expect "rejected legacy file" "1" "$rc"
expect "rejected legacy message" "belvane-cli: $work/c.alm: unexpected file format" "$(echo "$err" | cut -d: -f1-3)"
printf '<document_belvane version="11"/>' >"$work/d.alarm"
"$cli" list "$work/d.alarm" 2>/dev/null; rc=$?
expect "rejected version" 1 "$rc"
"$cli" upcoming "$work/a.alarm" --count many 2>/dev/null; rc=$?
expect "usage error" 2 "$rc"
"$cli" frobnicate 2>/dev/null; rc=$?
expect "unknown command" 2 "$rc"

out=$("$cli" preview --now "2024-01-05 19:00:00" --start "2024-01-05 23:50" --every 10 minutes --limit workday --count 3)
expect "preview" "2024-01-05 23:50
2024-01-08 00:00
2024-01-08 00:10" "$out"

cat >"$work/sim.alarm" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<document_belvane belvane="1.0.0.0" version="10"><workdays/><alarms>
<alarm version="30"><name>Once</name><chronos><event_datetime_base>5 March 2024 15:40</event_datetime_base>
<duration type="instances" number="1"/></chronos>
<delete_when_inactive value="yes"/></alarm>
<alarm version="30"><name>Stretch</name><chronos><event_datetime_base>5 March 2024 15:00</event_datetime_base>
<repeat magnitude="5" type="minutes"/><duration type="forever"/></chronos><expiration magnitude="10" type="minutes"/></alarm>
</alarms></document_belvane>
XML
before=$(cat "$work/sim.alarm")
out=$("$cli" simulate "$work/sim.alarm" --from "2024-03-05 15:22:00" --to "2024-03-05 15:45:00")
expect "simulate" "2024-03-05 15:22:00${tab}skip${tab}Stretch
2024-03-05 15:22:00${tab}skip${tab}Stretch
2024-03-05 15:22:00${tab}skip${tab}Stretch
2024-03-05 15:22:00${tab}fire${tab}Stretch
2024-03-05 15:25:00${tab}fire${tab}Stretch
2024-03-05 15:30:00${tab}fire${tab}Stretch
2024-03-05 15:35:00${tab}fire${tab}Stretch
2024-03-05 15:40:00${tab}fire${tab}Once
2024-03-05 15:40:00${tab}fire${tab}Stretch
2024-03-05 15:40:00${tab}delete${tab}Once
2024-03-05 15:45:00${tab}fire${tab}Stretch" "$out"
out=$("$cli" simulate "$work/sim.alarm" --from "2024-03-05 15:39:00" --to "2024-03-05 15:52:00" --answer snooze | grep Once)
expect "simulate snooze" "2024-03-05 15:40:00${tab}fire${tab}Once
2024-03-05 15:50:00${tab}fire${tab}Once" "$out"
expect "simulate never writes" "$before" "$(cat "$work/sim.alarm")"

# An older file with a time window that is not valid: the reader replaces the
# bounds and says so; the converted file reads back without a complaint.
legacy="$(dirname "$0")/../fuzz/seeds/FuzzLegacyFile/time-window-not-valid.alm"
out=$("$cli" check "$legacy" | grep "time window" | sed 's/^[^:]*: //')
expect "legacy repairs reported" 'Alarm "Tea": the time window'"'"'s begin time is not valid; 08:00 is used instead.
Alarm "Tea": the time window'"'"'s end time is not valid; 17:00 is used instead.' "$out"
"$cli" convert "$legacy" "$work/repaired.alarm" 2>/dev/null; rc=$?
expect "legacy with repairs converts" 0 "$rc"
out=$("$cli" check "$work/repaired.alarm" 2>&1); rc=$?
expect "converted file reads back" "0 " "$rc $out"

# Schedules that can find no event: each calendar leaves the rule no allowed day.
# They fire nothing, not even when every window is snoozed; a plain alarm beside them does.
no_event() { # file, work weekdays, non-workdays, name, workday limit, offset
  cat >"$1" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<document_belvane belvane="1.0.0.0" version="10"><workdays><work_weekdays>$2</work_weekdays>$3</workdays><alarms>
<alarm version="30"><name>$4</name><chronos><event_datetime_base>5 March 2024 15:00</event_datetime_base>
<repeat magnitude="1" type="days"/><workdays value="$5"/>$6<duration type="forever"/></chronos></alarm>
<alarm version="30"><name>Tea</name><chronos><event_datetime_base>5 March 2024 15:00</event_datetime_base>
<duration type="instances" number="1"/></chronos><event_window display="no"/></alarm>
</alarms></document_belvane>
XML
}
all_days='<sun/><mon/><tue/><wed/><thu/><fri/><sat/>'
no_event "$work/never.alarm" "$all_days" '<non_workdays><non_workday>1 January 2024</non_workday></non_workdays>' \
  Never 'Never workdays (next non-workday)' ''
no_event "$work/after.alarm" "$all_days" '' After 'Any day' '<offset magnitude="1" type="non-workdays"/>'
no_event "$work/only.alarm" '' '' Only 'Only workdays (next workday)' ''
for name in never after only; do
  file="$work/$name.alarm"
  alarm=$(sed -n 's/.*<name>\([A-Z][a-z]*\)<\/name>.*/\1/p' "$file" | head -n 1)
  out=$("$cli" simulate "$file" --from "2024-03-05 14:00:00" --to "2024-03-09 18:00:00" --answer snooze)
  expect "no event: simulate $name" "2024-03-05 15:00:00${tab}fire${tab}Tea" "$out"
  out=$("$cli" list "$file")
  expect "no event: list $name" "$alarm${tab}${tab}2024-03-05 15:00${tab}${tab}Forever${tab}no event can be found (conflicting criteria)
Tea${tab}2024-03-05 15:00${tab}2024-03-05 15:00${tab}${tab}1 event" "$out"
  out=$("$cli" check "$file")
  expect "no event: check $name" "$file: Alarm \"$alarm\": no event can be found (conflicting criteria)." "$out"
  out=$("$cli" upcoming "$file" --alarm "$alarm" --now "2024-03-05 14:00:00")
  expect "no event: upcoming $name" "$alarm${tab}no event can be found (conflicting criteria)" "$out"
done

echo "$passes passed, $failures failed"
[[ $failures -eq 0 ]]
