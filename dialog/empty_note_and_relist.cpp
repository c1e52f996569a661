#include "dialog/notes_dlg.h"

void CNotesDlg::EmptyNoteAndRelist()
{
    m_strDate.Empty();
    m_strSubject.Empty();
    m_strKeywords.Empty();
    m_strNotes.Empty();
    m_strRemarks.Empty();
    UpdateData(FALSE);
    // A fresh list and a new note, whether or not the listing works: the
    // write did.
    OnReload();
}
