#!/usr/bin/env bash
# Setup > Options in the real program on an X desktop, seen as a screen reader
# sees it: the accessibility bus (AT-SPI) names the sheet, its four pages and
# their controls; Cancel closes it. Skipped (77) when the X tools or the
# AT-SPI Python bindings are missing. Every wait is bounded.
set -euo pipefail
exe="$1"
source "$(dirname "${BASH_SOURCE[0]}")/../program/desktop_session.sh"
require_desktop_tools
if ! /usr/bin/python3 -c "import pyatspi" 2>/dev/null || [[ ! -x /usr/libexec/at-spi-bus-launcher ]]; then
  echo "SKIP: python3-pyatspi and at-spi2-core are needed (scripts/install-deps.sh installs them)"
  exit 77
fi
on_failure() {
  [[ -n "${DISPLAY:-}" ]] && command -v import >/dev/null && import -window root "$work/failure.png" 2>/dev/null &&
    echo "screenshot: $work/failure.png" >&2
}

start_desktop 1024x768
# A session bus of the test's own, with the accessibility bus on it.
dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus" 2>"$work/dbus.log" &
pids+=($!)
wait_until 5 test -s "$work/bus" || fail "no session bus"
DBUS_SESSION_BUS_ADDRESS="$(head -1 "$work/bus")"
export DBUS_SESSION_BUS_ADDRESS
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/atspi.log" 2>&1 &
pids+=($!)

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$exe" --show >"$work/belvane.out" 2>&1 &
pids+=($!)

timeout 60 /usr/bin/python3 - <<'PY' || fail "the Options sheet was not as expected (see above)"
import subprocess, sys, time
import pyatspi

def wait(what, find, seconds=15):
    end = time.time() + seconds
    while time.time() < end:
        try:
            found = find()
        except Exception:
            found = None
        if found:
            return found
        time.sleep(0.2)
    for n in walk(app()):
        print("  ", n.getRoleName(), repr(n.name), file=sys.stderr)
    sys.exit(f"not found: {what}")

def walk(node, depth=0):
    if node is None or depth > 40:
        return
    yield node
    for i in range(node.childCount):
        yield from walk(node.getChildAtIndex(i), depth + 1)

def app():
    return next((a for a in pyatspi.Registry.getDesktop(0) if a and a.name == "Belvane"), None)

def plain(text):
    return (text or "").replace("&", "")

def named(root, role, name):
    roles = role if isinstance(role, tuple) else (role,)
    return next((n for n in walk(root) if n.getRoleName() in roles and plain(n.name) == name), None)

def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)

belvane = wait("the program on the accessibility bus", app)
setup = wait("the Setup menu", lambda: named(app(), ("menu", "menu item"), "Setup"), 10)
if not named(setup, "menu item", "Options"):
    setup.queryAction().doAction(0)
options = wait("Setup > Options", lambda: named(app(), "menu item", "Options"))
# The sheet is modal: the program answers the action only once it closes.
try:
    pyatspi.setTimeout(1500, 15000)
    options.queryAction().doAction(0)
except Exception:
    pass
finally:
    pyatspi.setTimeout(25000, 15000)
sheet = wait("the Options sheet", lambda: named(app(), "dialog", "Options"))
pages = ["General", "Main Window", "Events", "Mail"]
controls = {
    "General": [("check box", "Open the most recent alarm file at startup"),
                ("check box", "Start Belvane when I log in")],
    "Main Window": [("check box", "Use short date format in alarm list"), ("push button", "Choose the list font")],
    # Qt names a drop-down list by its current item; its label stands beside it.
    "Events": [("label", "When logging out or shutting down and an event is displayed:"), ("combo box", "Prompt"),
               ("spin button", "Delay until Snooze and Off buttons are enabled:")],
    "Mail": [("text", "SMTP server:"), ("password text", "Password:"), ("push button", "Test")],
}
nav = wait("the page list", lambda: next((n for n in walk(sheet) if n.getRoleName() == "list" and n.name == "Pages"), None))
items = [nav.getChildAtIndex(i).name for i in range(nav.childCount)]
print("pages:", items)
if items != pages:
    sys.exit(f"pages {items}, expected {pages}")
for i, page in enumerate(pages):
    # A click where the screen shows the page's entry, as a user would.
    ext = nav.getChildAtIndex(i).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", str(ext.x + ext.width // 2), str(ext.y + ext.height // 2), "click", "1"],
                   check=True)
    for role, name in controls[page]:
        node = wait(f"{role} '{name}' on {page}",
                    lambda: next((n for n in walk(sheet) if n.getRoleName() == role and n.name == name and showing(n)), None),
                    5)
        print(f"{page}: {role} '{node.name}'")
cancel = wait("Cancel", lambda: named(sheet, "push button", "Cancel"))
cancel.queryAction().doAction(0)
wait("the sheet closed", lambda: named(app(), "dialog", "Options") is None or not showing(named(app(), "dialog", "Options")), 10)
print("Cancel closed the sheet")
PY
echo "PASS"
