#pragma once

// How much of one window another covers, and the least it could, found by
// trying every place: what the help window's placement is checked against.

#include <QRect>

#include <algorithm>

inline long long Covered(const QRect& rect, const QRect& owner)
{
    const QRect common = rect.intersected(owner);
    return common.isEmpty() ? 0 : static_cast<long long>(common.width()) * common.height();
}

// The least any rectangle of this size inside area covers of owner.
inline long long LeastCovered(const QSize& size, const QRect& owner, const QRect& area)
{
    long long least = Covered(QRect(area.topLeft(), size), owner);
    for (int x = area.left(); x + size.width() - 1 <= area.right(); ++x)
        for (int y = area.top(); y + size.height() - 1 <= area.bottom(); ++y)
            least = std::min(least, Covered(QRect(QPoint(x, y), size), owner));
    return least;
}
