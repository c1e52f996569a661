#pragma once

#include "platform/cmd_target.h"
#include "platform/cstring.h"
#include "platform/menu.h"

#include <map>
#include <memory>
#include <vector>

class QWidget;
struct CRect;

// A window or control, standing for one widget. Control objects that a
// dialog hands out by id are owned by the dialog's window object.
class CWnd : public CCmdTarget {
public:
    CWnd();
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // Enables or disables input; returns TRUE if the window was disabled before.
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    void SetFocus();
    CWnd* GetDlgItem(int id) const;

    // A modal box owned by this window with one OK button; returns IDOK.
    int MessageBox(const char* text, const char* caption = nullptr, UINT type = MB_OK);

    HICON SetIcon(HICON icon, BOOL bigIcon);
    BOOL IsIconic() const;
    void GetClientRect(CRect* rect) const;
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // The window's own system menu, or null when it has none. With TRUE the
    // menu goes back to its standard entries and null is returned.
    CMenu* GetSystemMenu(BOOL revert);

    // Attaches a control object to this dialog's control with the id, once;
    // it is detached again when the window goes.
    void AttachDlgItem(int id, CWnd& control);

    QWidget* GetWidget() const { return m_widget; }
    void Attach(QWidget* widget);
    void Detach();

    // Commands from controls, menus and keys: this window's message map.
    virtual void OnCommand(UINT id, UINT code);
    // The default handling moves, minimises, restores and closes the window.
    virtual void OnSysCommand(UINT id, LPARAM param);
    virtual void OnPaint();
    virtual HICON OnQueryDragIcon();

protected:
    // Gives the window a system menu with these standard entries.
    void SetSystemMenu(const CMenu& standard);
    // Detaches every control object handed out or attached by id.
    void ReleaseDlgItems();

private:
    QWidget* m_widget = nullptr;
    std::unique_ptr<CMenu> m_systemMenu;
    CMenu m_standardSystemMenu;
    mutable std::map<int, std::unique_ptr<CWnd>> m_dlgItems;
    std::vector<CWnd*> m_attachedControls;
};
