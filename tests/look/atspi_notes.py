"""What a screen reader learns of long notes in the Notes box over AT-SPI.
For each note: its text and length are the note's, with no line break the
note does not have; Ctrl+End puts the caret at the note's length; a
selection made with Shift+Ctrl+Right across where the box cut the line into
pieces reports the note's offsets; a character typed at the end shows, is
told in the note's offsets, and is saved with the rest.

Offsets are in UTF-16 units, as Qt's AT-SPI bridge counts them for every box.
Run with Debian's python3, which has pyatspi:

    atspi_notes.py SOCKET SOURCE_DIR ARTEFACT_DIR"""
import os
import pwd
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

from atspi_common import PATIENCE, application, children, named, notes_dialog, wait_for

SOCKET, SOURCE_DIR, ARTEFACTS = sys.argv[1:4]
LOGIN = "kivrano_atspi"
PASSWORD = "atspi pass"
ADMIN = ["mariadb", "--no-defaults", f"--socket={SOCKET}", f"--user={pwd.getpwuid(os.getuid()).pw_name}",
         "--default-character-set=utf8mb4", "--batch", "--skip-column-names", "MyData"]
# Qt's word separators: a word move stops at the edges of a run of them.
SEPARATORS = set(".,?!@#$:;-<>[](){}=/+%&^*'\"`~|")
WORDS = "lorem ipsum it's a C:\\path dolor sit amet, "
MIXED = "naïve 日本語の文章עברית العربية русский 😀👨‍👩‍👧 e\u0301 "


