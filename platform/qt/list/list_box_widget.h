#pragma once
#include "platform/qt/layer_internals.h"

// The widget of a list box control.

#include "platform/qt/list/sorted_list_model.h"

#include <QListView>

#include <functional>

class ListBoxWidget : public QListView {
    Q_OBJECT

public:
    explicit ListBoxWidget(QWidget* parent);

    void AddEntry(std::string text);
    // Room for count more entries; gives how many the list can then hold.
    int ReserveEntries(std::size_t count);
    void ClearEntries();
    // Brings pending entries into the list; every read goes through it.
    SortedListModel& Entries();
    int SelectedRow() const;
    void SetHorizontalExtent(int pixels);
    int HorizontalExtent() const { return m_horizontalExtent; }

    // Called for a double-click anywhere in the list, its empty part too.
    std::function<void()> onDoubleClick;

protected:
    bool viewportEvent(QEvent* event) override;

private:
    void Flush();

    SortedListModel m_model;
    int m_horizontalExtent = 0;
    bool m_flushQueued = false;
};
