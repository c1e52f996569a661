/*
 * Builds the program's dialog and a plain window side by side, alters the plain one in a single
 * way per data row, and checks what WindowDifference says about the pair. The data method supplies
 * each row's change and the words expected in the answer. Qt Test then calls the test method once
 * per row, so both windows are built anew and no change reaches the next row.
 */
#include "dialog_driver.h"
#include "plain_notes_window.h"
#include "same_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

using Change = std::function<void(PlainNotesWindow&)>;
// Qt carries test data in QVariant, which takes a std::function only once it is declared as a
// metatype.
Q_DECLARE_METATYPE(Change)

class TestSameWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void plainWindowIsTheProgramsWindow_data();
    void plainWindowIsTheProgramsWindow();
};

// The unchanged plain window must pass; each change to it is a way the
// floor could drift from the program and must be told.
void TestSameWindow::plainWindowIsTheProgramsWindow_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("told");
    QTest::newRow("unchanged") << Change([](PlainNotesWindow&) {}) << QString();
    QTest::newRow("title") << Change([](PlainNotesWindow& plain) { plain.setWindowTitle("Notes"); })
                           << "title differs";
    QTest::newRow("font") << Change([](PlainNotesWindow& plain) {
        QFont font = plain.font();
        font.setPointSize(font.pointSize() + 1);
        plain.setFont(font);
    }) << "font differs";
    QTest::newRow("flags") << Change([](PlainNotesWindow& plain) {
        plain.setWindowFlag(Qt::WindowMaximizeButtonHint);
    }) << "flags differ";
    // The window owns the label as its parent. Added after show(), the label stays hidden, yet it
    // must be counted.
    QTest::newRow("one control more") << Change([](PlainNotesWindow& plain) { new QLabel(&plain); })
                                      << "controls, the program's";
    // Restacking changes the order among the window's children and leaves every position and size
    // as it was.
    QTest::newRow("controls in another order") << Change([](PlainNotesWindow& plain) {
        plain.login->stackUnder(plain.password);
    }) << "is a QPushButton";
    QTest::newRow("button a pixel off") << Change([](PlainNotesWindow& plain) {
        plain.save->move(plain.save->pos() + QPoint(1, 0));
    }) << "is placed or sized otherwise";
    QTest::newRow("label beyond its slack") << Change([](PlainNotesWindow& plain) {
        QLabel* label = plain.findChild<QLabel*>();
        label->move(label->pos() + QPoint(0, 5));
    }) << "is placed elsewhere";
    QTest::newRow("box disabled") << Change([](PlainNotesWindow& plain) { plain.loginId->setEnabled(false); })
                                  << "is disabled";
}

void TestSameWindow::plainWindowIsTheProgramsWindow()
{
    QFETCH(Change, change);
    QFETCH(QString, told);
    DialogDriver program;
    PlainNotesWindow plain;
    plain.show();
    change(plain);
    const QString difference = QString::fromStdString(WindowDifference(program.Dialog().GetWidget(), &plain));
    // Every string contains the empty one, so the unchanged row needs an exact comparison.
    if (told.isEmpty())
        QCOMPARE(difference, QString());
    else
        QVERIFY2(difference.contains(told), qPrintable(difference));
}

QTEST_MAIN(TestSameWindow)
#include "test_same_window.moc"
