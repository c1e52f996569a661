#pragma once

// What the drivers of the program's window and of the plain Qt window do
// the same way: start a command one of two ways, settle the window before
// a click, double-click an entry, and check the message boxes a step
// showed.

#include <QPoint>

#include <string>
#include <vector>

class QWidget;

// How a command is started: by the mouse, as a user would, which includes
// what Qt does for the click itself (repainting the pressed button and the
// widgets losing focus to it); or by calling the handler alone, without a
// settled window: the program's through the dialog's command dispatch, the
// plain window's slot through its button's or list's signal.
enum class Trigger { Mouse, Handler };

// Leaves nothing queued and nothing unpainted, with the window active, as
// a user's window is when clicked.
void SettleWindow(QWidget* window);

// What a double-click delivers: press, release, press, double-click,
// release.
void DoubleClick(QWidget* viewport, QPoint where);

// Ends the run unless the boxes shown ("caption: text") end with these
// texts, one for one.
void ExpectTexts(const std::vector<std::string>& shown, const std::vector<std::string>& texts,
                 const std::string& what);
