/*
 * Holds back Qt's text, caret and selection events for notes boxes while a HeldTextEvents lives.
 * HoldBack claims such an event when the holder count is above zero; the Tell functions go through
 * PassToBridge instead, so the box's own events still get out during a hold.
 */
#include "platform/qt/edit/note_text_events.h"

#include "platform/qt/accessible_updates.h"
#include "platform/qt/edit/note_text_edit.h"

#include <QAccessible>

#include <algorithm>

namespace {

// A count rather than a flag, since holders can overlap: with two alive, ending one leaves 1 and
// the events stay held.
int g_holders = 0;

bool IsNoteTextEvent(const QAccessibleEvent* event)
{
    switch (event->type()) {
    case QAccessible::TextInserted:
    case QAccessible::TextRemoved:
    case QAccessible::TextUpdated:
    case QAccessible::TextCaretMoved:
    case QAccessible::TextSelectionChanged:
        return qobject_cast<const NoteTextEdit*>(event->object()) != nullptr;
    default:
        return false;
    }
}

bool HoldBack(QAccessibleEvent* event)
{
    return g_holders > 0 && IsNoteTextEvent(event);
}

// The box's own word, past the holding.
void Tell(QAccessibleEvent& event)
{
    PassToBridge(&event);
}

} // namespace

HeldTextEvents::HeldTextEvents()
{
    AddAccessibleUpdateRewrite(&HoldBack);
    ++g_holders;
}

HeldTextEvents::~HeldTextEvents()
{
    --g_holders;
}

void TellTextChanged(QWidget* box, int offset, const QString& removed, const QString& inserted)
{
    if (!QAccessible::isActive())
        return;
    if (removed.isEmpty()) {
        QAccessibleTextInsertEvent event(box, offset, inserted);
        Tell(event);
    } else if (inserted.isEmpty()) {
        QAccessibleTextRemoveEvent event(box, offset, removed);
        Tell(event);
    } else {
        QAccessibleTextUpdateEvent event(box, offset, removed, inserted);
        Tell(event);
    }
}

void TellSelectionChanged(QWidget* box, int anchor, int position)
{
    if (!QAccessible::isActive())
        return;
    // The range goes in ascending order, so the caret's end is set apart: anchor 9 and position 4
    // give 4 to 9 with the cursor at 4.
    QAccessibleTextSelectionEvent event(box, std::min(anchor, position), std::max(anchor, position));
    event.setCursorPosition(position);
    Tell(event);
}

void TellCaretMoved(QWidget* box, int position)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleTextCursorEvent event(box, position);
    Tell(event);
}
