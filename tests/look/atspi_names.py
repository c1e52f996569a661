"""What a screen reader learns of Kivrano over AT-SPI: the program is one
application, each box is named by its label, each button by its text, the
list by its label, and a message box is an alert named by its caption that
holds its text.

Run with Debian's python3, which has pyatspi."""
import os
import sys

import pyatspi

import atspi_keyboard
from atspi_common import application, applications_of, children, named, notes_dialog, wait_for

BOXES = {"Login ID", "Password", "Search text", "Date", "Subject", "Keywords", "Notes", "Remarks"}
BUTTONS = {"Login", "Search", "Save", "Delete", "Clear", "Reload", "Logout", "Close"}
LIST = "List of Subjects"


def main():
    app = wait_for("kivrano's accessible tree", application)
    dialog = notes_dialog(app)
    boxes = {**named(dialog, "text"), **named(dialog, "password text")}
    buttons = named(dialog, "push button")
    lists = named(dialog, "list")
    failures = []
    if set(boxes) != BOXES:
        failures.append(f"the boxes are named {sorted(boxes)}, not {sorted(BOXES)}")
    if set(buttons) != BUTTONS:
        failures.append(f"the buttons are named {sorted(buttons)}, not {sorted(BUTTONS)}")
    if set(lists) != {LIST}:
        failures.append(f"the list is named {sorted(lists)}, not {LIST!r}")
    labels = set(named(dialog, "label"))
    for box in BOXES - {"Search text"}:
        if box + ":" not in labels:
            failures.append(f"no label '{box}:' shows beside the box named {box!r}")
    if LIST not in labels:
        failures.append(f"no label {LIST!r} shows above the list")

    # Login with no login id is refused in a message box; press it as a
    # screen reader user would, through its action.
    login = buttons.get("Login")
    if login is None:
        sys.exit("atspi: " + "; ".join(failures))
    login.queryAction().doAction(0)
    alert = wait_for("the message box", lambda: next(
        (window for window in children(app) if window.getRoleName() == "alert"), None))
    if alert.name != "Input Error!":
        failures.append(f"the message box is announced as {alert.name!r}, not 'Input Error!'")
    if "Please enter Login ID!" not in named(alert, "label"):
        failures.append("the message box's text is not among what it announces")
    if not alert.getState().contains(pyatspi.STATE_ACTIVE):
        failures.append("the message box is not the active window, so it is not announced")

    # A platform theme may bring a toolkit with a bridge of its own; the
    # program must still be one application, or a screen reader lists it
    # twice.
    pid = int(os.environ["KIVRANO_PID"])
    theme = os.environ.get("KIVRANO_THEME")
    if theme:
        with open(f"/proc/{pid}/maps", encoding="utf-8") as maps:
            if f"libq{theme}.so" not in maps.read():
                failures.append(f"the {theme} platform theme is not loaded, so it is not what was tested")
    apps = applications_of(pid)
    if len(apps) != 1:
        failures.append(f"the program is {len(apps)} applications: "
                        + ", ".join(f"{app.name!r} of {app.get_toolkit_name()}" for app in apps))

    # The keyboard's ways through the program, from the box left open.
    atspi_keyboard.check(app, dialog, failures)
    if failures:
        sys.exit("atspi: " + "; ".join(failures))
    print("atspi: every name as expected" + (f", under the {theme} theme" if theme else ""))


main()
