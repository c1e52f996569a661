// Checks the stored form on arbitrary bytes: same length, no apostrophe or
// backslash left, every other byte untouched, and a text free of carets and
// backquotes read back as it was.
#include "commands/note_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

// The fuzz target links the stored form alone, without the resources.
const char* FindStringResource(UINT)
{
    return nullptr;
}

namespace {

bool IsReplaced(char c)
{
    return c == '\'' || c == '\\';
}

char StoredByte(char c)
{
    return c == '\'' ? '^' : c == '\\' ? '`' : c;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string typed(reinterpret_cast<const char*>(data), size);
    const std::string stored = EncodeNoteText(CString(typed)).str();
    if (stored.size() != typed.size())
        std::abort();
    for (std::size_t i = 0; i < typed.size(); ++i)
        if (stored[i] != StoredByte(typed[i]) || IsReplaced(stored[i]))
            std::abort();

    const std::string readBack = DecodeNoteText(CString(stored)).str();
    if (readBack.size() != typed.size())
        std::abort();
    if (typed.find_first_of("^`") == std::string::npos && readBack != typed)
        std::abort();
    return 0;
}
