/*
 * Loads the double-clicked note into the dialog. The listed subject is encoded to find its row,
 * the columns are read into the members in stored form, and they are decoded and shown only after
 * the guarded block has succeeded. On a failure or a missing row the controls therefore keep what
 * they showed.
 */
#include "dialog/notes_dlg.h"

#include "commands/guarded_block.h"
#include "commands/note_connection.h"
#include "commands/note_not_found.h"
#include "commands/note_statements.h"
#include "commands/note_text.h"
#include "commands/read_column.h"
#include "platform/cursor.h"

namespace {

constexpr const char* kNoteGoneOnOpen =
    "This note no longer exists: it was deleted, or its subject changed, after the list was filled.\n"
    "Press Reload to see the subjects the table holds now.";

} // namespace

void CNotesDlg::OnDblclkSubjectList()
{
    CString strSelected;
    if (!GetSelectedSubject(strSelected))
        return;
    // The list shows subjects as typed; the table holds their stored form.
    const CString strStoredSubject = EncodeNoteText(strSelected);
    SetCursor(LoadCursor(nullptr, IDC_WAIT));

    // Kept apart from read: a failed query has already shown its box, while a query that worked
    // but found no row still needs one.
    bool found = false;
    const bool read = RunGuardedBlock(*this, kConnectErrorCaption, [&] {
        NoteConnection connection(m_strLoginId, m_strPassword);
        // With several rows of one subject, the last one stays.
        for (const mysqlpp::Row& row : connection.Store(OpenNoteStatement(strStoredSubject))) {
            m_strDate = ReadColumn(row, "DateTaken");
            m_strSubject = ReadColumn(row, "Subject");
            m_strKeywords = ReadColumn(row, "Keywords");
            m_strNotes = ReadColumn(row, "Notes");
            m_strRemarks = ReadColumn(row, "Remarks");
            found = true;
        }
    });
    if (!read)
        return;
    if (!found) {
        MessageBox(MayNotMapBack(strSelected) ? kSubjectMayNotMapBack : kNoteGoneOnOpen, kNoteNotFoundCaption,
                   MB_OK | MB_ICONEXCLAMATION);
        return;
    }

    m_strSubject = DecodeNoteText(m_strSubject);
    m_strKeywords = DecodeNoteText(m_strKeywords);
    m_strNotes = DecodeNoteText(m_strNotes);
    m_strRemarks = DecodeNoteText(m_strRemarks);
    UpdateData(FALSE);
    // UpdateNoteStatement finds its row by subject, so the subject must not be edited while the
    // note is open.
    GetDlgItem(IDC_SUBJECT)->EnableWindow(FALSE);
    g_nEditMode = 1;
}
