#pragma once

#include "platform/cstring.h"

#include <vector>

// A window menu as a list of entries; the layer pops it up as a real menu.
class CMenu {
public:
    struct Item {
        UINT flags;
        UINT id;
        CString text;
    };

    BOOL AppendMenu(UINT flags, UINT id = 0, const char* text = nullptr);
    int GetMenuItemCount() const { return static_cast<int>(m_items.size()); }
    UINT GetMenuItemID(int position) const;
    CString GetMenuString(int position) const;
    UINT GetMenuState(int position) const;
    const std::vector<Item>& Items() const { return m_items; }

private:
    std::vector<Item> m_items;
};

// The standard system menu of a window of this style.
CMenu StandardSystemMenu(unsigned style);
