/*
 * Holds a menu as a list of entries read by zero-based position, and builds a window's standard
 * system menu from its style bits. Entries keep the order in which they were appended.
 */
#include "platform/menu.h"

#include "platform/qt/keyboard_move.h"
#include "platform/resources.h"

BOOL CMenu::AppendMenu(UINT flags, UINT id, const char* text)
{
    // A separator takes up a position like any entry, but its id becomes 0 and its text empty
    // whatever was passed.
    if (flags & MF_SEPARATOR)
        m_items.push_back({flags, 0, CString()});
    else
        m_items.push_back({flags, id, CString(text)});
    return TRUE;
}

UINT CMenu::GetMenuItemID(int position) const
{
    // A bad position gives the largest UINT, which differs from a separator's id of 0.
    if (position < 0 || position >= GetMenuItemCount())
        return static_cast<UINT>(-1);
    return m_items[position].id;
}

CString CMenu::GetMenuString(int position) const
{
    if (position < 0 || position >= GetMenuItemCount())
        return {};
    return m_items[position].text;
}

UINT CMenu::GetMenuState(int position) const
{
    if (position < 0 || position >= GetMenuItemCount())
        return static_cast<UINT>(-1);
    return m_items[position].flags;
}

CMenu StandardSystemMenu(unsigned style)
{
    // With a minimise box the menu has seven entries, counting the separator; without one it has
    // three: Move, the separator and Close.
    const bool minimizable = style & WS_MINIMIZEBOX;
    CMenu menu;
    if (minimizable)
        menu.AppendMenu(MF_STRING | MF_GRAYED, SC_RESTORE, "&Restore");
    // Where only the compositor places windows, the program cannot move one.
    menu.AppendMenu(MF_STRING | (CanPlaceWindows() ? 0 : MF_GRAYED), SC_MOVE, "&Move");
    if (minimizable) {
        // The frame is fixed and there is no maximise box.
        menu.AppendMenu(MF_STRING | MF_GRAYED, SC_SIZE, "&Size");
        menu.AppendMenu(MF_STRING, SC_MINIMIZE, "Mi&nimize");
        menu.AppendMenu(MF_STRING | MF_GRAYED, SC_MAXIMIZE, "Ma&ximize");
    }
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    return menu;
}
