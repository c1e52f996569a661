/*
 * Opens real message boxes through ShowMessageBox and checks their content, their place on the
 * screen and the return of the keyboard. The call lasts as long as the box is open, so each test
 * hands WhileModal two callables: one opens the box, the other inspects or answers it meanwhile.
 */
#include "platform/qt/show_message_box.h"
#include "while_modal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>

class TestMessageBox : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showsTheRealBox_data();
    void showsTheRealBox();
    void opensWholeOnTheOwnersScreen();
    void handsTheKeyboardBackToItsOwner_data();
    void handsTheKeyboardBackToItsOwner();
};

void TestMessageBox::showsTheRealBox_data()
{
    QTest::addColumn<unsigned>("type");
    QTest::addColumn<int>("icon");
    QTest::newRow("exclamation") << (MB_OK | MB_ICONEXCLAMATION) << int(QMessageBox::Warning);
    QTest::newRow("error") << (MB_OK | MB_ICONERROR) << int(QMessageBox::Critical);
}

void TestMessageBox::showsTheRealBox()
{
    QFETCH(unsigned, type);
    QFETCH(int, icon);
    QWidget owner;
    owner.show();

    // A server's message may look like markup; it is shown as it came.
    const std::string text = "Unknown column '<b>x</b>' in 'field list'";
    int result = 0;
    const bool seen = WhileModal(
        [&] { result = ShowMessageBox(&owner, text, "Save/Update Query Error!", type); },
        [&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            QCOMPARE(box->windowTitle(), QString("Save/Update Query Error!"));
            QCOMPARE(box->text(), QString::fromStdString(text));
            // text() gives the same string under any format, so this is the check that the tags
            // are not rendered.
            QCOMPARE(box->textFormat(), Qt::PlainText);
            QCOMPARE(int(box->icon()), icon);
            QCOMPARE(box->buttons().size(), 1);
            QCOMPARE(box->parentWidget(), &owner);
            QTest::mouseClick(box->buttons().first(), Qt::LeftButton);
        });
    QVERIFY(seen);
    QCOMPARE(result, 1);
}

void TestMessageBox::opensWholeOnTheOwnersScreen()
{
    // An owner most of the way off the screen's bottom right corner.
    QWidget owner;
    owner.resize(700, 540);
    const QRect screen = owner.screen()->availableGeometry();
    // The owner's centre lands about 200 pixels right of the corner and 170 below it (350 - 150
    // and 270 - 100), so a box simply centred on the owner would leave the screen.
    owner.move(screen.bottomRight() - QPoint(150, 100));
    owner.show();
    QRect shown;
    QVERIFY(WhileModal([&] { ShowMessageBox(&owner, "Record Added!", "Query Success!", MB_OK | MB_ICONEXCLAMATION); },
                       [&](QWidget* box) { shown = box->frameGeometry(); }));
    QVERIFY2(screen.contains(shown), qPrintable(QString("the box at %1,%2 %3x%4 leaves the screen")
                                                    .arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())));
}

void TestMessageBox::handsTheKeyboardBackToItsOwner_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

// Without a window manager nothing else gives the owner the keyboard back
// once the box is gone, and typing would go nowhere.
void TestMessageBox::handsTheKeyboardBackToItsOwner()
{
    QFETCH(int, key);
    QWidget owner;
    owner.show();
    owner.activateWindow();
    // The owner has to be active beforehand, or the last check could not show that the keyboard
    // came back to it.
    QVERIFY(QTest::qWaitForWindowActive(&owner));
    const auto open = [&] { ShowMessageBox(&owner, "Please enter Login ID!", "Input Error!", MB_OK | MB_ICONEXCLAMATION); };
    QVERIFY(WhileModal(open, [&](QWidget* box) {
        // focusWidget() follows the active window, so the key waits until the box is active;
        // sooner, it could reach the owner or find no widget.
        QVERIFY(QTest::qWaitForWindowActive(box));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    }));
    // Activation arrives through the event loop, so this polls instead of comparing once.
    QTRY_COMPARE(QApplication::activeWindow(), &owner);
}

QTEST_MAIN(TestMessageBox)
#include "test_message_box.moc"
