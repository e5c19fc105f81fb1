#!/usr/bin/env bash
# Alarms going off in the real program on a real X desktop (Xvfb, openbox,
# trayer): an alarm due 3 seconds after the start shows "Event: Tea" within
# 2 seconds of its time with its message; Escape after the button delay is
# Off and closes it; the saved file then holds the alarm's next event. A
# second alarm, hidden and beeping, runs at the same time, leaves no
# window and loads the sound module beside the program. A third one's window is still open when a termination signal comes
# (logout or shutdown without a session manager): the program ends at once,
# without a question, and the saved file holds that event snoozed. With BELVANE_E2E_SHOTS=DIR four more alarms show the four layouts
# and a screenshot goes to DIR. Skipped (77) when the X tools are missing.
set -euo pipefail
exe="$1"
source "$(dirname "${BASH_SOURCE[0]}")/desktop_session.sh"
require_desktop_tools
on_failure() { [[ -f "$work/home/Desktop/alarm.log" ]] && tail -40 "$work/home/Desktop/alarm.log" >&2; }
export LC_ALL=C

start_desktop 1280x1024

# The alarms are due at the next whole minute; the program starts 3 seconds before it.
while (($(date +%-S) < 50)); do sleep 0.2; done
while (($(date +%-S) != 57)); do sleep 0.05; done
due=$(($(date +%s) + 3))
at=$(date -d "@$due" +"%-d %B %Y %H:%M")
next=$(date -d "@$((due + 86400))" +"%-d %B %Y %H:%M")
alarm() { # name, extra elements
  echo "<alarm version=\"30\"><name>$1</name>$2<chronos><event_datetime_base>$at</event_datetime_base>" \
    "<repeat magnitude=\"1\" type=\"days\"/><duration type=\"forever\"/></chronos></alarm>"
}
{
  echo '<?xml version="1.0" encoding="UTF-8"?>'
  echo '<document_belvane belvane="1.0.0.0" version="10"><workdays/><alarms>'
  alarm Tea '<message>Put the kettle on.</message><media type="none"/>'
  alarm "Hidden beep" '<media type="beep"/><event_window display="no"/>'
  alarm Walk '<message>Time for a walk.</message><media type="none"/><event_window display="yes" position="top-left"/>'
  if [[ -n "${BELVANE_E2E_SHOTS:-}" ]]; then
    alarm "Tiny layout" '<message>A tiny window.</message><media type="none"/><event_window display="yes" size="tiny" position="top-left"/>'
    alarm "Small layout" '<message>A small window, the default size.</message><media type="none"/><event_window display="yes" size="small" position="top-right"/>'
    alarm "Medium layout" '<message>A medium window with room for a longer message.</message><media type="none"/><event_window display="yes" size="medium" position="bottom-left"/>'
    alarm "Large layout" '<message>The large window.</message><media type="none"/><event_window display="yes" size="large" position="bottom-right"/>'
  fi
  echo '</alarms></document_belvane>'
} >"$work/events.alarm"

"$exe" -log "$work/events.alarm" >"$work/belvane.out" 2>&1 &
app=$!
pids+=("$app")

event_window() { xdotool search --onlyvisible --name "^Event: $1\$" 2>/dev/null | head -1; }
has_window() { [[ -n "$(event_window "$1")" ]]; }
hidden_seen=0
watch() { # the window shows, and the hidden alarm's never does
  has_window "Hidden beep" && hidden_seen=1
  has_window Tea
}
wait_until 7 watch || fail "no event window"
shown=$(date +%s.%N)
late=$(echo "$shown - $due" | bc)
echo "Event: Tea shown ${late} s after its time"
(($(echo "$late < 2" | bc))) || fail "the window came ${late} s after the due time"
log="$HOME/Desktop/alarm.log"
text() { cat "$log" 2>/dev/null || true; }
wait_until 3 bash -c "grep -q 'Message: \"Put the kettle on.\"' '$log'" ||
  fail "the window does not show the message"

if [[ -n "${BELVANE_E2E_SHOTS:-}" ]]; then
  sleep 1.5
  import -window root "$BELVANE_E2E_SHOTS/layouts.png"
  xdotool search --onlyvisible --name '^Event: ' getwindowname %@ >"$BELVANE_E2E_SHOTS/windows.txt" || true
fi

# Off: Escape once the button delay (1 s) is over.
sleep 1.2
tea=$(event_window Tea)
xdotool windowactivate --sync "$tea" 2>/dev/null || xdotool windowfocus --sync "$tea"
xdotool key Escape
wait_until 5 bash -c "! xdotool search --onlyvisible --name '^Event: Tea\$' >/dev/null 2>&1" ||
  fail "Escape did not close the window"
((hidden_seen == 0)) && ! has_window "Hidden beep" || fail "the hidden alarm showed a window"
text | grep -q "Alarm 'Hidden beep': no media or just beep so closing event dlg now." ||
  fail "the hidden alarm did not run"
# Its beep loaded sound and speech, at that moment: from beside the program
# (a build) or from its library folder (installed).
bin=$(dirname "$(realpath "$exe")")
text | grep -qE "Sound and speech: ($bin|$(dirname "$bin")/lib[^ ]*/belvane)/libbelvane_media\.so" ||
  fail "the beep did not load the sound module: $(text | grep -i 'sound and speech')"

# Both answers are saved: each alarm's next event is tomorrow.
saved() { [[ $(grep -c "<event_datetime_base[^>]*>$next</event_datetime_base>" "$work/events.alarm") -ge 2 ]]; }
wait_until 5 saved || fail "the file does not hold the next events ($next)"
kill -0 "$app" || fail "the program ended"

# The end of the session while Walk's window is open (close action Prompt,
# the default): no question nobody could answer, the event is snoozed and saved.
has_window Walk || fail "the window of Walk is not open"
kill -TERM "$app"
wait_until 10 bash -c "! kill -0 $app 2>/dev/null" || fail "a termination signal did not end the program"
rc=0; wait "$app" || rc=$?
((rc == 0)) || fail "the program ended with $rc on a termination signal"
walk=$(sed -n '/<name>.*Walk.*<\/name>/,/<\/alarm>/p' "$work/events.alarm")
[[ "$walk" == *"<snooze_expiration>"* ]] || fail "the open event of Walk was not saved as snoozed: $walk"
echo "1 passed, 0 failed"
