#!/usr/bin/env bash
# The real program on a real X desktop: Xvfb with openbox and the trayer
# notification area, fresh settings and a prepared alarm file. The tray icon
# appears and the main window does not; a click on the icon shows the window
# (without the libraries of sound and speech and the SVG icon engine);
# the close box hides it again; a right click opens the tray menu, whose Open
# shows it; a second start with the same file shows it;
# File > Exit ends the program, which writes RunBefore; a damaged most recent
# file is reported and the program starts with a new file all the same.
# Skipped (77) when the X tools are missing. Every wait is bounded.
set -euo pipefail
exe="$1"
sample="$2"
source "$(dirname "${BASH_SOURCE[0]}")/desktop_session.sh"
require_desktop_tools
on_failure() {
  [[ -n "${DISPLAY:-}" ]] && command -v import >/dev/null && import -window root "$work/failure.png" 2>/dev/null &&
    echo "screenshot: $work/failure.png" >&2
}
cp "$sample" "$work/sample.alarm"

start_desktop 1024x768

title="sample.alarm - Belvane"
visible_main() { xdotool search --onlyvisible --name "^${title}\$" >/dev/null 2>&1; }
hidden_main() { ! visible_main; }

"$exe" "$work/sample.alarm" >"$work/belvane.out" 2>&1 &
app=$!
pids+=("$app")

