#include "platform/qt/keyboard_move.h"

#include "platform/qt/window_placement.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

constexpr int kStep = 10;

const QString kMoving =
    QStringLiteral("Moving the window: the arrow keys move it, Return ends the move, Escape puts it back");

// Sees every event of the program while the move lasts: keys arrive at
// whichever control has the focus, and none may reach it, nor fire a
// shortcut. While another window has the keyboard (the help, say, or
// another program's) the move waits, and takes the keyboard again when
// its window is active again: an Escape pressed then still puts the window
// back instead of closing it.
class KeyboardMove : public QObject {
public:
    explicit KeyboardMove(QWidget& window)
        : QObject(&window), m_window(window), m_start(window.pos()), m_at(m_start),
          m_described(window.focusWidget() ? window.focusWidget() : &window),
          m_description(m_described->accessibleDescription())
    {
        s_running = this;
        // Said to a screen reader where its user is: the focused control.
        m_described->setAccessibleDescription(kMoving);
        if (m_window.isActiveWindow())
            ShowMoveCursor(true);
        qApp->installEventFilter(this);
    }

    static bool Running() { return s_running; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_window && event->type() == QEvent::WindowActivate)
            ShowMoveCursor(true);
        if (watched == &m_window && event->type() == QEvent::WindowDeactivate)
            ShowMoveCursor(false);
        if (!m_window.isActiveWindow())
            return false;
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Taken here, so that no shortcut of the program fires.
            event->accept();
            return true;
        case QEvent::KeyPress:
            OnKey(*static_cast<QKeyEvent*>(event));
            return true;
        case QEvent::KeyRelease:
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // A click on the window ends the move where it is; one on
            // another window goes there, and the move waits.
            if (!OnTheWindow(*watched))
                return false;
            End();
            return true;
        default:
            return false;
        }
    }

private:
    void OnKey(const QKeyEvent& key)
    {
        const int step = key.modifiers() & Qt::ControlModifier ? 1 : kStep;
        switch (key.key()) {
        case Qt::Key_Left:
            Step(-step, 0);
            break;
        case Qt::Key_Right:
            Step(step, 0);
            break;
        case Qt::Key_Up:
            Step(0, -step);
            break;
        case Qt::Key_Down:
            Step(0, step);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            End();
            break;
        case Qt::Key_Escape:
            m_window.move(m_start);
            End();
            break;
        default:
            break;
        }
    }

    // Mouse events come to the window system's window, then to a widget.
    bool OnTheWindow(const QObject& watched) const
    {
        if (&watched == m_window.windowHandle())
            return true;
        return watched.isWidgetType() && static_cast<const QWidget&>(watched).window() == &m_window;
    }

    // Where the window was sent, not where the window system says it is
    // yet: under a window manager the answer comes a while later.
    void Step(int dx, int dy)
    {
        const QMargins frame = FrameMargins(m_window);
        const QRect moved = QRect(m_at + QPoint(dx, dy), m_window.size().grownBy(frame));
        const QScreen* screen = QGuiApplication::screenAt(moved.center());
        m_at = KeptInside(moved, (screen ? screen : m_window.screen())->availableGeometry()).topLeft();
        m_window.move(m_at);
    }

    // The pointer takes a move's shape over the program's windows while
    // the move has the keyboard.
    void ShowMoveCursor(bool show)
    {
        if (show == m_cursorShown)
            return;
        m_cursorShown = show;
        if (show)
            QGuiApplication::setOverrideCursor(Qt::SizeAllCursor);
        else
            QGuiApplication::restoreOverrideCursor();
    }

    void End()
    {
        s_running = nullptr;
        qApp->removeEventFilter(this);
        ShowMoveCursor(false);
        if (m_described)
            m_described->setAccessibleDescription(m_description);
        deleteLater();
    }

    // One at a time: only one window has the keyboard.
    static inline QPointer<KeyboardMove> s_running;
    QWidget& m_window;
    const QPoint m_start;
    QPoint m_at;
    bool m_cursorShown = false;
    QPointer<QWidget> m_described;
    const QString m_description;
};

} // namespace

bool CanPlaceWindows()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void StartKeyboardMove(QWidget& window)
{
    if (CanPlaceWindows() && !KeyboardMove::Running())
        new KeyboardMove(window);
}
