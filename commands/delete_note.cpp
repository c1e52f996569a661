#include "dialog/notes_dlg.h"

#include "commands/guarded_block.h"
#include "commands/note_connection.h"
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

    const bool deleted = RunGuardedBlock(*this, kConnectErrorCaption, [&] {
        NoteConnection connection(m_strLoginId, m_strPassword);
        connection.Store(strStatement);
        MessageBox("Record Deleted!", "Query Success!", MB_OK | MB_ICONEXCLAMATION);
    });
    if (!deleted)
        return;

    EmptyNoteAndRelist();
}
