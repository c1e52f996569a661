/*
 * Tests two placement functions on plain rectangles, with no window shown. KeptInside is compared
 * with exact positions. BesideOrOver is held to properties instead: the size kept, the whole
 * rectangle within the area, and the owner covered by just the amount LeastCovered gives. Several
 * places can tie for that, so no single position is demanded.
 */
#include "platform/qt/window_placement.h"

#include "covered_area.h"

#include <QTest>

class TestWindowPlacement : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keptInside_data();
    void keptInside();
    void besideOrOver_data();
    void besideOrOver();
};

void TestWindowPlacement::keptInside_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("inside stays") << QRect(100, 100, 300, 200) << QPoint(100, 100);
    QTest::newRow("off the left") << QRect(-50, 100, 300, 200) << QPoint(0, 100);
    QTest::newRow("off the right") << QRect(1100, 100, 300, 200) << QPoint(980, 100);
    QTest::newRow("off the top") << QRect(100, -1, 300, 200) << QPoint(100, 0);
    // Each axis is pulled back on its own: 1280 - 386 = 894 and 1024 - 200 = 824.
    QTest::newRow("off the bottom right") << QRect(1162, 872, 386, 200) << QPoint(894, 824);
    // 1400 pixels cannot fit in 1280, so the left edge is kept in view and the excess hangs off
    // the right.
    QTest::newRow("wider than the screen") << QRect(-20, 100, 1400, 200) << QPoint(0, 100);
}

void TestWindowPlacement::keptInside()
{
    QFETCH(QRect, rect);
    QFETCH(QPoint, expected);
    const QRect kept = KeptInside(rect, QRect(0, 0, 1280, 1024));
    QCOMPARE(kept.topLeft(), expected);
    QCOMPARE(kept.size(), rect.size());
}

void TestWindowPlacement::besideOrOver_data()
{
    // Help's frame, the notes window's frame, the screen's free area.
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("owner");
    QTest::addColumn<QRect>("area");
    const QSize help(642, 505);
    // No side has room: 605 pixels on the left and 603 on the right for a width of 642, 254 above
    // and 253 below for a height of 505. In the top left corner the overlap is 37 by 251.
    QTest::newRow("1920x1080, centred") << help << QRect(605, 254, 712, 573) << QRect(0, 0, 1920, 1080);
    QTest::newRow("1920x1080, at the right") << help << QRect(1208, 254, 712, 573) << QRect(0, 0, 1920, 1080);
    QTest::newRow("1280x1024, centred") << help << QRect(284, 215, 712, 573) << QRect(0, 0, 1280, 1024);
    QTest::newRow("1280x1024, top left") << help << QRect(0, 0, 712, 573) << QRect(0, 0, 1280, 1024);
    QTest::newRow("1280x1024, partly off") << help << QRect(-300, 700, 712, 573) << QRect(0, 0, 1280, 1024);
    QTest::newRow("800x600, nearly covered") << help << QRect(44, 13, 712, 573) << QRect(0, 0, 800, 600);
    QTest::newRow("a panel at the top") << help << QRect(284, 215, 712, 573) << QRect(0, 32, 1280, 992);
    // The area starts at x 1280, so a position reckoned from 0 could fall outside it.
    QTest::newRow("second screen") << help << QRect(1500, 100, 712, 573) << QRect(1280, 0, 1280, 1024);
}

void TestWindowPlacement::besideOrOver()
{
    QFETCH(QSize, size);
    QFETCH(QRect, owner);
    QFETCH(QRect, area);
    const QRect placed = BesideOrOver(size, owner, area);
    QCOMPARE(placed.size(), size);
    QVERIFY2(area.contains(placed), qPrintable(QString("placed at %1,%2").arg(placed.x()).arg(placed.y())));
    QCOMPARE(Covered(placed, owner), LeastCovered(size, owner, area));
    // Where nothing need be covered, it sits level with the owner.
    if (Covered(placed, owner) == 0) {
        // QRect edges are inclusive, so these two tell whether the rectangles share a row or a
        // column of pixels. A place off diagonally shares neither and fails.
        const bool besideIt = placed.top() <= owner.bottom() && placed.bottom() >= owner.top();
        const bool aboveOrBelow = placed.left() <= owner.right() && placed.right() >= owner.left();
        QVERIFY(besideIt || aboveOrBelow);
    }
}

QTEST_MAIN(TestWindowPlacement)
#include "test_window_placement.moc"
