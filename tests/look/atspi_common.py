"""What the AT-SPI scripts share: finding the program's accessible tree and
waiting for it, as a screen reader does."""
import sys
import time

import pyatspi

PATIENCE = 15


def wait_for(what, find, patience=PATIENCE):
    deadline = time.monotonic() + patience
    while time.monotonic() < deadline:
        found = find()
        if found is not None and found is not False:
            return found
        time.sleep(0.1)
    sys.exit(f"atspi: {what} did not appear within {patience} s")


def children(accessible):
    return [child for child in accessible if child is not None]


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    return next((app for app in children(desktop) if app.name == "kivrano" and app.childCount > 0), None)


def applications_of(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    return [app for app in children(desktop) if app.get_process_id() == pid]


def named(accessible, role):
    return {child.name: child for child in children(accessible) if child.getRoleName() == role}


def notes_dialog(app):
    return next(window for window in children(app) if window.name == "Kivrano - Press F1 Key for help")
