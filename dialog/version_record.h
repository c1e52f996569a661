#pragma once

// The program's version record, kept as the data it always carried.
struct VersionRecord {
    const char* fileDescription;
    const char* internalName;
    const char* originalFilename;
    const char* productName;
    const char* fileVersion;
    const char* productVersion;
    unsigned short language; // U.S. English
};

inline constexpr VersionRecord kVersionRecord = {
    "kivrano MFC Application", "kivrano", "kivrano.EXE", "kivrano Application", "1, 5, 0, 1", "1, 0, 0, 1", 0x0409,
};
