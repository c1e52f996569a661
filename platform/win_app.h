#pragma once

#include "platform/cmd_target.h"
#include "platform/resources.h"

class CWnd;

// The application object. Exactly one exists; it owns no Qt object, since
// it is built before main creates the QApplication.
class CWinApp : public CCmdTarget {
public:
    explicit CWinApp(const ResourceTable& resources);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // Start-up; FALSE ends the program without a message loop of its own.
    virtual BOOL InitInstance();

    HICON LoadIcon(UINT id) const;
    const ResourceTable& Resources() const { return m_resources; }

    // Application-wide commands, such as F1's help, go to this window.
    CWnd* m_pMainWnd = nullptr;

private:
    const ResourceTable& m_resources;
};

CWinApp* AfxGetApp();

// Creates the QApplication and runs the application object's start-up.
int AfxWinMain(int argc, char** argv);

// Dialog controls on Linux always have the desktop's look.
BOOL Enable3dControlsStatic();
