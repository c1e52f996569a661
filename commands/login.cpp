/*
 * Lists the subjects over a connection that lasts for one listing, and moves the dialog to its
 * logged-in state once that worked. OnReload empties the list and then takes the same path,
 * because the listing only adds entries.
 */
#include "dialog/notes_dlg.h"

#include "commands/guarded_block.h"
#include "commands/note_connection.h"
#include "commands/note_statements.h"
#include "commands/subject_list.h"

void CNotesDlg::OnLogin()
{
    UpdateData(TRUE);
    if (m_strLoginId.IsEmpty()) {
        MessageBox("Please enter Login ID!", "Input Error!", MB_OK | MB_ICONEXCLAMATION);
        GetDlgItem(IDC_LOGINID)->SetFocus();
        return;
    }

    const bool listed = RunGuardedBlock(*this, kConnectErrorCaption, [this] {
        NoteConnection connection(m_strLoginId, m_strPassword);
        AddSubjectsToList(connection.StoreWhole(kListSubjectsStatement), m_listSubjects);
    });
    // A failed listing has already shown its box; the controls stay as they were, so a login can
    // be tried again.
    if (!listed)
        return;

    EnableControls({IDC_LOGINID, IDC_PASSWORD, IDC_LOGIN}, FALSE);
    EnableControls({IDC_SAVE, IDC_DELETE, IDC_CLEAR, IDC_RELOAD, IDC_SEARCH, IDC_LOGOUT}, TRUE);
    g_nEditMode = 0;
}

void CNotesDlg::OnReload()
{
    m_listSubjects.ResetContent();
    OnLogin();
    // Whatever the listing did, the fields now count as a new note.
    GetDlgItem(IDC_SUBJECT)->EnableWindow(TRUE);
    g_nEditMode = 0;
}
