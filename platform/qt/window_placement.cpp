#include "platform/qt/window_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

// Lives until the window's frame is known: a window manager frames a
// window as it maps it, and may leave the inside where it was asked to be,
// so that nothing moves; by the time it hands the window the keyboard, the
// frame is there. Without a window manager there never is one.
class FramedWatch : public QObject {
public:
    explicit FramedWatch(QWidget& window) : QObject(&window), m_window(window) { window.installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const bool framed = event->type() == QEvent::Move && !FrameMargins(m_window).isNull();
        if (!framed && event->type() != QEvent::WindowActivate)
            return false;
        const QRect outer = m_window.geometry().marginsAdded(FrameMargins(m_window));
        const QRect kept = KeptInside(outer, m_window.screen()->availableGeometry());
        if (kept != outer)
            m_window.move(kept.topLeft());
        m_window.removeEventFilter(this);
        deleteLater();
        return false;
    }

private:
    QWidget& m_window;
};

int Covered(const QRect& rect, const QRect& owner)
{
    const QRect common = rect.intersected(owner);
    return common.isEmpty() ? 0 : common.width() * common.height();
}

} // namespace

QMargins FrameMargins(const QWidget& window)
{
    // The window's own word, as a widget hears of its frame only when it
    // moves. Not asked before the window shows: Qt 6.4 on X11 then does not
    // give the window the keyboard as it shows (seen without a window
    // manager), and there is no frame yet anyway.
    const QWindow* handle = window.windowHandle();
    return handle && window.isVisible() ? handle->frameMargins() : QMargins();
}

void SettleWhenFramed(QWidget& window)
{
    new FramedWatch(window);
}

QRect KeptInside(QRect rect, const QRect& area)
{
    rect.moveLeft(std::max(area.left(), std::min(rect.left(), area.right() - rect.width() + 1)));
    rect.moveTop(std::max(area.top(), std::min(rect.top(), area.bottom() - rect.height() + 1)));
    return rect;
}

QRect CentredOver(const QSize& inside, const QWidget* owner)
{
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    const QMargins frame = owner ? FrameMargins(*owner) : QMargins();
    QRect placed(QPoint(0, 0), inside);
    placed.moveCenter(owner ? owner->geometry().center() : area.center());
    return KeptInside(placed.marginsAdded(frame), area).marginsRemoved(frame);
}

// What a frame covers of the owner is its overlap across times its overlap
// down, so the least is had at the least of each: flush against a side of
// the owner or, where the screen has no room for that, against the screen's
// edge on that side. Of the places that cover equally little, one level
// with the owner comes first, to its right, left, below, above; then the
// corners.
QRect BesideOrOver(const QSize& size, const QRect& owner, const QRect& area)
{
    const int right = owner.right() + 1;
    const int left = owner.left() - size.width();
    const int level = owner.center().x() - size.width() / 2;
    const int below = owner.bottom() + 1;
    const int above = owner.top() - size.height();
    const int middle = owner.center().y() - size.height() / 2;
    const QPoint places[] = {{right, middle}, {left, middle}, {level, below}, {level, above},
                             {right, below},  {left, below},  {right, above}, {left, above}};
    QRect best;
    int bestCovered = 0;
    for (const QPoint& place : places) {
        const QRect rect = KeptInside(QRect(place, size), area);
        const int covered = Covered(rect, owner);
        if (best.isNull() || covered < bestCovered) {
            best = rect;
            bestCovered = covered;
        }
    }
    return best;
}
