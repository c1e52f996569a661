#pragma once

#include "platform/qt/layer_internals.h"

// What assistive tools hear of a notes box's changes, for the layer's own
// sources only.

class QString;
class QWidget;

// While one lives, Qt's own text, caret and selection events for notes
// boxes are held back: they count the piece breaks of the box's document,
// and report a piece break as a line break. The box tells of its changes
// itself, in the note's own offsets, with the functions below. Made only
// while a box handles something, so that nothing else is held back.
class HeldTextEvents {
public:
    HeldTextEvents();
    ~HeldTextEvents();
    HeldTextEvents(const HeldTextEvents&) = delete;
    HeldTextEvents& operator=(const HeldTextEvents&) = delete;
};

void TellTextChanged(QWidget* box, int offset, const QString& removed, const QString& inserted);
void TellSelectionChanged(QWidget* box, int anchor, int position);
void TellCaretMoved(QWidget* box, int position);
