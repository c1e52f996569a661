/*
 * Answers icon size metrics and paints icons through a device context that CPaintDC makes for the
 * window's widget and owns until its own destruction.
 */
#include "platform/gdi.h"

#include "platform/qt/qt_bridge.h"
#include "platform/wnd.h"

#include <QWidget>

int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXICON:
    case SM_CYICON:
        return 32;
    default:
        return 0;
    }
}

CPaintDC::CPaintDC(CWnd* window) : m_dc(std::make_unique<DeviceContext>(window->GetWidget())) {}

CPaintDC::~CPaintDC() = default;

HDC CPaintDC::GetSafeHdc() const
{
    return m_dc.get();
}

BOOL CPaintDC::DrawIcon(int x, int y, HICON icon)
{
    // A null icon draws nothing and is reported as FALSE.
    if (!icon)
        return FALSE;
    const int size = GetSystemMetrics(SM_CXICON);
    icon->icon.paint(&m_dc->painter, x, y, size, size);
    return TRUE;
}
