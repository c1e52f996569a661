#include "dialog/notes_dlg.h"

void CNotesDlg::EmptyNoteAndRelist()
{
    m_strDate.Empty();
    m_strSubject.Empty();
    m_strKeywords.Empty();
    m_strNotes.Empty();
    m_strRemarks.Empty();
    UpdateData(FALSE);
    // The listing adds to the list, so it starts from an empty one.
    m_listSubjects.ResetContent();
    OnLogin();
    // Runs whether or not the listing worked: the write did.
    GetDlgItem(IDC_SUBJECT)->EnableWindow(TRUE);
    g_nEditMode = 0;
}
