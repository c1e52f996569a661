#include "commands/subject_list.h"

#include "commands/note_text.h"
#include "commands/read_column.h"

void AddSubjectsToList(const mysqlpp::StoreQueryResult& rows, CListBox& list)
{
    for (const mysqlpp::Row& row : rows)
        list.AddString(DecodeNoteText(ReadColumn(row, "Subject")));
}
