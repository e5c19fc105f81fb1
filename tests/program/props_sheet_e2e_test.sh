#!/usr/bin/env bash
# The alarm property sheet in the real program on an X desktop, read as a
# screen reader reads it (AT-SPI): F9 in the main window opens the sheet of a
# new alarm; its page entries and its OK and Cancel buttons, and the main
# window's two lists, are found by name; a typed name and Enter store the
# alarm, due at the next half hour, in the saved file. Alt+Enter opens it
# again: "Forever" on the Repeat page makes it daily; "Never" brings the
# question whether to go on editing, and No saves it without events. With
# BELVANE_E2E_SHOTS=DIR a screenshot of the sheet goes to DIR. Skipped (77)
# when the X or accessibility tools are missing.
set -euo pipefail
exe="$1"
source "$(dirname "${BASH_SOURCE[0]}")/desktop_session.sh"
require_desktop_tools
launcher=/usr/libexec/at-spi-bus-launcher
if [[ ! -x "$launcher" ]] || ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || ! command -v dbus-daemon >/dev/null; then
  echo "SKIP: at-spi2-core or python3-pyatspi is not installed (scripts/install-deps.sh installs them)"
  exit 77
fi
on_failure() {
  [[ -n "${DISPLAY:-}" ]] && import -window root "$work/failure.png" 2>/dev/null && echo "screenshot: $work/failure.png" >&2
  [[ -f "$work/atspi.txt" ]] && cat "$work/atspi.txt" >&2
  [[ -f "$work/home/Desktop/alarm.log" ]] && tail -30 "$work/home/Desktop/alarm.log" >&2
}
export LC_ALL=C

start_desktop 1024x768
# A session bus of the test's own, with the accessibility bus on it.
dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus" >"$work/dbus.log" 2>&1 &
pids+=($!)
wait_until 5 test -s "$work/bus" || fail "no session bus"
export DBUS_SESSION_BUS_ADDRESS="$(head -1 "$work/bus")"
"$launcher" --launch-immediately >"$work/atspi-bus.log" 2>&1 &
pids+=($!)

echo '<?xml version="1.0" encoding="UTF-8"?>
<document_belvane belvane="1.0.0.0" version="10"><workdays/><alarms></alarms></document_belvane>' >"$work/new.alarm"

# A new alarm is due at the first full or half hour at least five minutes
# after the minute it is made in.
half_hour() { # as the file writes it
  local soonest=$(($(date +%s) / 60 * 60 + 300))
  date -d "@$(((soonest + 1799) / 1800 * 1800))" +"%-d %B %Y %H:%M"
}
before=$(half_hour)

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$exe" -show -log "$work/new.alarm" >"$work/belvane.out" 2>&1 &
app=$!
pids+=("$app")
title="new.alarm - Belvane"
wait_until 10 bash -c "xdotool search --onlyvisible --name '^${title}\$' >/dev/null 2>&1" || fail "no main window"
main=$(xdotool search --onlyvisible --name "^${title}\$" | head -1)
xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"
xdotool key F9
sheet_title="(New Alarm) Properties"
wait_until 10 bash -c "xdotool search --onlyvisible --name '^${sheet_title//(/\\(}\$' >/dev/null 2>&1" ||
  wait_until 1 bash -c "xdotool search --onlyvisible --name 'New Alarm. Properties' >/dev/null 2>&1" ||
  fail "F9 did not open the property sheet"
sleep 0.5
if [[ -n "${BELVANE_E2E_SHOTS:-}" ]]; then import -window root "$BELVANE_E2E_SHOTS/sheet.png"; fi

# What a screen reader finds: every node of the program by role and name.
find_names() {
  /usr/bin/python3 - <<'PY' >"$work/atspi.txt" 2>&1
import pyatspi
desktop = pyatspi.Registry.getDesktop(0)
apps = [a for a in desktop if a is not None and (a.name or "").lower() == "belvane"]
if not apps:
    print("applications: %s" % [a.name for a in desktop if a is not None])
def walk(node, depth=0):
    if node is None or depth > 40:
        return
    yield node
    for i in range(node.childCount):
        yield from walk(node.getChildAtIndex(i), depth + 1)
for app in apps:
    for node in walk(app):
        print("%s|%s" % (node.getRoleName(), node.name))
PY
}
has() { grep -qx "$1" "$work/atspi.txt"; }
found_all() {
  find_names || return 1
  for entry in "list item|General" "push button|OK" "push button|Cancel" "text|Name" "tree|Alarms" "tree|Templates"; do
    has "$entry" || return 1
  done
}
wait_until 15 found_all || {
  for entry in "list item|General" "push button|OK" "push button|Cancel" "text|Name" "tree|Alarms" "tree|Templates"; do
    has "$entry" || echo "not found: $entry" >&2
  done
  fail "the sheet's controls are not found by name"
}
echo "found by name: the General entry, OK, Cancel, the Name field and the lists Alarms and Templates"