def filled(unit, length):
    return (unit * (length // len(unit) + 1))[:length]


def mixed_lines():
    # Short and long lines; the long ones are cut into pieces.
    return "\n".join(filled(MIXED[i % 7:] + MIXED, (40, 300, 12_000)[i % 3]) for i in range(60))


# Subject, note, and where a Shift+Ctrl+Right run starts and how far it goes
# at least: past the first cut, which falls between 2,048 and about 4,100
# characters into a long line.
NOTES = [
    ("5000 characters of words", filled(WORDS, 5000), 1500, 3000),
    ("a megabyte of words", filled(WORDS, 1_000_000), 1500, 3000),
    ("a megabyte, no break", filled("0123456789abcdef", 1_000_000), 0, 1),
    ("lines of every script", mixed_lines(), None, 3000),
]


def units(text):
    return len(text.encode("utf-16-le")) // 2


def stored_form(text):
    return text.replace("'", "^").replace("\\", "`")


def sql(statement):
    subprocess.run(ADMIN, input=statement.encode(), check=True, stdout=subprocess.PIPE)


def query(statement):
    return subprocess.run(ADMIN, input=statement.encode(), check=True, stdout=subprocess.PIPE).stdout.decode()


def set_up_table():
    sql("DROP TABLE IF EXISTS kivrano_info")
    with open(os.path.join(SOURCE_DIR, "db/schema.sql"), "rb") as schema:
        subprocess.run(ADMIN[:-1], stdin=schema, check=True)
    sql(f"DROP USER IF EXISTS '{LOGIN}'@'localhost'")
    subprocess.run([os.path.join(SOURCE_DIR, "db/grant_login.sh"), LOGIN, PASSWORD, "--", *ADMIN[1:5]],
                   check=True, stdout=subprocess.DEVNULL)
    for subject, note, _, _ in NOTES:
        sql("INSERT INTO kivrano_info (DateTaken, Subject, Keywords, Notes, Remarks) "
            f"VALUES ('2026-12-22', '{subject}', 'k', '{stored_form(note)}', 'r')")


def pump():
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def settled(what, condition, patience=PATIENCE):
    def check():
        pump()
        try:
            return condition()
        except GLib.GError:
            # An object went away while being asked, as a closing window's does.
            return None
    return wait_for(what, check, patience)


def centre(accessible):
    x, y, width, height = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return str(x + width // 2), str(y + height // 2)


def click(accessible):
    subprocess.run(["xdotool", "mousemove", "--sync", *centre(accessible), "click", "1"], check=True)


def press(*keys, repeat=1):
    subprocess.run(["xdotool", "key", "--repeat", str(repeat), "--delay", "3", *keys], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "20", text], check=True)


def next_word(text, position):
    """Where Qt's Ctrl+Right lands from position in text, of UTF-16 units
    as the bridge counts; these notes hold no space but U+0020."""
    end = text.find("\n", position)
    end = len(text) if end < 0 else end
    if position == end:
        return min(end + 1, len(text))
    if text[position] in SEPARATORS:
        while position < end and text[position] in SEPARATORS:
            position += 1
    else:
        while position < end and text[position] != " " and text[position] not in SEPARATORS:
            position += 1
    while position < end and text[position] == " ":
        position += 1
    return position


def check_note(dialog, subject, note, start, reach, events):
    failures = []
    notes = named(dialog, "text")["Notes"]
    text = notes.queryText()
    length = units(note)
    subjects = named(dialog, "list")["List of Subjects"]
    entry = settled(f"the list entry {subject!r}", lambda: named(subjects, "list item").get(subject))
    # Qt reports a list entry's height and place down the list, but not
    # across it: the list's own is taken.
    x, _ = centre(subjects)
    _, y = centre(entry)
    subprocess.run(["xdotool", "mousemove", "--sync", x, y, "click", "--repeat", "2", "--delay", "80", "1"],
                   check=True)
    settled(f"the note {subject!r} in the Notes box", lambda: text.characterCount == length, 60)
    if text.getText(0, -1) != note:
        shown = text.getText(0, -1)
        first = next((i for i, (a, b) in enumerate(zip(shown, note)) if a != b), min(len(shown), len(note)))
        failures.append(f"the text differs from the note at {first}: {shown[first:first + 20]!r}")

    click(notes)
    press("ctrl+End")
    settled("the caret at the note's end", lambda: text.caretOffset == length)

    # The note in UTF-16 units, as the bridge counts offsets.
    note16 = "".join(chr(unit) for unit in memoryview(note.encode("utf-16-le")).cast("H"))
    if start is None:
        # Into the first long line.
        lines = note16.split("\n")
        long_line = next(i for i, line in enumerate(lines) if len(line) > 5000)
        start = sum(len(line) + 1 for line in lines[:long_line]) + 1500
    end, presses = start, 0
    while end < start + reach:
        end, presses = next_word(note16, end), presses + 1
    text.setCaretOffset(start)
    settled("the caret where the selection starts", lambda: text.caretOffset == start)
    events.clear()
    press("shift+ctrl+Right", repeat=presses)
    settled(f"a selection of {presses} words", lambda: text.getNSelections() == 1 and text.getSelection(0) == (start, end), 60)
    moved = [detail for kind, detail, _, _ in events if kind == "object:text-caret-moved"]
    if not moved or moved[-1] != end or any(not start <= offset <= end for offset in moved):
        failures.append(f"the caret was told at {moved[:3]}...{moved[-3:]}, not within {start}..{end}")

    click(notes)
    press("ctrl+End")
    settled("the caret at the note's end", lambda: text.caretOffset == length)
    events.clear()
    type_text("Z")
    settled("the typed character", lambda: text.characterCount == length + 1 and text.getText(length, -1) == "Z")
    subprocess.run(["import", "-window", "root", os.path.join(ARTEFACTS, f"atspi-notes-{subject}.png")])
    settled("the events of the typed character", lambda: any(e[0] == "object:text-caret-moved" for e in events))
    inserted = [(detail, data) for kind, detail, _, data in events if kind == "object:text-changed:insert"]
    removed = [(detail, data) for kind, detail, _, data in events if kind == "object:text-changed:delete"]
    moved = [detail for kind, detail, _, _ in events if kind == "object:text-caret-moved"]
    if inserted != [(length, "Z")] or removed or moved[-1:] != [length + 1]:
        failures.append(f"typing at the end was told as insertions {inserted}, removals {removed}, caret {moved}")

    named(dialog, "push button")["Save"].queryAction().doAction(0)
    app = wait_for("kivrano", application)
    alert = settled("the message box", lambda: next(
        (window for window in children(app) if window.getRoleName() == "alert"), None))
    if alert.name != "Query Success!" or "Record Updated!" not in named(alert, "label"):
        failures.append(f"the save said {alert.name!r}: {list(named(alert, 'label'))}")
    button_box = next(child for child in children(alert) if named(child, "push button"))
    named(button_box, "push button")["OK"].queryAction().doAction(0)
    settled("the message box to close", lambda: all(
        window.getRoleName() != "alert" for window in children(app)))
    saved = query(f"SELECT HEX(Notes) FROM kivrano_info WHERE Subject = '{subject}'").strip()
    if saved != stored_form(note + "Z").encode().hex().upper():
        failures.append("the saved note is not the note with the typed character at its end")
    return failures


def main():
    os.makedirs(ARTEFACTS, exist_ok=True)
    set_up_table()
    app = wait_for("kivrano's accessible tree", application)
    dialog = notes_dialog(app)
    boxes = {**named(dialog, "text"), **named(dialog, "password text")}
    click(boxes["Login ID"])
    type_text(LOGIN)
    click(boxes["Password"])
    type_text(PASSWORD)
    named(dialog, "push button")["Login"].queryAction().doAction(0)
    subjects = named(dialog, "list")["List of Subjects"]
    settled("the listed notes", lambda: len(named(subjects, "list item")) == len(NOTES))

    events = []

    def record(event):
        if event.source.name == "Notes":
            events.append((event.type, event.detail1, event.detail2, event.any_data))

    pyatspi.Registry.registerEventListener(record, "object:text-changed", "object:text-caret-moved")
    failures = []
    for subject, note, start, reach in NOTES:
        failures += [f"{subject}: {failure}" for failure in check_note(dialog, subject, note, start, reach, events)]
    if failures:
        sys.exit("atspi: " + "; ".join(failures))
    print(f"atspi: {len(NOTES)} notes read, selected, typed into and saved as the notes they are")


main()
