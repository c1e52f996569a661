#pragma once

// Turns a dialog template into widgets, for the layer's own sources only.

class CDialog;
class CMenu;
class DialogWindow;
struct DialogTemplate;

// Creates the controls in template order, which is also the tab order, and
// routes their clicks and double-clicks to the owner's commands.
void BuildDialogControls(DialogWindow& window, CDialog& owner, const DialogTemplate& dialogTemplate);

// The standard system menu entries for a window of this style.
CMenu StandardSystemMenu(unsigned style);
