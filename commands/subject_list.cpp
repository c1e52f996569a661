#include "commands/subject_list.h"

#include "commands/note_text.h"
#include "commands/read_column.h"
#include "platform/parallel.h"

#include <malloc.h>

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
// so the result lets go of the names here first, with the rows gone. One
// such thread at a time, joined before the next and at exit, so that
// freeing never piles up behind searches nor runs on while the program
// ends. Then the free memory goes back to the system: the allocator keeps
// what a search's blocks leave free, in every decoding thread's arena, and
// repeated searches would hold the high water of them all.
void ReleaseInBackground(mysqlpp::StoreQueryResult& rows)
{
    static std::jthread releasing;
    auto held = std::make_unique<std::vector<mysqlpp::Row>>();
    held->swap(rows);
    rows = mysqlpp::StoreQueryResult();
    if (releasing.joinable())
        releasing.join();
    try {
        releasing = std::jthread([held = std::move(held)]() mutable {
            held.reset();
            malloc_trim(0);
        });
    } catch (const std::system_error&) {
        // No thread to be had: the rows were freed here, as they went.
    }
}

} // namespace

void AddSubjectsToList(mysqlpp::StoreQueryResult rows, CListBox& list)
{
    // Found by its name once, not once for each of what may be many rows.
    const std::size_t subject = rows.field_num("Subject");
    // Read and decoded on several cores when there are many, each part into
    // a vector of its own; the list takes them in the result's order.
    const std::size_t count = rows.num_rows();
    const std::size_t parts = PartsFor(count, kRowsPerThread);
    std::vector<std::vector<CString>> decoded(parts);
    RunInParallel(parts, [&](std::size_t part) {
        const std::size_t end = count * (part + 1) / parts;
        std::size_t at = count * part / parts;
        decoded[part].reserve(end - at);
        for (; at < end; ++at)
            decoded[part].push_back(DecodeNoteText(ReadColumn(rows[at], subject)));
    });
    if (parts > 1)
        ReleaseInBackground(rows);
    list.InitStorage(static_cast<int>(count), 0);
    for (std::vector<CString>& part : decoded)
        for (CString& text : part)
            list.AddString(std::move(text));
}
