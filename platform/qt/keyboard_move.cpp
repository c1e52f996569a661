#include "platform/qt/keyboard_move.h"

#include "platform/qt/window_placement.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace {

constexpr int kStep = 10;

// Sees every event of the program while the move lasts: keys arrive at
// whichever control has the focus, and none may reach it, nor fire a
// shortcut.
class KeyboardMove : public QObject {
public:
    explicit KeyboardMove(QWidget& window) : QObject(&window), m_window(window), m_start(window.pos()), m_at(m_start)
    {
        s_running = this;
        m_window.setCursor(Qt::SizeAllCursor);
        qApp->installEventFilter(this);
    }

    static bool Running() { return s_running; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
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
            End();
            return true;
        case QEvent::WindowDeactivate:
            if (watched == &m_window)
                End();
            return false;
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

    void End()
    {
        s_running = nullptr;
        qApp->removeEventFilter(this);
        m_window.unsetCursor();
        deleteLater();
    }

    // One at a time: only one window has the keyboard.
    static inline QPointer<KeyboardMove> s_running;
    QWidget& m_window;
    const QPoint m_start;
    QPoint m_at;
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
