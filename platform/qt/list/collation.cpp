#include "platform/qt/list/collation.h"

#include <QChar>

#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <cstdlib>
#include <memory>
#include <new>

namespace {

// Decodes one UTF-8 character; a byte that starts no valid sequence stands
// for itself, so every text has an order.
char32_t NextCodePoint(std::string_view text, std::size_t& pos)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || pos + static_cast<std::size_t>(length) > text.size()) {
        ++pos;
        return lead;
    }
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + static_cast<std::size_t>(i)]);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return lead;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    pos += static_cast<std::size_t>(length);
    return cp;
}

void AppendUtf8(std::string& text, char32_t c)
{
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (c >> 18));
        text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The code-point key: the text case-folded and encoded again. As bytes,
// UTF-8 texts order as their code points do.
void AppendFolded(std::string_view text, std::string& keys)
{
    for (std::size_t pos = 0; pos < text.size();) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (byte < 0x80) {
            keys += static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte);
            ++pos;
        } else {
            AppendUtf8(keys, QChar::toCaseFolded(NextCodePoint(text, pos)));
        }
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
