#pragma once
#include "platform/qt/layer_internals.h"

// Turns a dialog template into widgets.

class CWnd;
class QWidget;
struct DialogTemplate;

// Creates the controls on the window in template order, which is also the
// tab order, and routes their clicks and double-clicks to the owner's
// commands.
void BuildDialogControls(QWidget& window, CWnd& owner, const DialogTemplate& dialogTemplate);
