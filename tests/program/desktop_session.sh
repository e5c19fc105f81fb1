# The end-to-end tests' session, sourced first: a temporary folder ($work)
# with the home, XDG and private runtime folders, the pids array whose
# processes end with the test, fail (which calls on_failure when the test
# defines it), wait_until, and start_desktop for a desktop on Xvfb.
# BELVANE_E2E_KEEP=1 keeps the folder for a look afterwards.
source "$(dirname "${BASH_SOURCE[0]}")/wait_until.sh"

# Ends the test as skipped (77) when a tool of the desktop is missing.
require_desktop_tools() {
  local tool
  for tool in Xvfb openbox trayer xdotool xdpyinfo; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIP: $tool is not installed (bash scripts/install-deps.sh --test installs it)"
      exit 77
    fi
  done
}

work="$(mktemp -d)"
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  if [[ -n "${BELVANE_E2E_KEEP:-}" ]]; then echo "kept $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  if declare -F on_failure >/dev/null; then on_failure || true; fi
  exit 1
}

# Nothing of the user's: settings, data and the runtime folder are the test's,
# and no session manager, session bus, display or sound server is reached.
mkdir -p "$work"/{home/Desktop,config,data,runtime}
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime"
unset QT_QPA_PLATFORM SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY PULSE_SERVER

# A desktop: Xvfb at the given size, openbox and the trayer notification
# area; exports DISPLAY.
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
  # Started again once if it is gone without a window (seen now and then on a
  # loaded machine); what it said goes with the failure.
  for attempt in 1 2; do
    trayer --edge bottom --align right --widthtype request --height 32 --SetDockType true --transparent false \
      >>"$work/trayer.log" 2>&1 &
    pids+=($!)
    wait_until 10 xdotool search --classname trayer >/dev/null && return 0
    echo "trayer, attempt $attempt: $(kill -0 "${pids[-1]}" 2>/dev/null && echo running || echo gone)," \
      "said: $(tail -5 "$work/trayer.log" | tr '\n' ' ')" >&2
    kill "${pids[-1]}" 2>/dev/null || true
  done
  fail "trayer did not start"
}
