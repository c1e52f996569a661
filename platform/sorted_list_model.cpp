#include "platform/sorted_list_model.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace {

// Decodes one UTF-8 character; a byte that starts no valid sequence stands
// for itself, so every text has an order.
char32_t NextCodePoint(const std::string& text, std::size_t& pos)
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

// Whether the byte at a position carries on the character before it.
bool ContinuesAt(const std::string& text, std::size_t pos)
{
    return pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80;
}

char32_t FoldAscii(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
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

// Appends the text case-folded and encoded again: as bytes, folded texts
// order as their characters do, which is the order CaseInsensitiveLess gives.
void AppendFolded(std::string& folded, const std::string& text)
{
    for (std::size_t pos = 0; pos < text.size();) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (byte < 0x80) {
            folded += static_cast<char>(FoldAscii(byte));
            ++pos;
        } else {
            AppendUtf8(folded, QChar::toCaseFolded(NextCodePoint(text, pos)));
        }
    }
}

// Where each text goes in the sorted list. Each is folded once, not once
// per comparison, into one buffer, so that the sort moves small records; the
// index breaks ties, which keeps equal texts in the order they came.
std::vector<std::uint32_t> SortedOrder(const std::vector<std::string>& texts)
{
    struct Key {
        std::size_t offset;
        std::uint32_t length;
        std::uint32_t index;
    };
    std::string folded;
    std::vector<Key> keys;
    keys.reserve(texts.size());
    for (const std::string& text : texts) {
        const std::size_t offset = folded.size();
        AppendFolded(folded, text);
        keys.push_back({offset, static_cast<std::uint32_t>(folded.size() - offset),
                        static_cast<std::uint32_t>(keys.size())});
    }
    const std::string_view all(folded);
    std::sort(keys.begin(), keys.end(), [all](const Key& a, const Key& b) {
        const int order = all.substr(a.offset, a.length).compare(all.substr(b.offset, b.length));
        return order != 0 ? order < 0 : a.index < b.index;
    });
    std::vector<std::uint32_t> order;
    order.reserve(keys.size());
    for (const Key& key : keys)
        order.push_back(key.index);
    return order;
}

} // namespace

bool CaseInsensitiveLess(const std::string& left, const std::string& right)
{
    // Equal bytes fold alike, so the shared start is skipped, back to the
    // first byte of the character it ends in; a sort compares mostly there.
    std::size_t i = static_cast<std::size_t>(
        std::mismatch(left.begin(), left.end(), right.begin(), right.end()).first - left.begin());
    while (i > 0 && (ContinuesAt(left, i) || ContinuesAt(right, i)))
        --i;
    std::size_t j = i;
    while (i < left.size() && j < right.size()) {
        const auto leftByte = static_cast<unsigned char>(left[i]);
        const auto rightByte = static_cast<unsigned char>(right[j]);
        char32_t a;
        char32_t b;
        if (leftByte < 0x80 && rightByte < 0x80) {
            // ASCII folds without decoding or tables.
            a = FoldAscii(leftByte);
            b = FoldAscii(rightByte);
            ++i;
            ++j;
        } else {
            a = QChar::toCaseFolded(NextCodePoint(left, i));
            b = QChar::toCaseFolded(NextCodePoint(right, j));
        }
        if (a != b)
            return a < b;
    }
    return i == left.size() && j < right.size();
}

void SortedListModel::Clear()
{
    beginResetModel();
    m_entries.clear();
    m_pending.clear();
    endResetModel();
}

void SortedListModel::SortPending()
{
    std::vector<std::uint32_t> order = SortedOrder(m_pending);

    // Puts each entry where the order says, cycle by cycle, without a copy.
    for (std::uint32_t start = 0; start < order.size(); ++start) {
        std::uint32_t at = start;
        while (order[at] != start) {
            const std::uint32_t from = order[at];
            std::swap(m_pending[at], m_pending[from]);
            order[at] = at;
            at = from;
        }
        order[at] = at;
    }
}

int SortedListModel::MergePending(int trackedRow)
{
    SortPending();

    std::vector<std::string> merged;
    merged.reserve(m_entries.size() + m_pending.size());
    int newTrackedRow = -1;
    std::size_t pending = 0;
    for (std::size_t row = 0; row < m_entries.size(); ++row) {
        // An added entry equal to an old one goes after it.
        while (pending < m_pending.size() && CaseInsensitiveLess(m_pending[pending], m_entries[row]))
            merged.push_back(std::move(m_pending[pending++]));
        if (static_cast<int>(row) == trackedRow)
            newTrackedRow = static_cast<int>(merged.size());
        merged.push_back(std::move(m_entries[row]));
    }
    while (pending < m_pending.size())
        merged.push_back(std::move(m_pending[pending++]));

    beginResetModel();
    m_entries = std::move(merged);
    // Hand the pending run's buffer back: after a large search it is as
    // large as the list itself.
    std::vector<std::string>().swap(m_pending);
    endResetModel();
    return newTrackedRow;
}

int SortedListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Count();
}

QVariant SortedListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    if (!index.isValid() || index.row() >= Count())
        return {};
    const std::string& text = At(index.row());
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
