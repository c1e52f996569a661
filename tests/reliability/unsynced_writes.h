#pragma once

// The journal shared by the unsynced-write layer (preloaded into a server)
// and the tool that plays a power cut on its files afterwards.

#include <cstdint>

// Set for the server: the journal's path, and the folder whose files count.
inline constexpr const char* kJournalVariable = "KIVRANO_UNSYNCED_JOURNAL";
inline constexpr const char* kWatchedDirVariable = "KIVRANO_UNSYNCED_DIR";

// One record, followed by pathLength bytes of path and, for a write, the
// previousLength bytes the file held at offset before the write.
struct JournalRecord {
    enum Kind : std::uint32_t { Write = 1, Synced = 2 };
    std::uint32_t kind;
    std::uint32_t pathLength;
    std::int64_t offset;
    // The file's size before the write; a write past it grew the file.
    std::int64_t previousSize;
    std::int64_t previousLength;
};
