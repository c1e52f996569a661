#pragma once

#include "platform/win_types.h"

#include <span>

// Notification codes that travel with a command id.
inline constexpr UINT CN_COMMAND = 0; // a menu or accelerator command
inline constexpr UINT BN_CLICKED = 0; // a push button was clicked
inline constexpr UINT LBN_DBLCLK = 2; // a list box was double-clicked

// One row of a class's message map: the notification, the control or command
// id, and the member that handles it.
template <class T>
struct MessageMapEntry {
    UINT code;
    UINT id;
    void (T::*handler)();
};

// Runs the handler that the map names for (id, code); false when none does.
template <class T>
bool DispatchMessageMap(T& target, std::span<const MessageMapEntry<T>> map, UINT id, UINT code)
{
    for (const auto& entry : map) {
        if (entry.id == id && entry.code == code) {
            (target.*entry.handler)();
            return true;
        }
    }
    return false;
}

// Anything that takes commands through a message map.
class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;

    // Handles the command if this object's map has an entry for it.
    virtual BOOL OnCmdMsg(UINT id, UINT code);
};
