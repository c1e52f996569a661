// drop_unsynced JOURNAL: after the server that wrote JOURNAL was killed,
// puts back every byte it wrote and never synced, as a power cut would
// have lost them. Prints how many writes it undid.

#include "unsynced_writes.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

struct Write {
    std::string path;
    JournalRecord record;
    std::vector<char> previous;
};

bool Undo(const Write& write)
{
    const int fd = open(write.path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return true; // removed since: nothing left to lose
    bool ok = pwrite(fd, write.previous.data(), write.previous.size(), write.record.offset)
        == static_cast<ssize_t>(write.previous.size());
    const off_t end = static_cast<off_t>(write.record.offset) + static_cast<off_t>(write.previous.size());
    if (end >= write.record.previousSize)
        ok = ftruncate(fd, write.record.previousSize) == 0 && ok;
    return close(fd) == 0 && ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: drop_unsynced JOURNAL\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    std::vector<Write> writes;
    // Per file, how many of its writes a later sync put on disk.
    std::map<std::string, std::size_t> syncedUpTo;
    std::size_t at = 0;
    while (at + sizeof(JournalRecord) <= bytes.size()) {
        Write write;
        std::copy_n(bytes.data() + at, sizeof write.record, reinterpret_cast<char*>(&write.record));
        at += sizeof write.record;
        if (at + write.record.pathLength + static_cast<std::size_t>(write.record.previousLength) > bytes.size())
            break;
        write.path.assign(bytes.data() + at, write.record.pathLength);
        at += write.record.pathLength;
        write.previous.assign(bytes.data() + at, bytes.data() + at + write.record.previousLength);
        at += static_cast<std::size_t>(write.record.previousLength);
        if (write.record.kind == JournalRecord::Synced)
            syncedUpTo[write.path] = writes.size();
        else
            writes.push_back(std::move(write));
    }

    int undone = 0;
    // Newest first, so each file ends as it was before its first lost write.
    for (std::size_t i = writes.size(); i-- > 0;) {
        const auto synced = syncedUpTo.find(writes[i].path);
        if (synced != syncedUpTo.end() && i < synced->second)
            continue;
        if (!Undo(writes[i])) {
            std::perror(writes[i].path.c_str());
            return 1;
        }
        ++undone;
    }
    std::printf("%d unsynced writes undone\n", undone);
    return 0;
}
