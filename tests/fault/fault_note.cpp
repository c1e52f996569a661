#include "fault_note.h"

#include <cstdint>
#include <random>

namespace {

// FNV-1a: the same number for a token in the desk and in the checker.
std::uint32_t Hash(const std::string& text)
{
    std::uint32_t hash = 2166136261u;
    for (const unsigned char c : text)
        hash = (hash ^ c) * 16777619u;
    return hash;
}

// A few lines of what notes hold: quotes and backslashes that the stored
// form replaces, the wildcards of LIKE, several lengths of UTF-8.
std::string Body(const std::string& token)
{
    static constexpr const char* kPieces[] = {"a", "Z", "7", " ", "'", "\\", "\"", "%", "_", ";", "é", "日本", "🙂", "\n"};
    std::minstd_rand random(Hash(token));
    std::string body;
    const auto pieces = random() % 200;
    for (unsigned long piece = 0; piece < pieces; ++piece)
        body += kPieces[random() % std::size(kPieces)];
    return body;
}

} // namespace

NoteRow FaultNote(const std::string& subject, const std::string& token)
{
    return Note("2026-12-22 " + token, subject, "k " + token + " o'k \\", "n " + token + "\n" + Body(token),
                "r " + token + " it's done");
}

std::string TokenOf(const std::string& field)
{
    const std::size_t first = field.find_first_of(" \n");
    if (first == std::string::npos)
        return {};
    const std::size_t last = field.find_first_of(" \n", first + 1);
    return field.substr(first + 1, last == std::string::npos ? std::string::npos : last - first - 1);
}

std::string SubjectKey(const std::string& subject)
{
    std::string key = subject;
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        else if (c == '^')
            c = '\'';
        else if (c == '`')
            c = '\\';
    }
    return key;
}
