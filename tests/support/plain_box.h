#pragma once

// A bare Qt text box set up as a notes box is: what a notes box must look
// and behave like; and where a notes box cut its line, to compare them at.

#include <QPlainTextEdit>

#include <memory>

class NoteTextEdit;

// Shown, with the notes box's size, font, frame, scroll bars and wrapping.
std::unique_ptr<QPlainTextEdit> PlainBoxLike(const NoteTextEdit* notesBox);

// The shown offset of the notes box's first cut, once the rows around it
// have settled in view.
int SettledCut(NoteTextEdit* notes);
