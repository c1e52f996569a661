#pragma once

#include "platform/qt/layer_internals.h"

// What assistive tools are told, as the layer rewrites it: every update
// Qt sends passes one handler, which lets each rewrite look at it in turn
// before Qt's own bridge gets it.

class QAccessibleEvent;

// Sees an update first. Returns true when it took the update over (held it
// back, or passed on one of its own through PassToBridge), false to leave it
// to the next rewrite and then the bridge.
using AccessibleUpdateRewrite = bool (*)(QAccessibleEvent* event);

// Adds the rewrite, once however often it is asked.
void AddAccessibleUpdateRewrite(AccessibleUpdateRewrite rewrite);

// Hands an update to what would have had it without the layer's handler,
// past every rewrite.
void PassToBridge(QAccessibleEvent* event);
