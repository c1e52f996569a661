#pragma once
#include "platform/qt/layer_internals.h"

// Where a long line of a multi-line box is cut into the pieces the box
// lays out one by one.

#include <QList>
#include <QStringView>

// Qt lays a line out whole on every change, and a line with no break
// opportunity in quadratic time: pieces keep both small.
inline constexpr qsizetype kLinePieceLength = 4096;

// The offsets at which line is cut, ascending: each piece is at most
// kLinePieceLength long and ends at its last line break opportunity past
// half that length, or else at a character boundary. Empty for a short line.
QList<qsizetype> LinePieceCuts(QStringView line);
