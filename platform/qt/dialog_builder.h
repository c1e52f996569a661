#pragma once

// Turns a dialog template into widgets, for the layer's own sources only.

class CWnd;
class QWidget;
struct DialogTemplate;

// Creates the controls on the window in template order, which is also the
// tab order, and routes their clicks and double-clicks to the owner's
// commands.
void BuildDialogControls(QWidget& window, CWnd& owner, const DialogTemplate& dialogTemplate);
