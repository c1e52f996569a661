/*
 * Replaces the text in accessibility events of line edits that do not echo normally.
 * MaskPasswordText picks out insertions, removals and updates, and PassOnMasked sends a masked
 * copy. The result is true when a copy was sent, false when the event was left alone.
 */
#include "platform/qt/masked_text_events.h"

#include "platform/qt/accessible_updates.h"

#include <QAccessible>
#include <QLineEdit>
#include <QStyle>

namespace {

// Keeps the length, so the positions in the event still match the box's text.
QString Masked(const QLineEdit& box, const QString& text)
{
    const int mask = box.style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, &box);
    return QString(text.size(), QChar(mask));
}

// Takes the concrete event type, since a copy as the base class would lose the text. The event
// constructors set a cursor position of their own, so the original one is copied over.
template <typename Change>
void PassOnMasked(Change masked, const QAccessibleTextCursorEvent& change)
{
    masked.setCursorPosition(change.cursorPosition());
    PassToBridge(&masked);
}

bool MaskPasswordText(QAccessibleEvent* event)
{
    QObject* object = event->object();
    const auto* box = qobject_cast<const QLineEdit*>(object);
    // Each echo mode other than Normal counts as a password box, PasswordEchoOnEdit too.
    if (!box || box->echoMode() == QLineEdit::Normal)
        return false;
    switch (event->type()) {
    case QAccessible::TextInserted: {
        const auto& change = static_cast<const QAccessibleTextInsertEvent&>(*event);
        PassOnMasked(QAccessibleTextInsertEvent(object, change.changePosition(), Masked(*box, change.textInserted())),
                     change);
        break;
    }
    case QAccessible::TextRemoved: {
        const auto& change = static_cast<const QAccessibleTextRemoveEvent&>(*event);
        PassOnMasked(QAccessibleTextRemoveEvent(object, change.changePosition(), Masked(*box, change.textRemoved())),
                     change);
        break;
    }
    case QAccessible::TextUpdated: {
        const auto& change = static_cast<const QAccessibleTextUpdateEvent&>(*event);
        PassOnMasked(QAccessibleTextUpdateEvent(object, change.changePosition(), Masked(*box, change.textRemoved()),
                                                Masked(*box, change.textInserted())),
                     change);
        break;
    }
    default:
        return false;
    }
    return true;
}

} // namespace

void MaskPasswordTextEvents()
{
    AddAccessibleUpdateRewrite(&MaskPasswordText);
}
