/*
 * Fetches the text of the selected list entry, leaving strSubject untouched when there is no
 * selection.
 */
#include "dialog/notes_dlg.h"

BOOL CNotesDlg::GetSelectedSubject(CString& strSubject)
{
    const int nIndex = m_listSubjects.GetCurSel();
    if (nIndex < 0) {
        MessageBox("No item selected!", "Item Selection Error", MB_OK | MB_ICONERROR);
        return FALSE;
    }
    m_listSubjects.GetText(nIndex, strSubject);
    return TRUE;
}
