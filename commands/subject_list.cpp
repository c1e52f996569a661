#include "commands/subject_list.h"

#include "commands/note_text.h"
#include "commands/read_column.h"
#include "platform/parallel.h"

#include <memory>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Below this many rows a thread of their own costs more than it saves.
constexpr std::size_t kRowsPerThread = 8192;

// A large result is hundreds of thousands of small blocks; they are freed
// on a thread of their own, so that the list does not wait for that. The
// rows share the result's field names through a count that is not atomic,
// so the result lets go of the names here first, with the rows gone.
void ReleaseInBackground(mysqlpp::StoreQueryResult& rows)
{
    auto held = std::make_unique<std::vector<mysqlpp::Row>>();
    held->swap(rows);
    rows = mysqlpp::StoreQueryResult();
    try {
        std::thread([held = std::move(held)] {}).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the rows were freed here, as they went.
    }
}

} // namespace

void AddSubjectsToList(mysqlpp::StoreQueryResult rows, CListBox& list)
{
    // Found by its name once, not once for each of what may be many rows.
    const std::size_t subject = rows.field_num("Subject");
    // Read and decoded on several cores when there are many; the list
    // takes them in the result's order all the same.
    std::vector<CString> subjects(rows.num_rows());
    const std::size_t parts = PartsFor(rows.num_rows(), kRowsPerThread);
    RunInParallel(parts, [&](std::size_t part) {
        const std::size_t end = subjects.size() * (part + 1) / parts;
        for (std::size_t at = subjects.size() * part / parts; at < end; ++at)
            subjects[at] = DecodeNoteText(ReadColumn(rows[at], subject));
    });
    if (parts > 1)
        ReleaseInBackground(rows);
    list.InitStorage(static_cast<int>(subjects.size()), 0);
    for (CString& text : subjects)
        list.AddString(std::move(text));
}
