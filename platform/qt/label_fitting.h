#pragma once
#include "platform/qt/layer_internals.h"

// Where a static text goes so that none of it is cut.

#include <QList>
#include <QRect>

#include <functional>

// The rectangle a text covers when wrapped inside the box: wider than the
// box when a word does not fit.
using TextBounds = std::function<QRect(const QRect& box)>;

// The desktop's font can be wider than the one the template was laid out
// in. A label that would be cut grows into the free room beside it, to the
// right first and then to the left, and takes more lines below when a line
// cannot hold it, rather than lose its end. A label that needs more lines
// anyway keeps its left edge, in line with the labels above it.
//
// The free room is inside the innermost of the frames (group boxes) around
// the label, or the dialog's area, sideways up to the nearest control on
// its row, down to the nearest control below, clear of each by a pixel.
// Returns the label's new rectangle.
QRect FitLabel(const QRect& label, const TextBounds& text, const QList<QRect>& frames, const QList<QRect>& controls,
               const QRect& dialogArea);
