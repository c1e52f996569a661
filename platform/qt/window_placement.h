#pragma once

#include "platform/qt/layer_internals.h"

// Where the program's windows open and how far they may go.

#include <QMargins>
#include <QRect>

class QWidget;

// The frame a window manager put around the window's inside; none before
// the window is framed, and none without a window manager.
QMargins FrameMargins(const QWidget& window);

// The rectangle moved as little as it takes to lie inside area; one larger
// than area keeps its top left corner inside.
QRect KeptInside(QRect rect, const QRect& area);

// Where a window with an inside of this size opens: centred over its
// owner, or on the screen without one, and whole on that screen however far
// off it the owner is. The inside is placed, not the frame: a new window's
// frame is not known before it shows, and under a window manager the frame
// would land where the inside was meant to be; the owner's frame stands
// for the window's own.
QRect CentredOver(const QSize& inside, const QWidget* owner);

// Once a window manager has framed the window, moves it back whole onto
// its screen if the frame it was placed by (its owner's) was a guess that
// fell short. Call after placing it, before it shows.
void SettleWhenFramed(QWidget& window);

// A frame of this size inside area, covering as little of owner as area
// allows: beside it where there is room, over it only as far as it must.
QRect BesideOrOver(const QSize& size, const QRect& owner, const QRect& area);
