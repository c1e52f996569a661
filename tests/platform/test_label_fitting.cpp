/*
 * Tests how FitLabel sizes and moves a label among the other controls of a dialog. Each data row
 * gives the label, its text, the surroundings and the rectangle that must come back.
 * MonospaceBounds is passed in to measure the text, so the expected pixels follow from character
 * counts and not from an installed font.
 */
#include "platform/qt/label_fitting.h"

#include <QTest>

#include <algorithm>

namespace {

constexpr int kCharWidth = 6;
constexpr int kLineHeight = 10;

// The text as a fixed-width font wraps it: at spaces, a word too long for
// the box on a line of its own.
QRect MonospaceBounds(const QString& text, const QRect& box)
{
    int lines = 1;
    int widest = 0;
    int line = 0;
    for (const QString& word : text.split(u' ')) {
        const int joined = line == 0 ? int(word.size()) : line + 1 + int(word.size());
        // A line that exactly fills the box stays whole. The first word of a line is taken
        // whatever its width, so the result can be wider than the box.
        if (line > 0 && joined * kCharWidth > box.width()) {
            widest = std::max(widest, line * kCharWidth);
            ++lines;
            line = int(word.size());
        } else {
            line = joined;
        }
    }
    widest = std::max(widest, line * kCharWidth);
    return QRect(box.topLeft(), QSize(widest, lines * kLineHeight));
}

} // namespace

class TestLabelFitting : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void labelTakesTheRoomItsTextNeeds_data();
    void labelTakesTheRoomItsTextNeeds();
};

void TestLabelFitting::labelTakesTheRoomItsTextNeeds_data()
{
    QTest::addColumn<QRect>("label");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<QRect>>("frames");
    QTest::addColumn<QList<QRect>>("controls");
    QTest::addColumn<QRect>("expected");

    // In a dialog of 200 by 100 pixels; "a longer label" is 84 pixels wide
    // on one line, 48 on the longer of two.
    const QList<QRect> none;
    QTest::newRow("fits as it is") << QRect(10, 10, 60, 10) << "label" << none << none << QRect(10, 10, 60, 10);
    QTest::newRow("grows to the right") << QRect(10, 10, 60, 10) << "a longer label" << none << none
                                        << QRect(10, 10, 84, 10);
    // The left control ends at x 19 and the right one starts at 106. With one pixel kept clear of
    // each, 21 to 104 is exactly the 84 needed.
    QTest::newRow("then to the left, between the controls on its row")
        << QRect(40, 10, 60, 10) << "a longer label" << none
        << QList<QRect>{QRect(106, 10, 40, 10), QRect(0, 5, 20, 20)} << QRect(21, 10, 84, 10);
    QTest::newRow("controls above and below its row leave its width")
        << QRect(10, 10, 60, 10) << "a longer label" << none
        << QList<QRect>{QRect(80, 0, 40, 8), QRect(80, 30, 40, 10)} << QRect(10, 10, 84, 10);
    QTest::newRow("takes a line more where its row cannot hold it, left edge kept")
        << QRect(10, 10, 60, 10) << "a longer label" << none << QList<QRect>{QRect(82, 10, 40, 10)}
        << QRect(10, 10, 71, 20);
    // Words of 24 pixels go one to a line in a width of 31, so the text wants a height of 30. The
    // control at y 32 leaves 21, with one pixel clear.
    QTest::newRow("down no further than the control below")
        << QRect(10, 10, 30, 10) << "aaaa bbbb cccc" << none
        << QList<QRect>{QRect(42, 0, 20, 100), QRect(10, 32, 30, 10)} << QRect(10, 10, 31, 21);
    // The text is 138 pixels long, which the outer box could hold on one line. The inner box ends
    // at x 99 and the label at 97, so it wraps to two lines.
    QTest::newRow("inside the innermost group box around it")
        << QRect(10, 10, 60, 10) << "a longer label and more" << QList<QRect>{QRect(0, 0, 160, 80), QRect(0, 0, 100, 50)}
        << none << QRect(10, 10, 88, 20);
}

void TestLabelFitting::labelTakesTheRoomItsTextNeeds()
{
    QFETCH(QRect, label);
    QFETCH(QString, text);
    QFETCH(QList<QRect>, frames);
    QFETCH(QList<QRect>, controls);
    QFETCH(QRect, expected);

    const auto bounds = [&](const QRect& box) { return MonospaceBounds(text, box); };
    QCOMPARE(FitLabel(label, bounds, frames, controls, QRect(0, 0, 200, 100)), expected);
}

QTEST_APPLESS_MAIN(TestLabelFitting)
#include "test_label_fitting.moc"
