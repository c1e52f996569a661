"""What a screen reader user meets on the keyboard's ways through Kivrano,
read over AT-SPI while xdotool types: the keyboard comes back to the notes
window when a box or the help closes, a password box tells no one what is
typed into it, the two menus and their entries are named as they read, a
keyboard move says so, and the help is a window with a page and buttons a
screen reader can name.

Called by atspi_names.py once its checks are done, with a message box open."""
import subprocess
import time

import pyatspi
from gi.repository import GLib

from atspi_common import children

PATIENCE = 15
SECRET = "Zq7wX"


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "40", *names], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "40", text], check=True)


def pump_until(what, find, failures):
    """Runs the event loop, so that events come in, until find() gives
    something other than None; records a failure after PATIENCE seconds."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + PATIENCE
    while time.monotonic() < deadline:
        while context.iteration(False):
            pass
        found = find()
        if found is not None:
            return found
        time.sleep(0.05)
    failures.append(f"{what} within {PATIENCE} s")
    return None


def descendants(accessible):
    for child in children(accessible):
        yield child
        yield from descendants(child)


def find(accessible, role, name=None):
    return next((child for child in descendants(accessible)
                 if child.getRoleName() == role and (name is None or child.name == name)), None)


def text_of(accessible):
    text = accessible.queryText()
    return text.getText(0, text.characterCount)


def is_active(window):
    return window.getState().contains(pyatspi.STATE_ACTIVE)


class Events:
    """The events of the kinds asked for, as they come in."""

    def __init__(self, *kinds):
        self.seen = []
        self.kinds = kinds
        self.listener = self.seen.append
        pyatspi.Registry.registerEventListener(self.listener, *kinds)

    def close(self):
        pyatspi.Registry.deregisterEventListener(self.listener, *self.kinds)

    def from_source(self, name, kind):
        return [event for event in self.seen if event.type.startswith(kind) and event.source.name == name]


def keyboard_back(dialog, failures, after):
    return pump_until(f"the notes window did not get the keyboard back after {after}",
                      lambda: True if is_active(dialog) else None, failures) is not None


def popup_menu(failures, how):
    """Qt keeps popup menus out of the application's windows: a screen
    reader meets one through the focus moving to one of its entries."""
    events = Events("object:state-changed:focused")
    keys("Down")
    item = pump_until(f"{how} opened no menu whose entry took the focus",
                      lambda: next((event.source for event in events.seen if event.detail1
                                    and event.source.getRoleName() == "menu item"), None), failures)
    events.close()
    return item.parent if item is not None else None


def password_typed(dialog, failures):
    login_id = find(dialog, "text", "Login ID")
    password = find(dialog, "password text", "Password")
    events = Events("object:text-changed")
    # Qt sends events once it knows a listener is there: typing into
    # another box shows when it does.
    login_id.queryComponent().grabFocus()
    type_text("a")
    pump_until("no text event came from the Login ID box",
               lambda: events.from_source("Login ID", "object:text-changed:insert") or None, failures)
    password.queryComponent().grabFocus()
    type_text(SECRET)
    keys("BackSpace")
    login_id.queryComponent().grabFocus()
    type_text("b")
    pump_until("the Login ID box's last change was not heard",
               lambda: len(events.from_source("Login ID", "object:text-changed:insert")) > 1 or None, failures)
    events.close()

    heard = events.from_source("Password", "object:text-changed")
    told = [str(event.any_data) for event in heard]
    leaked = [text for text in told if any(char in text for char in SECRET)]
    if leaked:
        failures.append(f"the Password box told assistive tools what was typed into it: {leaked}")
    inserted = events.from_source("Password", "object:text-changed:insert")
    removed = events.from_source("Password", "object:text-changed:delete")
    if len(inserted) != len(SECRET) or len(removed) != 1:
        failures.append(f"the Password box announced {len(inserted)} characters typed and {len(removed)} "
                        f"taken out, not {len(SECRET)} and 1")
    # Qt 6.4 reads out nothing of a password box's text, later ones its
    # mask characters.
    shown = text_of(password)
    if len(set(shown + "".join(told))) != 1:
        failures.append(f"the Password box reads {shown!r} and its changes {told}, not one mask character")


def menus(dialog, failures):
    find(dialog, "text", "Login ID").queryComponent().grabFocus()
    keys("shift+F10")
    menu = popup_menu(failures, "Shift+F10 in the Login ID box")
    if menu is not None:
        names = [item.name for item in children(menu) if item.getRoleName() == "menu item"]
        if menu.name != "Edit menu" or "Copy" not in names:
            failures.append(f"the box's menu is announced as {menu.name!r} with {names}, not the 'Edit menu'")
        keys("Escape")

    find(dialog, "push button", "Login").queryComponent().grabFocus()
    keys("shift+F10")
    menu = popup_menu(failures, "Shift+F10 on the Login button")
    if menu is None:
        return
    items = {item.name: item for item in children(menu) if item.getRoleName() == "menu item"}
    if menu.name != "Window menu" or set(items) != {"Restore", "Move", "Size", "Minimize", "Maximize", "Close",
                                                   "About kivrano..."}:
        failures.append(f"the window's menu is announced as {menu.name!r} with {sorted(items)}")
    close = items.get("Close")
    key = close.queryAction().getKeyBinding(0) if close is not None else None
    if key is None or "Alt+F4" not in key:
        failures.append(f"the window menu's Close has the key {key!r}, not Alt+F4")
    keys("Escape")


def keyboard_move(dialog, failures):
    login = find(dialog, "push button", "Login")
    login.queryComponent().grabFocus()
    events = Events("object:property-change:accessible-description")
    keys("shift+F10")
    if popup_menu(failures, "Shift+F10 on the Login button") is None:
        return
    keys("m")
    pump_until("a keyboard move said nothing to a screen reader",
               lambda: events.from_source("Login", "object:property-change:accessible-description") or None,
               failures)
    if not login.description.startswith("Moving the window"):
        failures.append(f"during a move the focused button is described as {login.description!r}")
    keys("Right", "Escape")
    pump_until("the move's description stayed after the move",
               lambda: True if login.description == "" else None, failures)
    events.close()
    if not dialog.getState().contains(pyatspi.STATE_SHOWING):
        failures.append("Escape during a move closed the notes window")


def help_window(app, dialog, failures):
    keys("F1")
    viewer = pump_until("F1 opened no help window",
                        lambda: next((window for window in children(app) if window.name == "Kivrano Help"), None),
                        failures)
    if viewer is None:
        return
    if viewer.getRoleName() != "frame":
        failures.append(f"the help window is a {viewer.getRoleName()!r}, not a frame")
    page = find(viewer, "document frame")
    if page is None:
        failures.append("the help window holds no document: "
                        + ", ".join(f"{child.getRoleName()} {child.name!r}" for child in descendants(viewer)))
    elif page.name != "Kivrano Help" or "Kivrano is a small program" not in text_of(page):
        failures.append(f"the help page is named {page.name!r} and reads {text_of(page)[:60]!r}")
    for name, key in (("Back", "Alt+Left"), ("Forward", "Alt+Right")):
        button = find(viewer, "push button", name)
        if button is None:
            failures.append(f"the help window has no {name} button")
        elif key not in button.description or not button.getState().contains(pyatspi.STATE_FOCUSABLE):
            failures.append(f"the help's {name} is described as {button.description!r}, and "
                            f"{'' if button.getState().contains(pyatspi.STATE_FOCUSABLE) else 'not '}focusable")
    keys("ctrl+w")
    keyboard_back(dialog, failures, "Ctrl+W closed the help")


def check(app, dialog, failures):
    # The message box the names test left open, answered by key.
    keys("Return")
    if not keyboard_back(dialog, failures, "Return closed a message box"):
        return
    password_typed(dialog, failures)
    menus(dialog, failures)
    keyboard_move(dialog, failures)
    help_window(app, dialog, failures)
