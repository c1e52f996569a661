#include "platform/qt/edit/note_text_events.h"

#include "platform/qt/edit/note_text_edit.h"

#include <QAccessible>
#include <QScopedValueRollback>

#include <algorithm>

namespace {

int g_holders = 0;
bool g_telling = false;
QAccessible::UpdateHandler g_before = nullptr;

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

void HoldBack(QAccessibleEvent* event)
{
    if (IsNoteTextEvent(event) && !g_telling)
        return;
    // Everything else goes on as it would with no handler of ours.
    QAccessible::installUpdateHandler(g_before);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&HoldBack);
}

void Tell(QAccessibleEvent& event)
{
    const QScopedValueRollback telling(g_telling, true);
    QAccessible::updateAccessibility(&event);
}

} // namespace

HeldTextEvents::HeldTextEvents()
{
    if (g_holders++ == 0)
        g_before = QAccessible::installUpdateHandler(&HoldBack);
}

HeldTextEvents::~HeldTextEvents()
{
    if (--g_holders == 0)
        QAccessible::installUpdateHandler(g_before);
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
