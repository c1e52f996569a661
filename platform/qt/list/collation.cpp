#include "platform/qt/list/collation.h"

#include <QChar>

#include <unicode/ucol.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <cstdlib>
#include <memory>
#include <new>

namespace {

// The code-point key: the text case-folded and encoded again. As bytes,
// UTF-8 texts order as their code points do. A byte that starts no valid
// sequence stands for itself, so every text has an order.
void AppendFolded(std::string_view text, std::string& keys)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t pos = 0; pos < length;) {
        if (bytes[pos] < 0x80) {
            const uint8_t byte = bytes[pos++];
            keys += static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte);
            continue;
        }
        const int32_t start = pos;
        UChar32 c;
        U8_NEXT(bytes, pos, length, c);
        if (c < 0) {
            c = bytes[start];
            pos = start + 1;
        }
        uint8_t folded[U8_MAX_LENGTH];
        int32_t foldedLength = 0;
        U8_APPEND_UNSAFE(folded, foldedLength, QChar::toCaseFolded(static_cast<char32_t>(c)));
        keys.append(reinterpret_cast<const char*>(folded), static_cast<std::size_t>(foldedLength));
    }
}

void AppendCollationKey(const UCollator* collator, std::string_view text, std::u16string& utf16, std::string& keys)
{
    // A UTF-8 text never needs more UTF-16 units than it has bytes; bytes
    // that are not UTF-8 become U+FFFD, and the tie on bytes orders those.
    utf16.resize(text.size());
    int32_t units = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(utf16.data(), static_cast<int32_t>(utf16.size()), &units, text.data(),
                         static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status))
        return;

    const std::size_t start = keys.size();
    std::size_t room = 3 * static_cast<std::size_t>(units) + 8;
    for (;;) {
        keys.resize(start + room);
        const int32_t needed = ucol_getSortKey(collator, utf16.data(), units,
                                               reinterpret_cast<uint8_t*>(keys.data() + start),
                                               static_cast<int32_t>(room));
        if (needed <= static_cast<int32_t>(room)) {
            // Without the closing zero byte, which no other byte of a key is.
            keys.resize(start + static_cast<std::size_t>(needed > 0 ? needed - 1 : 0));
            return;
        }
        room = static_cast<std::size_t>(needed);
    }
}

} // namespace

std::string CollationLocaleFromEnvironment()
{
    for (const char* variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value)
            return value;
    }
    return "C";
}

Collation::Collation(std::string locale) : m_locale(std::move(locale))
{
    // ICU knows "de_DE", not the code set or modifier of "de_DE.UTF-8@euro".
    const std::string language = m_locale.substr(0, m_locale.find_first_of(".@"));
    if (language.empty() || language == "C" || language == "POSIX")
        return;
    UErrorCode status = U_ZERO_ERROR;
    // A locale ICU does not know opens its root order, with a warning only.
    UCollator* collator = ucol_open(language.c_str(), &status);
    if (U_SUCCESS(status))
        ucol_setAttribute(collator, UCOL_STRENGTH, UCOL_SECONDARY, &status);
    if (U_FAILURE(status)) {
        ucol_close(collator);
        return;
    }
    m_collator = collator;
}

Collation::~Collation()
{
    ucol_close(m_collator);
}

const Collation& Collation::ForEnvironment()
{
    static std::unique_ptr<Collation> current;
    std::string locale = CollationLocaleFromEnvironment();
    if (!current || current->Locale() != locale)
        current = std::make_unique<Collation>(std::move(locale));
    return *current;
}

Collation::KeyWriter::KeyWriter(const Collation& collation) : m_collator(nullptr)
{
    if (!collation.m_collator)
        return;
    UErrorCode status = U_ZERO_ERROR;
    m_collator = ucol_clone(collation.m_collator, &status);
    // A copy fails only for want of memory; falling back to another order
    // would mix two orders in one list.
    if (U_FAILURE(status)) {
        ucol_close(m_collator);
        throw std::bad_alloc();
    }
}

Collation::KeyWriter::~KeyWriter()
{
    ucol_close(m_collator);
}

void Collation::KeyWriter::Append(std::string_view text, std::string& keys)
{
    if (m_collator)
        AppendCollationKey(m_collator, text, m_utf16, keys);
    else
        AppendFolded(text, keys);
}
