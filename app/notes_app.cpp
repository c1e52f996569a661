/*
 * The one global application object runs the notes dialog modally inside InitInstance, and its
 * message map sends ID_HELP to OnHelp.
 */
#include "app/notes_app.h"

#include "dialog/notes_dlg.h"
#include "dialog/resource_table.h"
#include "platform/html_help.h"

CNotesApp theApp;

const MessageMapEntry<CNotesApp> CNotesApp::messageMap[] = {
    {CN_COMMAND, ID_HELP, &CNotesApp::OnHelp},
};

CNotesApp::CNotesApp() : CWinApp(kKivranoResources) {}

CNotesApp::~CNotesApp() = default;

BOOL CNotesApp::OnCmdMsg(UINT id, UINT code)
{
    return DispatchMessageMap<CNotesApp>(*this, messageMap, id, code);
}

BOOL CNotesApp::InitInstance()
{
    Enable3dControlsStatic();

    CNotesDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    // dlg is a local, so the pointer is cleared before it goes.
    m_pMainWnd = nullptr;

    return FALSE;
}

void CNotesApp::OnHelp()
{
    HtmlHelp(nullptr, "kivrano.chm", HH_DISPLAY_TOPIC, 0);
}
