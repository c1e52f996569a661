#include "platform/cursor.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

struct CursorHandle {
    Qt::CursorShape shape;
};

namespace {

const CursorHandle kArrow{Qt::ArrowCursor};
const CursorHandle kWait{Qt::WaitCursor};

// Cursor themes animate the wait cursor, and Qt 6.4's Wayland client can
// free the animation's frame callback while that callback runs (when the
// next frame's timer fires first, as it does on a busy machine), which
// crashes the program. On Wayland it is an hourglass drawn here, which does
// not move.
QCursor ShownWaitCursor()
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return QCursor(Qt::WaitCursor);
    constexpr int kSize = 24;
    QPixmap glass(kSize, kSize);
    glass.fill(Qt::transparent);
    QPainter painter(&glass);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.5));
    painter.setBrush(Qt::white);
    const QPolygonF sand{{6, 3}, {18, 3}, {12, 12}, {18, 21}, {6, 21}, {12, 12}};
    painter.drawPolygon(sand);
    painter.drawLine(QPointF(4, 3), QPointF(20, 3));
    painter.drawLine(QPointF(4, 21), QPointF(20, 21));
    painter.end();
    return QCursor(glass, kSize / 2, kSize / 2);
}

// Whether the wait cursor is up. It is the only cursor set here; another
// over the program's windows (a keyboard move's) is not this file's to
// take away.
bool g_waiting = false;

void RestoreNormalCursor()
{
    if (!g_waiting)
        return;
    g_waiting = false;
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
    HCURSOR previous = g_waiting ? &kWait : &kArrow;
    if (!cursor || cursor->shape == Qt::ArrowCursor) {
        RestoreNormalCursor();
        return previous;
    }
    if (!g_waiting) {
        QGuiApplication::setOverrideCursor(ShownWaitCursor());
        g_waiting = true;
    }
    CursorRestorer::Arm();
    return previous;
}
