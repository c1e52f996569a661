#include "platform/menu.h"

BOOL CMenu::AppendMenu(UINT flags, UINT id, const char* text)
{
    if (flags & MF_SEPARATOR)
        m_items.push_back({flags, 0, CString()});
    else
        m_items.push_back({flags, id, CString(text)});
    return TRUE;
}

UINT CMenu::GetMenuItemID(int position) const
{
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
