#pragma once
#include "platform/qt/layer_internals.h"

// The real message box, for CWnd::MessageBox while no hook is set.

#include "platform/win_types.h"

#include <string>

class QWidget;

// Shows a modal box owned by the given window, with one OK button.
int ShowMessageBox(QWidget* owner, const std::string& text, const std::string& caption, UINT type);
