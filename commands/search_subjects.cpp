#include "dialog/notes_dlg.h"

#include "commands/guarded_block.h"
#include "commands/note_connection.h"
#include "commands/note_statements.h"
#include "commands/note_text.h"
#include "commands/server_refusals.h"
#include "commands/subject_list.h"

void CNotesDlg::OnSearch()
{
    UpdateData(TRUE);
    if (m_strLoginId.IsEmpty()) {
        MessageBox("Please enter Login ID!", "Input Error!", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (m_strSearch.IsEmpty()) {
        MessageBox("Please enter a search string!", "Input Error!", MB_OK | MB_ICONEXCLAMATION);
        return;
    }

    m_listSubjects.ResetContent();
    // Only the statement gets the stored form; the box keeps what was typed.
    const CString strStoredSearch = EncodeNoteText(m_strSearch);

    const bool searched = RunGuardedBlock(*this, kConnectErrorCaption, [&] {
        NoteConnection connection(m_strLoginId, m_strPassword);
        try {
            AddSubjectsToList(connection.StoreWhole(SearchSubjectsStatement(strStoredSearch)), m_listSubjects);
        } catch (const mysqlpp::BadQuery& error) {
            // Text the table cannot hold is in none of its subjects: a
            // search with no match, not a failure.
            if (!IsTextTheTableCannotHold(error))
                throw;
        }
    });
    if (!searched)
        return;

    g_nEditMode = 0;
}
