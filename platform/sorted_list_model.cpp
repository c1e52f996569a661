#include "platform/sorted_list_model.h"

#include <algorithm>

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

} // namespace

bool CaseInsensitiveLess(const std::string& left, const std::string& right)
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < left.size() && j < right.size()) {
        const char32_t a = QChar::toCaseFolded(NextCodePoint(left, i));
        const char32_t b = QChar::toCaseFolded(NextCodePoint(right, j));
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

int SortedListModel::MergePending(int trackedRow)
{
    std::stable_sort(m_pending.begin(), m_pending.end(), CaseInsensitiveLess);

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
    m_pending = {};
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
