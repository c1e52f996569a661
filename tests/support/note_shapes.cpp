/*
 * Builds test notes by repeating a shape's words past the wanted size and cutting back at a
 * character boundary. Shapes with multibyte characters can thus end a few bytes short of the size
 * asked for.
 */
#include "note_shapes.h"

#include <algorithm>
#include <initializer_list>

namespace {

// The words (each ending in its separator), repeated up to size bytes.
std::string Filled(std::initializer_list<const char*> words, std::size_t size)
{
    std::string text;
    text.reserve(size + 64);
    // Adds whole rounds of words, so it may overshoot: for 20 bytes, a 16-byte word is added twice
    // and the 32 bytes are cut to 20.
    while (text.size() < size)
        for (const char* word : words)
            text += word;
    return Cut(std::move(text), size);
}

} // namespace

const char* NameOf(Shape shape)
{
    switch (shape) {
    case Shape::NoBreak:
        return "no break";
    case Shape::Words:
        return "words";
    case Shape::ShortLines:
        return "short lines";
    case Shape::MixedScripts:
        return "mixed scripts";
    case Shape::RightToLeft:
        return "right to left";
    }
    return "?";
}

std::string Cut(std::string text, std::size_t size)
{
    // Bytes of the form 10xxxxxx continue a character. For "é", two bytes, and size 1, text[1] is
    // one, so size drops to 0 and the whole character goes.
    while (size < text.size() && (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80)
        --size;
    // The minimum keeps a shorter text as it is; resize alone would pad it with zero bytes.
    text.resize(std::min(size, text.size()));
    return text;
}

std::string NoteOfShape(Shape shape, std::size_t size)
{
    switch (shape) {
    case Shape::NoBreak:
        return Filled({"0123456789abcdef"}, size);
    case Shape::Words:
        return Filled({"lorem ", "ipsum ", "it's ", "a ", "C:\\path ", "dolor ", "sit ", "amet, "}, size);
    case Shape::ShortLines:
        return Filled({"2026-12-22 10:00:00 service started\n", "retrying in 5 s\n"}, size);
    case Shape::MixedScripts:
        return Filled({"naïve ", "日本語の文章", "עברית ", "العربية ", "русский ", "😀👨‍👩‍👧 ", "e\xCC\x81 "}, size);
    case Shape::RightToLeft:
        return Filled({"שלום ", "עולם, ", "العربية ", "טקסט ", "ארוך "}, size);
    }
    return {};
}
