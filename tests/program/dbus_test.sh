#!/usr/bin/env bash
# The D-Bus interface of the running program, on a private session bus: each
# method, a bad argument and an unknown alarm as D-Bus errors, AlarmsChanged
# after a change, and EventFired for a real event. Also a change by another
# program: belvane-cli adds an alarm to a copy of the file that then replaces
# it; the program lists the new alarm within a second and fires it on time.
# Offscreen, with temporary settings and runtime folders. Every wait is bounded.
set -euo pipefail
exe="$1"
cli="$2"
source "$(dirname "${BASH_SOURCE[0]}")/desktop_session.sh"
export QT_QPA_PLATFORM=offscreen
command -v gdbus >/dev/null || { echo "SKIP: gdbus is not installed (libglib2.0-bin)"; exit 77; }

dbus-daemon --session --nofork --nopidfile --print-address=5 5>"$work/bus" >"$work/bus.log" 2>&1 &
pids+=($!)
wait_until 5 test -s "$work/bus" || fail "no private session bus"
export DBUS_SESSION_BUS_ADDRESS="$(head -1 "$work/bus")"

# Tea goes off at the first whole minute at least 30 s ahead (what comes
# before it takes a few seconds), so the test waits 30 to 90 s for it.
due=$(( ($(date +%s) + 30 + 59) / 60 * 60 ))
due_text=$(date -d "@$due" '+%-d %B %Y %H:%M')
cat >"$work/tea.alarm" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<document_belvane belvane="1.0.0.0" version="10"><workdays/><alarms>
<alarm version="30"><name>Tea</name><chronos><event_datetime_base>$due_text</event_datetime_base><duration type="instances" number="1"/></chronos>
<event_window display="no"/><media type="none"/></alarm>
<alarm version="30"><name>Walk</name><chronos><event_datetime_base>1 January 2031 09:45</event_datetime_base><repeat magnitude="1" type="days"/><duration type="forever"/></chronos></alarm>
</alarms></document_belvane>
XML

gdbus monitor --session --dest org.kestrune.Belvane >"$work/signals" 2>&1 &
pids+=($!)
"$exe" --log "$work/tea.alarm" >"$work/program.out" 2>&1 &
program=$!; pids+=("$program")
call() { gdbus call --session --dest org.kestrune.Belvane --object-path /org/kestrune/Belvane --method "org.kestrune.Belvane1.$1" "${@:2}"; }
wait_until 10 call ListAlarms >/dev/null 2>&1 || fail "the program is not on the bus"

call ListAlarms | tee "$work/list" | grep -qF '"name": "Walk"' || fail "ListAlarms does not list Walk"
[[ "$(call NextEvent)" == "('Tea', int64 $due)" ]] || fail "NextEvent: $(call NextEvent), expected Tea at $due"
[[ "$(call AddAlarm "{'name': <'Stretch'>, 'at': <'2031-02-01 10:00'>, 'every': <2>, 'unit': <'hours'>, 'times': <3>}")" == "('Stretch',)" ]] ||
  fail "AddAlarm did not answer with the name"
wait_until 5 grep -q "AlarmsChanged" "$work/signals" || fail "no AlarmsChanged after AddAlarm"
grep -qF "<name><![CDATA[Stretch]]></name>" "$work/tea.alarm" || fail "the added alarm was not saved"
call Snooze Walk 30 >/dev/null || fail "Snooze failed"
call Skip Walk >/dev/null || fail "Skip failed"
call Remove Stretch >/dev/null || fail "Remove failed"
grep -qF "<name><![CDATA[Stretch]]></name>" "$work/tea.alarm" && fail "the removed alarm is still in the file"

# Two alarms of one name: the plain call is refused with the choices, the Nth calls pick one.
for at in "2031-03-01 08:00" "2031-04-01 08:00"; do
  call AddAlarm "{'name': <'Twin'>, 'at': <'$at'>}" >/dev/null || fail "AddAlarm Twin at $at failed"
done
err=$(call Skip Twin 2>&1) && fail "Skip of one of two alarms named Twin succeeded"
grep -q "Error.Ambiguous" <<<"$err" && grep -qF "index 2: next 2031-04-01 08:00" <<<"$err" && grep -qF "SkipNth" <<<"$err" ||
  fail "ambiguous name: $err"
err=$(call RemoveNth Twin 3 2>&1) && fail "RemoveNth with an index out of range succeeded"
grep -q "Error.NoSuchAlarm" <<<"$err" || fail "index out of range: $err"
call RemoveNth Twin 1 >/dev/null || fail "RemoveNth failed"
call SnoozeNth Twin 1 15 >/dev/null || fail "SnoozeNth failed"
call Remove Twin >/dev/null || fail "Remove of the last Twin failed"
grep -qF "<name><![CDATA[Twin]]></name>" "$work/tea.alarm" && fail "a removed Twin is still in the file"

err=$(call Skip Nobody 2>&1) && fail "Skip of an unknown alarm succeeded"
grep -q "org.kestrune.Belvane1.Error.NoSuchAlarm" <<<"$err" || fail "unknown alarm: $err"
err=$(call AddAlarm "{'name': <'Late'>, 'at': <'tomorrow'>}" 2>&1) && fail "AddAlarm with a bad date succeeded"
grep -q "org.freedesktop.DBus.Error.InvalidArgs" <<<"$err" || fail "bad date: $err"
err=$(call AddAlarm "{'name': <'Late'>, 'at': <true>}" 2>&1) && fail "AddAlarm with a time of the wrong type succeeded"
grep -q "org.freedesktop.DBus.Error.InvalidArgs" <<<"$err" || fail "a time of the wrong type: $err"
err=$(call Snooze Walk 0 2>&1) && fail "a snooze of 0 minutes succeeded"
grep -q "InvalidArgs" <<<"$err" || fail "snooze 0: $err"

call Pause >/dev/null && wait_until 5 grep -qF "m_bDelayerPaused = 0x1" "$HOME/Desktop/alarm.log" || fail "Pause did not pause"
call Resume >/dev/null || fail "Resume failed"
call Show >/dev/null || fail "Show failed"

cp "$work/tea.alarm" "$work/copy.alarm"
"$cli" add "$work/copy.alarm" --name Outside --at "$(date -d "@$due" '+%Y-%m-%d %H:%M')" --silent ||
  fail "belvane-cli could not add to the copy"
start=$(date +%s%N)
mv "$work/copy.alarm" "$work/tea.alarm"
wait_until 5 bash -c "gdbus call --session --dest org.kestrune.Belvane --object-path /org/kestrune/Belvane \
  --method org.kestrune.Belvane1.ListAlarms | grep -qF '\"name\": \"Outside\"'" || fail "the replaced file was not reloaded"
elapsed=$((($(date +%s%N) - start) / 1000000))
echo "the outside change showed after ${elapsed} ms"
((elapsed < 1000)) || fail "the outside change took ${elapsed} ms to show"

wait_until 150 grep -q "EventFired ('Tea', int64 $due" "$work/signals" || fail "no EventFired for Tea: $(cat "$work/signals")"
wait_until 10 grep -q "EventFired ('Outside', int64 $due" "$work/signals" || fail "no EventFired for Outside"
echo "PASS"
