#include "commands/subject_list.h"

#include "commands/note_text.h"
#include "commands/read_column.h"

void AddSubjectsToList(const mysqlpp::StoreQueryResult& rows, CListBox& list)
{
    // Found by its name once, not once for each of what may be many rows.
    const std::size_t subject = rows.field_num("Subject");
    for (const mysqlpp::Row& row : rows)
        list.AddString(DecodeNoteText(ReadColumn(row, subject)));
}
