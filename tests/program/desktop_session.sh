# A desktop for the end-to-end tests: Xvfb at the given size, openbox and the
# trayer notification area. Sourced after wait_until.sh; uses the caller's
# $work, pids array and fail function, and exports DISPLAY.
start_desktop() {
  local size="$1" attempt xvfb
  # Another session may take the display number Xvfb picked at the same moment: check it answers, else retry.
  for attempt in 1 2 3; do
    rm -f "$work/display"
    Xvfb -displayfd 5 -screen 0 "${size}x24" -nolisten tcp 5>"$work/display" 2>"$work/xvfb.log" &
    xvfb=$!
    if wait_until 10 test -s "$work/display" && export DISPLAY=":$(cat "$work/display")" &&
      wait_until 5 xdpyinfo >/dev/null 2>&1 && kill -0 "$xvfb" 2>/dev/null; then
      pids+=("$xvfb")
      break
    fi
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    ((attempt < 3)) || fail "Xvfb did not start"
  done
  openbox >"$work/openbox.log" 2>&1 &
  pids+=($!)
  trayer --edge bottom --align right --widthtype request --height 32 --SetDockType true --transparent false \
    >"$work/trayer.log" 2>&1 &
  pids+=($!)
  wait_until 10 xdotool search --classname trayer >/dev/null || fail "trayer did not start"
}
