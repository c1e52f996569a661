#include "platform/sorted_list_model.h"

#include "platform/collation.h"
#include "platform/sorted_order.h"

#include <iterator>

void SortedListModel::Clear()
{
    beginResetModel();
    m_entries.clear();
    m_pending.clear();
    endResetModel();
}

int SortedListModel::MergePending(int trackedRow)
{
    // The whole list is sorted again: it is empty or short whenever a
    // command fills it, and one sort keeps one order for all its entries.
    m_entries.reserve(m_entries.size() + m_pending.size());
    std::move(m_pending.begin(), m_pending.end(), std::back_inserter(m_entries));
    // Hand the pending run's buffer back: after a large search it is as
    // large as the list itself.
    std::vector<std::string>().swap(m_pending);

    std::vector<std::uint32_t> order = SortedOrder(m_entries, Collation::ForEnvironment());
    int newTrackedRow = -1;
    for (std::size_t row = 0; row < order.size(); ++row)
        if (static_cast<int>(order[row]) == trackedRow)
            newTrackedRow = static_cast<int>(row);

    beginResetModel();
    // Puts each entry where the order says, cycle by cycle, without a copy.
    for (std::uint32_t start = 0; start < order.size(); ++start) {
        std::uint32_t at = start;
        while (order[at] != start) {
            const std::uint32_t from = order[at];
            std::swap(m_entries[at], m_entries[from]);
            order[at] = at;
            at = from;
        }
        order[at] = at;
    }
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
