#pragma once

#include "platform/wnd.h"

#include <mysql++/exceptions.h>

#include <functional>
#include <optional>

// Captions of a database failure.
inline constexpr const char* kConnectErrorCaption = "Unable to connect to MySQL Server";
inline constexpr const char* kDuplicateCheckErrorCaption = "Query Error!";
inline constexpr const char* kWriteErrorCaption = "Save/Update Query Error!";

// A refusal by the server that a command tells in words of its own.
struct OwnWords {
    const char* text;
    const char* caption;
};
using OwnWordsFor = std::function<std::optional<OwnWords>(const mysqlpp::BadQuery&)>;

// Runs one database step and turns every exception of the database library
// into a message box owned by the dialog: the library's message under the
// given caption (or the command's own words for a refusal it knows), or the
// conversion message. The step owns its connection, so the connection is
// closed before the box is shown. True when the step ended without an
// exception.
bool RunGuardedBlock(CWnd& owner, const char* databaseErrorCaption, const std::function<void()>& step,
                     const OwnWordsFor& ownWords = nullptr);
