// Preloaded into a server: before each write to a file under the watched
// folder it journals what the bytes were, and after each fsync of a file it
// journals that the file is on disk. drop_unsynced then undoes every write
// no sync covered, which is what a power cut does to a page cache.

#include "unsynced_writes.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

template <typename Function>
Function Next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

using WriteFn = ssize_t (*)(int, const void*, size_t);
using PwriteFn = ssize_t (*)(int, const void*, size_t, off_t);
using PwritevFn = ssize_t (*)(int, const struct iovec*, int, off_t);
using SyncFn = int (*)(int);

std::mutex g_journalMutex;

int Journal()
{
    static const int fd = [] {
        const char* path = std::getenv(kJournalVariable);
        return path ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600) : -1;
    }();
    return fd;
}

// The file behind fd when it is a regular file under the watched folder and
// its writes wait for a sync; empty otherwise.
std::string WatchedPath(int fd)
{
    static const std::string watched = [] {
        const char* dir = std::getenv(kWatchedDirVariable);
        return dir ? std::string(dir) + "/" : std::string();
    }();
    if (watched.size() < 2 || Journal() < 0)
        return {};
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return {};
    // O_SYNC and O_DSYNC writes are on disk when they return.
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || (flags & O_DSYNC))
        return {};
    char path[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = readlink(link.c_str(), path, sizeof path);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof path)
        return {};
    std::string result(path, static_cast<size_t>(length));
    return result.compare(0, watched.size(), watched) == 0 ? result : std::string();
}

void Append(const JournalRecord& record, const std::string& path, const std::vector<char>& previous)
{
    std::vector<char> bytes(sizeof record + path.size() + previous.size());
    std::memcpy(bytes.data(), &record, sizeof record);
    std::memcpy(bytes.data() + sizeof record, path.data(), path.size());
    if (!previous.empty())
        std::memcpy(bytes.data() + sizeof record + path.size(), previous.data(), previous.size());
    // One write to an O_APPEND file: a kill cannot leave half a record.
    static const WriteFn realWrite = Next<WriteFn>("write");
    if (realWrite(Journal(), bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        std::abort();
}

constexpr off_t kAtFilePosition = -1;

// Journals the bytes [offset, offset + length) of fd before they change.
void BeforeWrite(int fd, off_t offset, size_t length)
{
    const std::string path = WatchedPath(fd);
    if (path.empty())
        return;
    struct stat status {};
    fstat(fd, &status);
    if (offset == kAtFilePosition)
        offset = (fcntl(fd, F_GETFL) & O_APPEND) ? status.st_size : lseek(fd, 0, SEEK_CUR);
    JournalRecord record{JournalRecord::Write, static_cast<std::uint32_t>(path.size()), offset, status.st_size, 0};
    std::vector<char> previous;
    if (offset < status.st_size) {
        previous.resize(std::min<size_t>(length, static_cast<size_t>(status.st_size - offset)));
        // A descriptor of our own: the server's may be O_DIRECT or write-only.
        const int reader = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        const ssize_t got = reader >= 0 ? pread(reader, previous.data(), previous.size(), offset) : -1;
        if (reader >= 0)
            close(reader);
        if (got < 0)
            std::abort();
        previous.resize(static_cast<size_t>(got));
    }
    record.previousLength = static_cast<std::int64_t>(previous.size());
    Append(record, path, previous);
}

int SyncAndJournal(SyncFn sync, int fd)
{
    // Held across the sync: a write racing it must not count as covered.
    std::lock_guard lock(g_journalMutex);
    const int result = sync(fd);
    const std::string path = result == 0 ? WatchedPath(fd) : std::string();
    if (!path.empty())
        Append(JournalRecord{JournalRecord::Synced, static_cast<std::uint32_t>(path.size()), 0, 0, 0}, path, {});
    return result;
}

size_t Total(const struct iovec* vectors, int count)
{
    size_t total = 0;
    for (int i = 0; i < count; ++i)
        total += vectors[i].iov_len;
    return total;
}

} // namespace

extern "C" {

ssize_t pwrite64(int fd, const void* buffer, size_t length, off_t offset)
{
    static const PwriteFn real = Next<PwriteFn>("pwrite64");
    std::lock_guard lock(g_journalMutex);
    BeforeWrite(fd, offset, length);
    return real(fd, buffer, length, offset);
}

ssize_t pwrite(int fd, const void* buffer, size_t length, off_t offset)
{
    return pwrite64(fd, buffer, length, offset);
}

ssize_t pwritev64(int fd, const struct iovec* vectors, int count, off_t offset)
{
    static const PwritevFn real = Next<PwritevFn>("pwritev64");
    std::lock_guard lock(g_journalMutex);
    BeforeWrite(fd, offset, Total(vectors, count));
    return real(fd, vectors, count, offset);
}

ssize_t pwritev(int fd, const struct iovec* vectors, int count, off_t offset)
{
    return pwritev64(fd, vectors, count, offset);
}

ssize_t write(int fd, const void* buffer, size_t length)
{
    static const WriteFn real = Next<WriteFn>("write");
    std::lock_guard lock(g_journalMutex);
    BeforeWrite(fd, kAtFilePosition, length);
    return real(fd, buffer, length);
}

int fsync(int fd)
{
    static const SyncFn real = Next<SyncFn>("fsync");
    return SyncAndJournal(real, fd);
}

int fdatasync(int fd)
{
    static const SyncFn real = Next<SyncFn>("fdatasync");
    return SyncAndJournal(real, fd);
}

} // extern "C"
