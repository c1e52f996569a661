#pragma once

#include "platform/wnd.h"

#include <functional>

// Captions of a database failure.
inline constexpr const char* kConnectErrorCaption = "Unable to connect to MySQL Server";
inline constexpr const char* kDuplicateCheckErrorCaption = "Query Error!";
inline constexpr const char* kWriteErrorCaption = "Save/Update Query Error!";

// Runs one database step and turns every exception of the database library
// into a message box owned by the dialog: the library's message under the
// given caption, or the conversion message. The step owns its connection,
// so the connection is closed before the box is shown. True when the step
// ended without an exception.
bool RunGuardedBlock(CWnd& owner, const char* databaseErrorCaption, const std::function<void()>& step);
