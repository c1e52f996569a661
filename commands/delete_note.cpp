#include "dialog/notes_dlg.h"

#include "commands/guarded_block.h"
#include "commands/note_connection.h"
#include "commands/note_not_found.h"
#include "commands/note_statements.h"
#include "commands/note_text.h"
#include "platform/cursor.h"

#include <string>

void CNotesDlg::OnDelete()
{
    CString strSelected;
    if (!GetSelectedSubject(strSelected))
        return;
    const std::string strStatement = DeleteNoteStatement(EncodeNoteText(strSelected));
    SetCursor(LoadCursor(nullptr, IDC_WAIT));

    bool mayStay = false;
    const bool deleted = RunGuardedBlock(*this, kConnectErrorCaption, [&] {
        NoteConnection connection(m_strLoginId, m_strPassword);
        connection.Store(strStatement);
        // A plain subject that matched nothing was deleted meanwhile; one
        // the stored form may not find can still be in the table.
        mayStay = connection.MatchedRows() == 0 && MayNotMapBack(strSelected);
        if (!mayStay)
            MessageBox("Record Deleted!", "Query Success!", MB_OK | MB_ICONEXCLAMATION);
    });
    if (!deleted)
        return;
    if (mayStay) {
        MessageBox(kSubjectMayNotMapBack, kNoteNotFoundCaption, MB_OK | MB_ICONEXCLAMATION);
        return;
    }

    EmptyNoteAndRelist();
}
