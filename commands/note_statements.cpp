/*
 * Builds the SQL text of the commands by joining fixed pieces with the arguments. Nothing is
 * escaped or sent here, so an apostrophe left in an argument would end its quoted literal early.
 */
#include "commands/note_statements.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

namespace {

// Adds up the lengths first, so the string is allocated once. The views need to last only for the
// call, as the result is a copy.
std::string Join(std::initializer_list<std::string_view> pieces)
{
    std::string statement;
    std::size_t length = 0;
    for (std::string_view piece : pieces)
        length += piece.size();
    statement.reserve(length);
    for (std::string_view piece : pieces)
        statement += piece;
    return statement;
}

} // namespace

// Matches subjects that begin or end with the text: plan finds "plan B" and "my plan" but not "a
// plan B". An empty search matches every subject that is not NULL.
std::string SearchSubjectsStatement(const CString& storedSearch)
{
    return Join({"SELECT Subject FROM kivrano_info WHERE Subject LIKE '", storedSearch.str(),
                 "%' OR Subject LIKE '%", storedSearch.str(), "'"});
}

std::string OpenNoteStatement(const CString& storedSubject)
{
    return Join({"SELECT * FROM kivrano_info WHERE Subject='", storedSubject.str(), "';"});
}

std::string SubjectExistsStatement(const CString& storedSubject)
{
    // Counts characters, not bytes, by skipping UTF-8 continuation bytes (10xxxxxx): é is C3 A9,
    // of which only C3 counts. With 191 characters the index may be used, with 192 it is not.
    const std::string& subject = storedSubject.str();
    const auto characters = static_cast<std::size_t>(
        std::count_if(subject.begin(), subject.end(), [](unsigned char byte) { return (byte & 0xC0) != 0x80; }));
    // USE INDEX () names no index, so it fits a table of any shape.
    const char* select = characters > kSubjectLookupReach ? "SELECT Subject FROM kivrano_info USE INDEX () WHERE Subject='"
                                                          : "SELECT Subject FROM kivrano_info WHERE Subject='";
    return Join({select, subject, "';"});
}

std::string InsertNoteStatement(const CString& date, const CString& subject, const CString& keywords,
                                const CString& notes, const CString& remarks)
{
    return Join({"INSERT INTO kivrano_info (DateTaken,Subject,Keywords,Notes,Remarks) VALUES('", date.str(),
                 "','", subject.str(), "','", keywords.str(), "','", notes.str(), "','", remarks.str(), "');"});
}

// The subject only selects the row and is never changed; rows sharing it are all updated.
std::string UpdateNoteStatement(const CString& date, const CString& keywords, const CString& notes,
                                const CString& remarks, const CString& subject)
{
    return Join({"UPDATE kivrano_info SET DateTaken='", date.str(), "', Keywords='", keywords.str(),
                 "', Notes='", notes.str(), "', Remarks='", remarks.str(), "' WHERE Subject='", subject.str(),
                 "';"});
}

std::string DeleteNoteStatement(const CString& storedSubject)
{
    return Join({"DELETE FROM kivrano_info WHERE Subject='", storedSubject.str(), "';"});
}
