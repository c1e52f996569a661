#pragma once
#include "platform/qt/layer_internals.h"

// The order of the list's entries.

#include <string>
#include <string_view>

struct UCollator;

// The locale the environment names for collating: LC_ALL, then LC_COLLATE,
// then LANG, the first that is set and not empty; "C" when none is.
std::string CollationLocaleFromEnvironment();

// Orders texts as the user's language does, without regard to case: the
// ICU collation of the locale at secondary strength, so accents still
// count. Under C and POSIX, and for a locale ICU cannot open, texts order
// by their case-folded code points. Either way each text gets a sort key
// once, and keys compare as plain bytes.
class Collation {
public:
    explicit Collation(std::string locale);
    ~Collation();
    Collation(const Collation&) = delete;
    Collation& operator=(const Collation&) = delete;

    // The collation of the environment's locale, opened again only when the
    // locale changes. For the GUI thread only.
    static const Collation& ForEnvironment();

    const std::string& Locale() const { return m_locale; }

    // Writes sort keys on one thread; ICU collators are not shared between
    // threads, so each writer works on a copy of its own.
    class KeyWriter {
    public:
        explicit KeyWriter(const Collation& collation);
        ~KeyWriter();
        KeyWriter(const KeyWriter&) = delete;
        KeyWriter& operator=(const KeyWriter&) = delete;

        // Appends the text's key to keys.
        void Append(std::string_view text, std::string& keys);

    private:
        UCollator* m_collator; // null: by code point
        std::u16string m_utf16;
    };

private:
    std::string m_locale;
    UCollator* m_collator = nullptr;
};