# The tray icon: the program's small window docked in trayer.
tray_window() {
  local w
  for w in $(xdotool search --onlyvisible --class belvane 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$w")"
    if ((WIDTH <= 64 && HEIGHT <= 64)); then echo "$w"; return 0; fi
  done
}
has_tray() { [[ -n "$(tray_window)" ]]; }
wait_until 10 has_tray || fail "no tray icon"
icon=$(tray_window)
eval "$(xdotool getwindowgeometry --shell "$icon")"
((WIDTH <= 64 && HEIGHT <= 64)) || fail "the visible window is not a tray icon (${WIDTH}x${HEIGHT})"
echo "tray icon ${WIDTH}x${HEIGHT} at ${X},${Y}"
sleep 0.5
hidden_main || fail "the main window is shown at start-up"

# A single click opens the window (after the double-click time).
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
wait_until 5 visible_main || fail "a click on the tray icon did not show the main window"
[[ -n "${BELVANE_E2E_KEEP:-}" ]] && import -window root "$work/shown.png"
# Sound and speech are loaded at their first use, not for the window, and the
# icon is a picture: the shown window has mapped neither Qt Multimedia nor Qt
# TextToSpeech nor Qt's SVG icon engine; and asking whether Paste can be
# enabled loaded no image plugin (Qt's clipboard would load them all, and Qt SVG).
unused=$(grep -oE '(lib[A-Za-z0-9]*(Multimedia|TextToSpeech|svgicon|Qt6Svg)[^ /]*|imageformats/[^ /]*)\.so' "/proc/$app/maps" | sort -u | tr '\n' ' ' || true)
[[ -z "$unused" ]] || fail "the shown window has mapped $unused"

# The close box hides; a second start with the same file shows it again.
main=$(xdotool search --onlyvisible --name "^${title}\$" | head -1)
# Alt+F4 makes openbox ask the window to close, as its close box does.
xdotool windowactivate --sync "$main" key alt+F4
wait_until 5 hidden_main || fail "closing the window did not hide it"
kill -0 "$app" || fail "closing the window ended the program"

# A right click on the icon of the hidden program opens the tray menu; its
# first item, Open, shows the window.
tray_menu() {
  local w
  for w in $(xdotool search --onlyvisible --class belvane 2>/dev/null); do
    [[ "$(xdotool getwindowname "$w" 2>/dev/null)" == "Belvane tray menu" ]] && { echo "$w"; return 0; }
  done
  return 1
}
no_tray_menu() { ! tray_menu >/dev/null; }
# Now and then (about one run in five here) the first right click right after
# the window hid opens nothing, though the same click a moment later does: a
# second click is allowed, and said.
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 3
if ! wait_until 2 tray_menu >/dev/null; then
  echo "note: the first right click opened no menu; clicking again"
  xdotool click 3
  wait_until 5 tray_menu >/dev/null || fail "a right click on the tray icon did not open the tray menu"
fi
xdotool key Down Return
wait_until 5 visible_main || fail "Open in the tray menu did not show the main window"
wait_until 5 no_tray_menu || fail "the tray menu stayed open"
main=$(xdotool search --onlyvisible --name "^${title}\$" | head -1)
xdotool windowactivate --sync "$main" key alt+F4
wait_until 5 hidden_main || fail "closing the window did not hide it"
timeout 10 "$exe" "$work/sample.alarm" || fail "the second start did not hand over and end"
wait_until 5 visible_main || fail "the hand-over did not show the main window"

# File > Exit through the menu.
main=$(xdotool search --onlyvisible --name "^${title}\$" | head -1)
xdotool windowactivate --sync "$main" 2>/dev/null || true
xdotool key --clearmodifiers alt+f
sleep 0.3
xdotool key x
wait_until 10 bash -c "! kill -0 $app 2>/dev/null" || fail "File > Exit did not end the program"
wait "$app" || fail "the program ended with an error"
grep -q '^RunBefore=1' "$XDG_CONFIG_HOME/Kestrune/Belvane.conf" || fail "RunBefore was not written"

# A damaged most recent file is reported and left as it is, and no longer
# keeps the program from starting: it starts with a new file in the tray,
# forgets the file as the most recent one, and its recent list works.
printf '<document_belvane version="10"><alarms><alarm' >"$work/damaged.alarm"
conf="$XDG_CONFIG_HOME/Kestrune/Belvane.conf"
sed -i '/^MRUFile=/d' "$conf"
sed -i "s|^\[General\]\$|[General]\nMRUFile=$work/damaged.alarm|" "$conf"
grep -q "^MRUFile=$work/damaged.alarm\$" "$conf" || fail "MRUFile could not be set up"
"$exe" >"$work/damaged.out" 2>&1 &
damaged=$!
pids+=("$damaged")
message() { xdotool search --onlyvisible --name "^Belvane\$" 2>/dev/null | head -1; }
wait_until 10 bash -c "xdotool search --onlyvisible --name '^Belvane\$' >/dev/null 2>&1" || fail "no message for a damaged file"
xdotool windowactivate --sync "$(message)" 2>/dev/null || true
xdotool key Return
wait_until 5 bash -c "! xdotool search --onlyvisible --name '^Belvane\$' >/dev/null 2>&1" || fail "the message stayed"
wait_until 10 has_tray || fail "no tray icon after a damaged file"
kill -0 "$damaged" || fail "the program ended after a damaged file"
[[ "$(cat "$work/damaged.alarm")" == '<document_belvane version="10"><alarms><alarm' ]] || fail "the damaged file was changed"
! grep -q "damaged.alarm" "$conf" || fail "the damaged file is still the one to open: $(grep damaged.alarm "$conf")"
# A start without a file shows the running program: a new file, whose recent list opens sample.alarm.
timeout 10 "$exe" || fail "the start without a file did not hand over and end"
untitled="Untitled - Belvane"
wait_until 5 bash -c "xdotool search --onlyvisible --name '^${untitled}\$' >/dev/null 2>&1" ||
  fail "the program does not show a new file"
xdotool windowactivate --sync "$(xdotool search --onlyvisible --name "^${untitled}\$" | head -1)" 2>/dev/null || true
xdotool key --clearmodifiers alt+f
sleep 0.3
xdotool key 1
wait_until 5 visible_main || fail "the recent list did not open sample.alarm"
main=$(xdotool search --onlyvisible --name "^${title}\$" | head -1)
xdotool windowactivate --sync "$main" 2>/dev/null || true
xdotool key --clearmodifiers alt+f
sleep 0.3
xdotool key x
wait_until 10 bash -c "! kill -0 $damaged 2>/dev/null" || fail "File > Exit did not end the program"
wait "$damaged" || fail "the program ended with an error after a damaged file"

# The end of the session (here a termination signal) ends the program even
# while its window is shown and active, where the close box only hides it.
"$exe" --show "$work/sample.alarm" >"$work/belvane2.out" 2>&1 &
app=$!
pids+=("$app")
wait_until 10 visible_main || fail "--show did not show the main window"
main=$(xdotool search --onlyvisible --name "^${title}\$" | head -1)
xdotool windowactivate --sync "$main" 2>/dev/null || true
kill -TERM "$app"
wait_until 10 bash -c "! kill -0 $app 2>/dev/null" || fail "a termination signal did not end the program with its window shown"
wait "$app" || fail "the program ended with an error on a termination signal"
echo "1 passed, 0 failed"
