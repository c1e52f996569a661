#pragma once

#include "platform/qt/layer_internals.h"

// Cursor moves within one line of a notes box, for the layer's own sources
// only.

#include <QStringView>
#include <QTextCursor>

// Where Qt's cursor lands when it makes this move at position in line, a
// line in the given direction: run on a window of the line in a document of
// its own, since the box keeps a long line as blocks of pieces and a word
// runs on across them. Moves by character and word only; the result stays
// within the line.
int MoveInLine(QStringView line, int position, QTextCursor::MoveOperation operation,
               Qt::LayoutDirection direction);
