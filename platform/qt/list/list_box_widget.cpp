/*
 * A list view over a sorted model that gathers additions and merges them in one go. AddEntry only
 * stores the text and queues a Flush for the next pass of the event loop, while Entries flushes at
 * once so that its caller sees the whole list. Flush also carries the selection across the merge.
 * The delegate takes its row width from the list's horizontal extent.
 */
#include "platform/qt/list/list_box_widget.h"

#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QTimer>

namespace {

// Every row is as wide as the horizontal extent, which is what the
// horizontal scroll bar then spans.
class ExtentDelegate : public QStyledItemDelegate {
public:
    ExtentDelegate(ListBoxWidget* list) : QStyledItemDelegate(list), m_list(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (m_list->HorizontalExtent() > 0)
            size.setWidth(m_list->HorizontalExtent());
        return size;
    }

protected:
    // Each entry reads in its own direction, from its first strong
    // character, as the desktop's text widgets do; it stays at the left
    // edge, where the list scrolls from.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->direction = option->text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
        // Without AlignAbsolute, Qt would mirror AlignLeft to the right edge for a right-to-left
        // entry.
        option->displayAlignment = Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter;
    }

private:
    ListBoxWidget* m_list;
};

} // namespace

ListBoxWidget::ListBoxWidget(QWidget* parent) : QListView(parent), m_model(this)
{
    setModel(&m_model);
    setItemDelegate(new ExtentDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    setLayoutMode(QListView::Batched);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

void ListBoxWidget::AddEntry(std::string text)
{
    m_model.Add(std::move(text));
    // A thousand additions in one event handler queue one Flush, not a thousand.
    if (!m_flushQueued) {
        m_flushQueued = true;
        QTimer::singleShot(0, this, &ListBoxWidget::Flush);
    }
}

int ListBoxWidget::ReserveEntries(std::size_t count)
{
    return static_cast<int>(m_model.Reserve(count));
}

void ListBoxWidget::ClearEntries()
{
    // A Flush already queued stays queued; it finds nothing pending, or merges what was added
    // since.
    m_model.Clear();
}

SortedListModel& ListBoxWidget::Entries()
{
    Flush();
    return m_model;
}

void ListBoxWidget::Flush()
{
    m_flushQueued = false;
    if (!m_model.HasPending())
        return;
    // The merge resets the model, which drops the selection, so the row is read before and
    // selected again at its new place: row 3 becomes 5 when two new entries sort ahead of it.
    const int kept = m_model.MergePending(SelectedRow());
    if (kept >= 0)
        setCurrentIndex(m_model.index(kept));
}

int ListBoxWidget::SelectedRow() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void ListBoxWidget::SetHorizontalExtent(int pixels)
{
    m_horizontalExtent = pixels;
    // The view keeps the row sizes it has laid out, so a new extent shows only after a new layout.
    doItemsLayout();
}

bool ListBoxWidget::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick && onDoubleClick
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // The view handles the click first, so the selection is up to date when the callback runs.
        const bool handled = QListView::viewportEvent(event);
        onDoubleClick();
        return handled;
    }
    return QListView::viewportEvent(event);
}
