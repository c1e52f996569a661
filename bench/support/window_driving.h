#pragma once

// What the drivers of the program's window and of the plain Qt window do
// the same way: settle the window before a click, double-click an entry,
// and check the message boxes a step showed.

#include <QPoint>

#include <string>
#include <vector>

class QWidget;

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
