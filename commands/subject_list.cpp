#include "commands/subject_list.h"

#include "commands/note_text.h"
#include "platform/parallel.h"

#include <mysql++/exceptions.h>

#include <malloc.h>
#include <strings.h>

#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Below this many rows a thread of their own costs more than it saves.
constexpr std::size_t kRowsPerThread = 8192;

// By name, as MySQL++ finds a field: without regard to case.
unsigned int SubjectColumn(MYSQL_RES* result)
{
    const unsigned int fields = mysql_num_fields(result);
    const MYSQL_FIELD* field = mysql_fetch_fields(result);
    for (unsigned int at = 0; at < fields; ++at)
        if (strcasecmp(field[at].name, "Subject") == 0)
            return at;
    throw mysqlpp::BadFieldName("Subject");
}

// The allocator keeps what a search leaves free, in every decoding
// thread's arena, and repeated searches would hold the high water of them
// all; it goes back to the system on a thread of its own, so that the list
// does not wait for that. One such thread at a time, joined before the
// next and at exit.
void TrimInBackground()
{
    static std::jthread trimming;
    if (trimming.joinable())
        trimming.join();
    try {
        trimming = std::jthread([] { malloc_trim(0); });
    } catch (const std::system_error&) {
        // No thread to be had: the memory stays for the next search.
    }
}

// Each row's subject, decoded, in the result's order. The result goes when
// they are read: a few thousand blocks of the client library's, freed here,
// before its connection closes.
std::vector<std::vector<CString>> DecodedSubjects(WholeResult result)
{
    const unsigned int subject = SubjectColumn(result.get());
    // The stored rows are a chain: every subject is found in one pass, then
    // read and decoded on several cores when there are many, each part into
    // a vector of its own. SQL NULL reads as the empty text.
    std::vector<std::string_view> subjects;
    subjects.reserve(mysql_num_rows(result.get()));
    while (const MYSQL_ROW row = mysql_fetch_row(result.get())) {
        const unsigned long* lengths = mysql_fetch_lengths(result.get());
        subjects.push_back(row[subject] ? std::string_view(row[subject], lengths[subject]) : std::string_view());
    }
    const std::size_t count = subjects.size();
    const std::size_t parts = PartsFor(count, kRowsPerThread);
    std::vector<std::vector<CString>> decoded(parts);
    RunInParallel(parts, [&](std::size_t part) {
        const std::size_t end = count * (part + 1) / parts;
        std::size_t at = count * part / parts;
        decoded[part].reserve(end - at);
        for (; at < end; ++at)
            decoded[part].push_back(DecodeNoteText(CString(subjects[at])));
    });
    return decoded;
}

// The list takes the parts' texts in their order; the parts go with them.
void AddInOrder(std::vector<std::vector<CString>> decoded, std::size_t count, CListBox& list)
{
    list.InitStorage(static_cast<int>(count), 0);
    for (std::vector<CString>& part : decoded)
        for (CString& text : part)
            list.AddString(std::move(text));
}

} // namespace

void AddSubjectsToList(WholeResult result, CListBox& list)
{
    const std::size_t count = mysql_num_rows(result.get());
    std::vector<std::vector<CString>> decoded = DecodedSubjects(std::move(result));
    const bool manyParts = decoded.size() > 1;
    AddInOrder(std::move(decoded), count, list);
    // Only once the result and the parts are freed.
    if (manyParts)
        TrimInBackground();
}
