#include "dialog/notes_dlg.h"

#include "commands/guarded_block.h"
#include "commands/note_connection.h"
#include "commands/note_statements.h"
#include "commands/note_text.h"
#include "commands/server_refusals.h"

#include <cstring>
#include <string>

namespace {

constexpr const char* kDateStartCharacters = "-:.0123456789";

constexpr const char* kNoteGoneOnUpdate =
    "This note no longer exists: it was deleted after it was opened, and nothing was saved.\n"
    "Press Reload, then Save, to add it as a new note.";

constexpr const char* kTextTheTableCannotHold =
    "The notes table cannot store some of the characters typed here, so nothing was saved.\n"
    "The text is still in the boxes: take those characters out and press Save again.";

constexpr const char* kDuplicateSubject = "Subject already exists!";
constexpr const char* kDuplicateSubjectCaption = "Duplicate Subject!";

} // namespace

void CNotesDlg::OnSave()
{
    UpdateData(TRUE);
    if (m_strLoginId.IsEmpty()) {
        MessageBox("Please enter Login ID!", "Input Error!", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (m_strDate.IsEmpty() || m_strSubject.IsEmpty() || m_strKeywords.IsEmpty() || m_strNotes.IsEmpty()
        || m_strRemarks.IsEmpty()) {
        MessageBox("All input fields cannot be blank!", "Input Error!", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Only the first character is checked.
    if (std::strcspn(m_strDate.GetString(), kDateStartCharacters) != 0) {
        MessageBox("Date format is YYYY:MM:DD!", "Input Error!", MB_OK | MB_ICONEXCLAMATION);
        return;
    }

    m_strDate = EncodeNoteText(m_strDate);
    m_strSubject = EncodeNoteText(m_strSubject);
    m_strKeywords = EncodeNoteText(m_strKeywords);
    m_strNotes = EncodeNoteText(m_strNotes);
    m_strRemarks = EncodeNoteText(m_strRemarks);

    const bool updating = g_nEditMode == 1;
    const std::string strStatement =
        updating ? UpdateNoteStatement(m_strDate, m_strKeywords, m_strNotes, m_strRemarks, m_strSubject)
                 : InsertNoteStatement(m_strDate, m_strSubject, m_strKeywords, m_strNotes, m_strRemarks);

    if (!updating) {
        bool exists = false;
        const bool checked = RunGuardedBlock(*this, kDuplicateCheckErrorCaption, [&] {
            NoteConnection connection(m_strLoginId, m_strPassword);
            exists = connection.Store(SubjectExistsStatement(m_strSubject)).num_rows() > 0;
            if (exists)
                MessageBox(kDuplicateSubject, kDuplicateSubjectCaption, MB_OK | MB_ICONEXCLAMATION);
        }, [](const mysqlpp::BadQuery& error) -> std::optional<OwnWords> {
            if (IsTextTheTableCannotHold(error))
                return OwnWords{kTextTheTableCannotHold, kDuplicateCheckErrorCaption};
            return std::nullopt;
        });
        if (!checked || exists)
            return;
    }

    // A refusal from a cluster (deadlock 1213, a failed certification, a
    // node not ready 1047) is shown like any other and not retried here: the
    // node already retries a lone statement once when certification fails,
    // so what still fails means another desk wrote this subject or the node
    // is out, and the user, with the text still in the boxes, should see it.
    bool noteGone = false;
    const bool written = RunGuardedBlock(*this, kWriteErrorCaption, [&] {
        NoteConnection connection(m_strLoginId, m_strPassword);
        connection.Store(strStatement);
        // Someone deleted the opened note: nothing was written.
        noteGone = updating && connection.MatchedRows() == 0;
        if (!noteGone)
            MessageBox(updating ? "Record Updated!" : "Record Added!", "Query Success!",
                       MB_OK | MB_ICONEXCLAMATION);
    }, [updating](const mysqlpp::BadQuery& error) -> std::optional<OwnWords> {
        if (IsTextTheTableCannotHold(error))
            return OwnWords{kTextTheTableCannotHold, kWriteErrorCaption};
        // The unique key saw what the check did not: another desk saved
        // the subject in between, or a stored one past the lookup index's
        // reach equals it.
        if (!updating && IsDuplicateSubject(error))
            return OwnWords{kDuplicateSubject, kDuplicateSubjectCaption};
        return std::nullopt;
    });
    if (!written)
        return;
    if (noteGone) {
        MessageBox(kNoteGoneOnUpdate, kWriteErrorCaption, MB_OK | MB_ICONEXCLAMATION);
        return;
    }

    EmptyNoteAndRelist();
}
