#pragma once

// Notes of the shapes that large notes come in, for the notes box's tests.

#include <cstddef>
#include <string>

enum class Shape {
    // A pasted key or hex dump: one line with no break opportunity.
    NoBreak,
    // One line of words, as a pasted mail without its line breaks.
    Words,
    // A pasted log.
    ShortLines,
    // Latin, CJK, Hebrew, Arabic, Cyrillic, emoji and a combining mark.
    MixedScripts,
    // Hebrew and Arabic words, a line that reads from the right.
    RightToLeft,
};

// How a test's rows call it.
const char* NameOf(Shape shape);
// The first size bytes of UTF-8 text, less the character cut in two.
std::string Cut(std::string text, std::size_t size);
// size bytes of a note of this shape, in UTF-8.
std::string NoteOfShape(Shape shape, std::size_t size);
