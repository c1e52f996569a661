/*
 * Declares the application object, whose OnCmdMsg override looks commands up in its own static
 * message map.
 */
#pragma once

#include "platform/cmd_target.h"
#include "platform/win_app.h"

class CNotesApp : public CWinApp {
public:
    CNotesApp();
    ~CNotesApp() override;

    BOOL OnCmdMsg(UINT id, UINT code) override;
    BOOL InitInstance() override;

    void OnHelp();

private:
    static const MessageMapEntry<CNotesApp> messageMap[];
};

extern CNotesApp theApp;
