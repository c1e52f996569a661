/*
 * Grows a static text's rectangle within the empty space around it. FreeRoom measures that space
 * and FittingSize tries widths against the text's wrapped bounds. FitLabel turns the chosen size
 * into edges; the top never moves and no side shrinks.
 */
#include "platform/qt/label_fitting.h"

#include <algorithm>

namespace {

// QRect's right and bottom are inclusive, so a distance of 2 leaves one pixel free: a control at x
// 100 ends the room at 98.
constexpr int kClearance = 2;

QRect FreeRoom(const QRect& label, const QList<QRect>& frames, const QList<QRect>& controls, const QRect& dialogArea)
{
    QRect area = dialogArea;
    for (const QRect& frame : frames)
        if (frame.contains(label) && area.contains(frame))
            area = frame;
    QRect room = area.adjusted(kClearance, kClearance, -kClearance, -kClearance);
    for (const QRect& box : controls) {
        if (box.bottom() < label.top() || box.top() > label.bottom())
            continue;
        if (box.left() > label.right())
            room.setRight(std::min(room.right(), box.left() - kClearance));
        else if (box.right() < label.left())
            room.setLeft(std::max(room.left(), box.right() + kClearance));
    }
    // Comes after the sideways limits, since a control below counts only if it lies under the
    // room's final width.
    for (const QRect& box : controls)
        if (box.top() > label.bottom() && box.right() >= room.left() && box.left() <= room.right())
            room.setBottom(std::min(room.bottom(), box.top() - kClearance));
    return room;
}

// The smallest size that shows all of the text, wrapped as it wraps: the
// narrowest width from the label's own up to the widest that keeps its
// height, else the widest and the height the text then needs, up to the
// tallest.
QSize FittingSize(const TextBounds& text, const QSize& size, int widest, int tallest)
{
    // A word wider than the width gives tallest + 1, which exceeds the label's height and so
    // cannot pass as a fit.
    const auto heightAt = [&](int width) {
        const QRect bounds = text(QRect(0, 0, width, tallest));
        return bounds.width() <= width ? bounds.height() : tallest + 1;
    };
    for (int width = size.width(); width < widest; ++width)
        if (heightAt(width) <= size.height())
            return QSize(width, size.height());
    return QSize(std::max(widest, size.width()), std::clamp(heightAt(widest), size.height(), tallest));
}

} // namespace

QRect FitLabel(const QRect& label, const TextBounds& text, const QList<QRect>& frames, const QList<QRect>& controls,
               const QRect& dialogArea)
{
    const QRect room = FreeRoom(label, frames, controls, dialogArea);
    // At least the label's own height, so that the bounds of std::clamp in FittingSize stay in
    // order.
    const int tallest = std::max(room.bottom(), label.bottom()) - label.top() + 1;
    QSize needed = FittingSize(text, label.size(), room.right() - std::min(room.left(), label.left()) + 1, tallest);
    if (needed.height() > label.height())
        needed = FittingSize(text, label.size(), std::max(room.right(), label.right()) - label.left() + 1, tallest);
    const int missing = needed.width() - label.width();
    // A label 60 wide that needs 90, with 20 free on the right, takes those 20 and up to 10 on the
    // left.
    const int toRight = std::clamp(room.right() - label.right(), 0, std::max(missing, 0));
    const int toLeft = std::clamp(label.left() - room.left(), 0, std::max(missing - toRight, 0));
    return label.adjusted(-toLeft, 0, toRight, needed.height() - label.height());
}
