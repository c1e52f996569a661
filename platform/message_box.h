#pragma once

#include "platform/win_types.h"

#include <functional>
#include <string>

struct MessageBoxRequest {
    std::string text;
    std::string caption;
    UINT type;
};

// While a hook is set, every message box is handed to it instead of being
// shown, and its answer is the box's result. Tests record boxes this way.
using MessageBoxHook = std::function<int(const MessageBoxRequest&)>;
void SetMessageBoxHook(MessageBoxHook hook);
