#pragma once

#include "platform/qt/layer_internals.h"

// The system menu's Move.

class QWidget;

// Whether the program can place its windows: not on Wayland, where only
// the compositor does.
bool CanPlaceWindows();

// Moves a top-level window by keyboard, the way a window's Move command
// does: each arrow moves it a step (Ctrl: a pixel), kept on the screen;
// Return or a click ends the move, Escape puts the window back. Until then
// no key reaches the program, so Escape cannot close a dialog.
void StartKeyboardMove(QWidget& window);
