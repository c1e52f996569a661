/*
 * Puts a window object in front of a QWidget that it points to but does not own. Queries made
 * without a widget answer with zero, null or an empty rectangle. Children are found by object
 * name, which is the decimal id, and wrapped on first request; a dialog's own control objects can
 * be attached to the same children. The widget pointer is not cleared when the widget dies, so
 * Detach has to be called by then, and it releases the children's objects too.
 */
#include "platform/wnd.h"

#include "platform/qt/keyboard_move.h"
#include "platform/qt/qt_bridge.h"
#include "platform/qt/show_message_box.h"
#include "platform/rect.h"

#include <QWidget>

CWnd::CWnd() = default;
CWnd::~CWnd() = default;

void CWnd::Attach(QWidget* widget)
{
    m_widget = widget;
}

void CWnd::Detach()
{
    ReleaseDlgItems();
    m_widget = nullptr;
}

void CWnd::ReleaseDlgItems()
{
    // Attached controls belong to someone else, so they are only cut loose; with their widget
    // pointer null again, AttachDlgItem can bind them anew.
    for (CWnd* control : m_attachedControls)
        control->Detach();
    m_attachedControls.clear();
    m_dlgItems.clear();
}

void CWnd::AttachDlgItem(int id, CWnd& control)
{
    // A control that already has a widget is left alone, so a repeated call does not list it
    // twice.
    if (control.GetWidget())
        return;
    if (CWnd* item = GetDlgItem(id)) {
        control.Attach(item->GetWidget());
        m_attachedControls.push_back(&control);
    }
}

BOOL CWnd::EnableWindow(BOOL enable)
{
    if (!m_widget)
        return FALSE;
    // Read before the change, because the answer is the former state.
    const BOOL wasDisabled = !m_widget->isEnabled();
    m_widget->setEnabled(enable != FALSE);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const
{
    return m_widget && m_widget->isEnabled();
}

void CWnd::SetFocus()
{
    if (m_widget)
        m_widget->setFocus(Qt::OtherFocusReason);
}

CWnd* CWnd::GetDlgItem(int id) const
{
    if (!m_widget)
        return nullptr;
    auto found = m_dlgItems.find(id);
    if (found != m_dlgItems.end())
        return found->second.get();
    auto* child = m_widget->findChild<QWidget*>(QString::number(id), Qt::FindDirectChildrenOnly);
    if (!child)
        return nullptr;
    auto item = std::make_unique<CWnd>();
    item->Attach(child);
    // The wrapper is kept, so asking again for an id gives the same pointer, valid until
    // ReleaseDlgItems.
    return m_dlgItems.emplace(id, std::move(item)).first->second.get();
}

int CWnd::MessageBox(const char* text, const char* caption, UINT type)
{
    return ShowMessageBox(m_widget, text ? text : "", caption ? caption : "Error", type);
}

HICON CWnd::SetIcon(HICON icon, BOOL bigIcon)
{
    // The window manager picks the size it needs from one icon set, so the
    // large and the small icon are the same images here.
    (void)bigIcon;
    if (m_widget && icon)
        m_widget->setWindowIcon(icon->icon);
    return icon;
}

BOOL CWnd::IsIconic() const
{
    return m_widget && m_widget->isMinimized();
}

void CWnd::GetClientRect(CRect* rect) const
{
    *rect = CRect{};
    if (m_widget)
        *rect = CRect{0, 0, m_widget->width(), m_widget->height()};
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_ICONERASEBKGND && m_widget) {
        if (auto* dc = reinterpret_cast<HDC>(wParam))
            dc->painter.fillRect(m_widget->rect(), m_widget->palette().window());
        return 1;
    }
    return 0;
}

void CWnd::SetSystemMenu(const CMenu& standard)
{
    // Two copies: callers edit the second through GetSystemMenu, and the first stays untouched for
    // the revert.
    m_standardSystemMenu = standard;
    m_systemMenu = std::make_unique<CMenu>(standard);
}

CMenu* CWnd::GetSystemMenu(BOOL revert)
{
    if (!m_systemMenu)
        return nullptr;
    if (revert) {
        *m_systemMenu = m_standardSystemMenu;
        return nullptr;
    }
    return m_systemMenu.get();
}

void CWnd::OnCommand(UINT id, UINT code)
{
    OnCmdMsg(id, code);
}

void CWnd::OnSysCommand(UINT id, LPARAM)
{
    if (!m_widget)
        return;
    // Drops the four low bits, so 0xF012 still counts as SC_MOVE, 0xF010.
    switch (id & 0xFFF0) {
    case SC_CLOSE:
        OnCommand(IDCANCEL, CN_COMMAND);
        break;
    case SC_MINIMIZE:
        m_widget->showMinimized();
        break;
    case SC_RESTORE:
        m_widget->showNormal();
        break;
    case SC_MOVE:
        StartKeyboardMove(*m_widget->window());
        break;
    default:
        // Sizing and maximising do not apply to a fixed frame.
        break;
    }
}

void CWnd::OnPaint()
{
    // Qt paints the background and the controls itself.
}

HICON CWnd::OnQueryDragIcon()
{
    return nullptr;
}
