#include "platform/qt/list/sorted_list_model.h"

#include "platform/qt/list/collation.h"
#include "platform/qt/list/sorted_order.h"

#include <algorithm>
#include <iterator>

void SortedListModel::Clear()
{
    beginResetModel();
    m_entries.clear();
    m_rows.clear();
    m_pending.clear();
    endResetModel();
}

std::size_t SortedListModel::Reserve(std::size_t count)
{
    m_pending.reserve(m_pending.size() + count);
    return m_entries.size() + m_pending.capacity();
}

int SortedListModel::MergePending(int trackedRow)
{
    const int trackedEntry = trackedRow < 0 ? -1 : static_cast<int>(m_rows[static_cast<std::size_t>(trackedRow)]);
    if (m_entries.empty()) {
        m_entries.swap(m_pending);
    } else {
        m_entries.reserve(m_entries.size() + m_pending.size());
        std::move(m_pending.begin(), m_pending.end(), std::back_inserter(m_entries));
    }
    // Hand back what the pending run grew beyond its entries: after a large
    // search that is as much as a third of the list.
    m_entries.shrink_to_fit();
    std::vector<std::string>().swap(m_pending);

    // The whole list is sorted again: it is empty or short whenever a
    // command fills it, and one sort keeps one order for all its entries.
    std::vector<std::uint32_t> rows = SortedOrder(m_entries, Collation::ForEnvironment());
    const auto tracked = std::find(rows.begin(), rows.end(), static_cast<std::uint32_t>(trackedEntry));
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    return trackedEntry < 0 ? -1 : static_cast<int>(tracked - m_rows.begin());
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
