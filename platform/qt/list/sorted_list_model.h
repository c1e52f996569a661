#pragma once
#include "platform/qt/layer_internals.h"

// The entries of a sorted list box.

#include <QAbstractListModel>

#include <cstdint>
#include <string>
#include <vector>

// Entries in the order of the user's locale, without regard to case, equal
// entries kept. Adding only appends to a pending run, which is sorted in at
// once, so filling the list costs n log n rather than the n squared of
// inserting one by one.
class SortedListModel : public QAbstractListModel {
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    void Add(std::string text) { m_pending.push_back(std::move(text)); }
    // Room for count more pending entries; gives how many entries the list
    // can then hold in all.
    std::size_t Reserve(std::size_t count);
    void Clear();
    bool HasPending() const { return !m_pending.empty(); }
    // Sorts the pending entries in; returns where the entry at trackedRow
    // is afterwards (-1 stays -1).
    int MergePending(int trackedRow);

    int Count() const { return static_cast<int>(m_rows.size()); }
    const std::string& At(int row) const { return m_entries[m_rows[static_cast<std::size_t>(row)]]; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    // The entries stay where they came in; rows say which is where, so
    // that sorting moves four bytes per entry rather than its text.
    std::vector<std::string> m_entries;
    std::vector<std::uint32_t> m_rows;
    std::vector<std::string> m_pending;
};
