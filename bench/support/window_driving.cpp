#include "window_driving.h"

#include "bench_util.h"

#include <QTest>
#include <QWidget>

// Qt paints a typed text a few milliseconds later, on a timer, and the
// pressed button's immediate repaint would take that paint along if it
// were still due: a user's click comes long after the typing has been
// painted.
void SettleWindow(QWidget* window)
{
    if (!window->isActiveWindow()) {
        window->activateWindow();
        Require(QTest::qWaitForWindowActive(window), "a window did not become active");
    }
    Drain();
    window->repaint();
    Drain();
}

// Qt's item views open an entry on the double-click only when the press
// before it was on the same entry.
void DoubleClick(QWidget* viewport, QPoint where)
{
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, where);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, where);
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, where);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, where);
}

void ExpectTexts(const std::vector<std::string>& shown, const std::vector<std::string>& texts,
                 const std::string& what)
{
    bool same = shown.size() == texts.size();
    for (std::size_t index = 0; same && index < texts.size(); ++index)
        same = shown[index].ends_with(": " + texts[index]);
    if (!same) {
        std::string message = what + " showed other message boxes than expected:";
        for (const std::string& box : shown)
            message += "\n  " + box;
        Fail(message);
    }
}
