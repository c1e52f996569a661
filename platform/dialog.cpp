/*
 * Takes a dialog from its template to its end code. DoModal and Create both go through
 * CreateWindowFromTemplate, which builds the window and its controls and then calls OnInitDialog,
 * where UpdateData fills the controls from the members. Button clicks come back through OnCommand.
 * OnOK and OnCancel record their code with EndDialog, and DoModal returns it once the window is
 * destroyed. m_window is null while no window exists.
 */
#include "platform/dialog.h"

#include "platform/data_exchange.h"
#include "platform/menu.h"
#include "platform/qt/dialog_builder.h"
#include "platform/qt/dialog_window.h"
#include "platform/qt/help_key_filter.h"
#include "platform/qt/window_placement.h"
#include "platform/resources.h"
#include "platform/win_app.h"

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_parent(parent) {}

CDialog::~CDialog()
{
    DestroyWindow();
}

BOOL CDialog::CreateWindowFromTemplate()
{
    const DialogTemplate* dialogTemplate = FindDialogTemplate(m_templateId);
    // A dialog whose window is already up is refused as well, and DoModal then returns -1.
    if (!dialogTemplate || m_window)
        return FALSE;
    InstallHelpKeyFilter();

    // Without a parent of its own, a dialog is owned by the main window.
    CWnd* owner = m_parent;
    if (!owner && AfxGetApp() && AfxGetApp()->m_pMainWnd != this)
        owner = AfxGetApp()->m_pMainWnd;
    QWidget* ownerWidget = owner ? owner->GetWidget() : nullptr;

    m_window = new DialogWindow(*this, *dialogTemplate, ownerWidget);
    Attach(m_window);
    BuildDialogControls(*m_window, *this, *dialogTemplate);
    if (dialogTemplate->style & WS_SYSMENU)
        SetSystemMenu(StandardSystemMenu(dialogTemplate->style));

    // A template placed at 0,0 is centred over its owner, or on the screen.
    m_window->setGeometry(CentredOver(m_window->size(), ownerWidget));
    SettleWhenFramed(*m_window);

    // Cleared before OnInitDialog, which may itself call EndDialog; that code must survive until
    // DoModal reads it.
    m_endCode = 0;
    // TRUE asks for focus on the first enabled tab stop; an override that sets the focus itself
    // returns FALSE to keep it.
    if (OnInitDialog()) {
        for (const ControlTemplate& control : dialogTemplate->controls) {
            CWnd* item = control.style & WS_TABSTOP ? GetDlgItem(control.id) : nullptr;
            if (item && item->IsWindowEnabled()) {
                item->SetFocus();
                break;
            }
        }
    }
    return TRUE;
}

int CDialog::DoModal()
{
    if (!CreateWindowFromTemplate())
        return -1;
    // A nonzero code means OnInitDialog has already ended the dialog, so the modal loop is
    // skipped.
    if (m_endCode == 0)
        m_window->exec();
    const int result = m_endCode;
    // Read now, since DestroyWindow deletes m_window.
    QWidget* owner = m_window->parentWidget();
    DestroyWindow();
    // The owner takes the keyboard back, as it would on a desktop whose
    // window manager does not hand it back by itself.
    if (owner)
        owner->activateWindow();
    return result;
}

BOOL CDialog::Create()
{
    if (!CreateWindowFromTemplate())
        return FALSE;
    m_window->show();
    m_window->activateWindow();
    return TRUE;
}

void CDialog::EndDialog(int result)
{
    m_endCode = result;
    if (m_window)
        m_window->Finish(result);
}

void CDialog::DestroyWindow()
{
    if (!m_window)
        return;
    Detach();
    delete m_window;
    m_window = nullptr;
}

BOOL CDialog::UpdateData(BOOL saveAndValidate)
{
    CDataExchange exchange(this, saveAndValidate);
    DoDataExchange(&exchange);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::OnInitDialog()
{
    if (!UpdateData(FALSE))
        EndDialog(-1);
    return TRUE;
}

void CDialog::OnOK()
{
    UpdateData(TRUE);
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::OnCommand(UINT id, UINT code)
{
    if (OnCmdMsg(id, code))
        return;
    // CN_COMMAND and BN_CLICKED are both 0, so a click on a button with the id IDCANCEL, such as
    // Close, arrives here just as Escape does.
    if (code == CN_COMMAND && id == static_cast<UINT>(IDOK)) {
        OnOK();
        return;
    }
    if (code == CN_COMMAND && id == static_cast<UINT>(IDCANCEL)) {
        OnCancel();
        return;
    }
    if (CWinApp* app = AfxGetApp())
        app->OnCmdMsg(id, code);
}