# The focus is in the name: type it and press Enter (OK).
sheet=$(xdotool search --onlyvisible --name 'New Alarm. Properties' | head -1)
xdotool windowactivate --sync "$sheet" 2>/dev/null || xdotool windowfocus --sync "$sheet"
xdotool key ctrl+a
xdotool type --delay 20 "Morning walk"
xdotool key Return
wait_until 5 bash -c "! xdotool search --onlyvisible --name 'New Alarm. Properties' >/dev/null 2>&1" ||
  fail "Enter did not close the sheet"
after=$(half_hour)

saved() { grep -Eq "<name>(<!\[CDATA\[)?Morning walk(]]>)?</name>" "$work/new.alarm"; }
wait_until 10 saved || fail "the new alarm was not saved: $(cat "$work/new.alarm")"
alarm=$(sed -n '/<name>.*Morning walk.*<\/name>/,/<\/alarm>/p' "$work/new.alarm")
due() { grep -Eq "<event_datetime_base[^>]*>$1</event_datetime_base>" <<<"$alarm"; }
due "$before" || due "$after" ||
  fail "the new alarm is not due at the next half hour ($before): $alarm"

# Does to the program's node of this role and name what a screen reader's user
# would: its first action, which selects a list entry and clicks a button.
press() {
  /usr/bin/python3 - "$1" "$2" <<'PY' >>"$work/actions.txt" 2>&1
import sys
import pyatspi
role, name = sys.argv[1], sys.argv[2]
desktop = pyatspi.Registry.getDesktop(0)
def walk(node, depth=0):
    if node is None or depth > 40:
        return
    yield node
    for i in range(node.childCount):
        yield from walk(node.getChildAtIndex(i), depth + 1)
for app in desktop:
    if app is None or (app.name or "").lower() != "belvane":
        continue
    for node in walk(app):
        if node.getRoleName() != role or node.name != name:
            continue
        if not node.getState().contains(pyatspi.STATE_SHOWING):
            continue
        if role == "list item" and node.getState().contains(pyatspi.STATE_SELECTED):
            sys.exit(0)
        if node.queryAction().doAction(0):
            sys.exit(0)
print("could not act on %s|%s" % (role, name))
sys.exit(1)
PY
}

# Alt+Enter on the selected alarm opens its sheet; waits for it.
open_sheet() {
  xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"
  xdotool key alt+Return
  wait_until 10 bash -c "xdotool search --onlyvisible --name '^Morning walk Properties\$' >/dev/null 2>&1" ||
    fail "Alt+Enter did not open the sheet of the alarm"
  wait_until 10 press "list item" "Repeat" || fail "the Repeat page is not found by name"
}
sheet_closed() { ! xdotool search --onlyvisible --name '^Morning walk Properties$' >/dev/null 2>&1; }
stored() { sed -n '/<name>.*Morning walk.*<\/name>/,/<\/alarm>/p' "$work/new.alarm"; }

# Forever: the alarm repeats every day without end.
open_sheet
wait_until 5 press "radio button" "Forever" || fail "Forever is not found by name"
press "push button" "OK" || fail "OK is not found by name"
wait_until 5 sheet_closed || fail "OK did not close the sheet"
forever() { stored | grep -q '<duration type="forever"/>'; }
wait_until 10 forever || fail "the alarm was not saved to repeat forever: $(stored)"
stored | grep -q '<repeat magnitude="1" type="days"/>' || fail "the alarm does not repeat daily: $(stored)"
echo "Forever: saved daily without end"

# Never: the question whether to go on editing; No saves the alarm without events.
open_sheet
wait_until 5 press "radio button" "Never" || fail "Never is not found by name"
press "push button" "OK" || fail "OK is not found by name"
wait_until 10 bash -c "xdotool search --onlyvisible --name '^Belvane\$' >/dev/null 2>&1" ||
  fail "no question about an alarm without events"
find_names
grep -q "There are no events specified for this alarm" "$work/atspi.txt" ||
  fail "the question is not the one about an alarm without events"
press "push button" "No" || fail "No is not found by name"
wait_until 5 sheet_closed || fail "No did not close the sheet"
never() { ! stored | grep -q '<duration'; }
wait_until 10 never || fail "the alarm was not saved without events: $(stored)"
stored | grep -q '<name>' || fail "the alarm is gone: $(cat "$work/new.alarm")"
echo "Never, No: saved without events"

kill -0 "$app" || fail "the program ended"
echo "3 passed, 0 failed"
