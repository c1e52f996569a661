#pragma once

// A bare Qt text box set up as a notes box is: what a notes box must look
// and behave like.

#include <QPlainTextEdit>

#include <memory>

class NoteTextEdit;

// Shown, with the notes box's size, font, frame, scroll bars and wrapping.
std::unique_ptr<QPlainTextEdit> PlainBoxLike(const NoteTextEdit* notesBox);
