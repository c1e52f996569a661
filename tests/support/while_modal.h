#pragma once

#include <functional>

class QWidget;

// Runs open, a step that shows a modal window, and hands the window to
// answer once it is up. Whether answer's checks pass or fail, the window is
// closed before this returns, so a failed check ends the test at once
// instead of leaving a box waiting for a click. False when no modal window
// came.
bool WhileModal(const std::function<void()>& open, const std::function<void(QWidget*)>& answer);
