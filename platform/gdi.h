#pragma once

#include "platform/win_types.h"

#include <memory>

class CWnd;

int GetSystemMetrics(int index);

// A device context for painting a window; valid while its paint request runs.
class CPaintDC {
public:
    explicit CPaintDC(CWnd* window);
    ~CPaintDC();
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;

    HDC GetSafeHdc() const;
    BOOL DrawIcon(int x, int y, HICON icon);

private:
    std::unique_ptr<DeviceContext> m_dc;
};
