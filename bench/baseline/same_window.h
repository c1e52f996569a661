#pragma once

// Whether the plain window is the program's window, control for control:
// the floor it sets is only fair while it is.

#include <string>

class QWidget;

// What tells the two windows apart: the window's size, font, flags or
// title, or a control's kind, place, size, text, state, focus policy or
// style, in the same order. Empty when nothing does.
std::string WindowDifference(const QWidget* program, const QWidget* plain);
