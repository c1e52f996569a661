#pragma once
#include "platform/qt/layer_internals.h"

// What assistive tools hear of a password box.

// Qt tells assistive tools what was typed into a box, or taken out of it,
// in the characters themselves, for a password box too: any client of the
// accessibility bus would read the password as it is typed. From the first
// call on, a password box's text changes carry its mask characters, as the
// box shows them, so screen readers still hear each change.
void MaskPasswordTextEvents();
