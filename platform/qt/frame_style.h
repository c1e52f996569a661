#pragma once
#include "platform/qt/layer_internals.h"

// Frames that survive fractional scaling.

class QStyle;

// The application's style, except that box and group frames are filled
// rectangles in the palette's colours. A one-pixel pen line at 125 % or
// 150 % lands between device pixels and is dropped by the child's clip or
// covered by its viewport; a filled band one pixel wide always keeps at
// least one device pixel.
QStyle* CrispFrameStyle();
