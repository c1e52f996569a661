#include "platform/cursor.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>

struct CursorHandle {
    Qt::CursorShape shape;
};

namespace {

const CursorHandle kArrow{Qt::ArrowCursor};
const CursorHandle kWait{Qt::WaitCursor};

void RestoreNormalCursor()
{
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

// Takes the override cursor away at the first input after it was set.
class CursorRestorer : public QObject {
public:
    using QObject::QObject;

    static void Arm()
    {
        static QPointer<CursorRestorer> restorer;
        if (!restorer) {
            restorer = new CursorRestorer(qApp);
            qApp->installEventFilter(restorer);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
            RestoreNormalCursor();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

HCURSOR LoadCursor(void*, int id)
{
    return id == IDC_WAIT ? &kWait : nullptr;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    const QCursor* current = QGuiApplication::overrideCursor();
    HCURSOR previous = current && current->shape() == Qt::WaitCursor ? &kWait : &kArrow;
    if (!cursor || cursor->shape == Qt::ArrowCursor) {
        RestoreNormalCursor();
        return previous;
    }
    // Cursor themes animate the wait cursor, and Qt 6.4's Wayland client can
    // free the animation's frame callback while that callback runs (when the
    // next frame's timer fires first, as it does on a busy machine): the
    // program crashes. On Wayland the arrow stays.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return previous;
    if (current)
        QGuiApplication::changeOverrideCursor(QCursor(cursor->shape));
    else
        QGuiApplication::setOverrideCursor(QCursor(cursor->shape));
    CursorRestorer::Arm();
    return previous;
}
