#include "platform/qt/masked_text_events.h"

#include <QAccessible>
#include <QLineEdit>
#include <QStyle>

namespace {

QAccessible::UpdateHandler g_next = nullptr;

void MaskPasswordText(QAccessibleEvent* event);

void PassOn(QAccessibleEvent* event)
{
    if (g_next) {
        g_next(event);
        return;
    }
    // With no handler, Qt hands the event to its own bridge.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(MaskPasswordText);
}

QString Masked(const QLineEdit& box, const QString& text)
{
    const int mask = box.style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, &box);
    return QString(text.size(), QChar(mask));
}

template <typename Change>
void PassOnMasked(Change masked, const QAccessibleTextCursorEvent& change)
{
    masked.setCursorPosition(change.cursorPosition());
    PassOn(&masked);
}

void MaskPasswordText(QAccessibleEvent* event)
{
    QObject* object = event->object();
    const auto* box = qobject_cast<const QLineEdit*>(object);
    if (!box || box->echoMode() == QLineEdit::Normal) {
        PassOn(event);
        return;
    }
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
        PassOn(event);
        break;
    }
}

} // namespace

void MaskPasswordTextEvents()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    g_next = QAccessible::installUpdateHandler(MaskPasswordText);
}
