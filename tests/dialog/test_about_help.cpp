/*
 * Sends system commands and key presses to the main dialog and checks what they open: popup menus,
 * the About box and the help window. A modal box holds up the call that opened it, so the tests
 * read and close it from a callback given to WhileModal; popup menus are read and closed from a
 * polling timer in the same way. The help window is looked up by object name and may remain from
 * an earlier test, so tests that need it shut hide it first. Placement tests compare window frames
 * with the screen's available area.
 */
#include "covered_area.h"
#include "dialog_driver.h"
#include "while_modal.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <cstdlib>

namespace {

// Looks through the top-level windows afresh on each call and gives null when no viewer has been
// created. A hidden viewer is still found, which is why HelpShown also asks for visibility.
QWidget* HelpViewer()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("helpViewer"))
            return window;
    return nullptr;
}

bool HelpShown()
{
    QWidget* viewer = HelpViewer();
    return viewer && viewer->isVisible();
}

// Hides the viewer without destroying it, so HelpViewer() still finds it afterwards. Does nothing
// when there is no viewer yet.
void HideHelp()
{
    if (QWidget* viewer = HelpViewer())
        viewer->hide();
}

// findChildren searches the whole tree below the window, so labels inside nested widgets count
// too. Labels without text, such as one holding only a picture, are left out.
QStringList Labels(QWidget* window)
{
    QStringList texts;
    for (QLabel* label : window->findChildren<QLabel*>())
        if (!label->text().isEmpty())
            texts << label->text();
    return texts;
}

// Shifts the rectangle without changing its size and moves the window to the resulting corner. A
// window of 400 by 300 centred on (960, 540) goes to (761, 391), as QRect halves 399 and 299 in
// whole numbers.
void MoveCentre(QWidget* window, const QPoint& centre)
{
    QRect placed = window->geometry();
    placed.moveCenter(centre);
    window->move(placed.topLeft());
}

} // namespace

class TestAboutHelp : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void systemMenuEndsWithAbout();
    void shiftF10OpensTheFocusedControlsMenu_data();
    void shiftF10OpensTheFocusedControlsMenu();
    void windowMenuShowsCloseWithItsKey();
    void aboutForItsIdsOnly_data();
    void aboutForItsIdsOnly();
    void aboutBoxShowsItsTexts();
    void aboutBoxCloses_data();
    void aboutBoxCloses();
    void f1OpensHelpWithoutModifiers_data();
    void f1OpensHelpWithoutModifiers();
    void f1OpensHelpOnEveryPress();
    void f1WhileTheAboutBoxIsOpen();
    void helpOpensBesideTheDialog_data();
    void helpOpensBesideTheDialog();
    void aboutOpensWholeOnTheScreen_data();
    void aboutOpensWholeOnTheScreen();
    void secondF1RaisesHelpWhereItIs();
    void helpClosesByKey();
    void missingHelpFileShowsNothing();
};

void TestAboutHelp::systemMenuEndsWithAbout()
{
    DialogDriver driver;
    CMenu* menu = driver.Dialog().GetSystemMenu(FALSE);
    QVERIFY(menu);
    const int count = menu->GetMenuItemCount();
    // With at least three entries, count - 2 is 1 or more, so the separator has something above it
    // to set apart from About.
    QVERIFY(count > 2);
    QCOMPARE(menu->GetMenuState(count - 2) & MF_SEPARATOR, MF_SEPARATOR);
    // The same ID that the About tests below send through OnSysCommand.
    QCOMPARE(menu->GetMenuItemID(count - 1), 0x0010u);
    QCOMPARE(menu->GetMenuString(count - 1).str(), std::string("&About kivrano..."));
}

void TestAboutHelp::shiftF10OpensTheFocusedControlsMenu_data()
{
    // A box has its edit menu; a control with none of its own opens the
    // window's, which ends with About. Each is named for a screen reader.
    const QStringList edit{"Undo", "Cut", "Copy", "Paste", "Delete", "Select All"};
    const QStringList window{"Move", "Close", "About kivrano..."};
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("Login ID box") << IDC_LOGINID << "Edit menu" << edit;
    QTest::newRow("Notes box") << IDC_NOTES << "Edit menu" << edit;
    QTest::newRow("Login button") << IDC_LOGIN << "Window menu" << window;
    QTest::newRow("subject list") << IDC_SUBJECTLIST << "Window menu" << window;
}

void TestAboutHelp::shiftF10OpensTheFocusedControlsMenu()
{
    QFETCH(int, id);
    QFETCH(QString, name);
    QFETCH(QStringList, entries);
    DialogDriver driver;
    Activate(driver.Dialog().GetWidget());
    // An entry reaches across the list's whole extent, far wider than the list.
    driver.Dialog().m_listSubjects.AddString("Apple");
    QVERIFY(driver.Select("Apple"));
    QWidget* control = driver.Control(id);
    control->setFocus();
    QStringList shown;
    QString shownName;
    QPoint shownAt;
    // A popup that runs its own event loop keeps keyClick from returning until it is closed. A
    // timer still fires inside that loop, so it reads the menu and then closes it.
    QTimer poll;
    poll.callOnTimeout([&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            // A popup has no visible title, so its name is asked for through the accessibility
            // interface, as a screen reader would do.
            shownName = QAccessible::queryAccessibleInterface(popup)->text(QAccessible::Name);
            shownAt = popup->pos();
            // As a screen reader reads them: no access key marks.
            for (const QAction* action : popup->actions())
                shown << action->text().remove(u'&');
            popup->close();
        }
    });
    poll.start(20);
    QTest::keyClick(control, Qt::Key_F10, Qt::ShiftModifier);
    // Keeps the event loop running, so the poll also catches a menu that opens only after keyClick
    // has returned.
    QTRY_VERIFY(!shown.isEmpty());
    // Only the listed entries are required; the menu may hold others as well. On failure the
    // message shows what was found.
    for (const QString& entry : entries)
        QVERIFY2(shown.contains(entry), qPrintable(shown.join(", ")));
    QCOMPARE(shownName, name);
    // Beside the focused control, not at the window's corner.
    QVERIFY(QRect(control->mapToGlobal(QPoint(0, 0)), control->size()).contains(shownAt));
    QVERIFY(driver.TakeBoxes().empty());
}

void TestAboutHelp::windowMenuShowsCloseWithItsKey()
{
    DialogDriver driver;
    Activate(driver.Dialog().GetWidget());
    // Stays empty when no entry reads "&Close", so the comparison at the end fails for a missing
    // entry as well as for a missing key.
    QKeySequence key;
    QTimer poll;
    poll.callOnTimeout([&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            for (const QAction* action : popup->actions())
                if (action->text() == QLatin1String("&Close"))
                    key = action->shortcut();
            popup->close();
        }
    });
    poll.start(20);
    QWidget* login = driver.Control(IDC_LOGIN);
    login->setFocus();
    QTest::keyClick(login, Qt::Key_F10, Qt::ShiftModifier);
    QTRY_COMPARE(key, QKeySequence(Qt::ALT | Qt::Key_F4));
}

// The low four bits of a system command are not part of its ID. Masked with 0xFFF0, 0x001F becomes
// 0x0010 and opens About, while 0x0020 stays as it is and 0x000F becomes 0. The rows are the two
// ends of the range and the values just outside it.
void TestAboutHelp::aboutForItsIdsOnly_data()
{
    QTest::addColumn<unsigned>("id");
    QTest::addColumn<bool>("opensAbout");
    QTest::newRow("0x0010") << 0x0010u << true;
    QTest::newRow("0x001F") << 0x001Fu << true;
    QTest::newRow("0x0020") << 0x0020u << false;
    QTest::newRow("0x000F") << 0x000Fu << false;
}

void TestAboutHelp::aboutForItsIdsOnly()
{
    QFETCH(unsigned, id);
    QFETCH(bool, opensAbout);
    DialogDriver driver;
    QString title;
    // The result tells whether a box came up at all, which the rows that expect none depend on.
    // The callback has to close the box, or the command would not return.
    const bool opened = WhileModal(
        [&] { static_cast<CWnd&>(driver.Dialog()).OnSysCommand(id, 0); },
        [&](QWidget* modal) {
            title = modal->windowTitle();
            static_cast<QDialog*>(modal)->reject();
        });
    QCOMPARE(opened, opensAbout);
    // Without a box the title was never set, so there is nothing to compare.
    if (opened)
        QCOMPARE(title, QString("About Kivrano"));
    QVERIFY(driver.Dialog().GetWidget()->isVisible());
}

void TestAboutHelp::aboutBoxShowsItsTexts()
{
    DialogDriver driver;
    QWidget* mainWindow = driver.Dialog().GetWidget();
    QStringList texts;
    QPushButton* defaultButton = nullptr;
    QPoint offCentre;
    // Texts and position are gathered while the box is open and mostly checked after it has
    // closed; the pointer to its button is used only inside the callback.
    QVERIFY(WhileModal(
        [&] { static_cast<CWnd&>(driver.Dialog()).OnSysCommand(0x0010, 0); },
        [&](QWidget* about) {
            texts = Labels(about);
            for (QPushButton* button : about->findChildren<QPushButton*>())
                if (button->isDefault())
                    defaultButton = button;
            QVERIFY(defaultButton);
            QCOMPARE(defaultButton->text(), QString("OK"));
            // Centres of the outer frames are compared, so title bars and borders count for both
            // windows.
            offCentre = about->frameGeometry().center() - mainWindow->frameGeometry().center();
            defaultButton->click();
        }));
    QVERIFY(texts.contains("Kivrano Version 1.5"));
    QVERIFY(texts.contains("Example of how to build MySQL Client program using MySQL++."));
    QVERIFY(texts.filter("Copyright (C) 2026 The Kivrano developers").size() == 1);
    // The Qt version has to be the exact one this test was compiled with. The other two are
    // matched by their first digits only, so "MariaDB 1" accepts 10.x as well as 11.x.
    const QStringList buildNote = texts.filter("Built with ");
    QCOMPARE(buildNote.size(), 1);
    QVERIFY2(buildNote[0].contains("Qt " QT_VERSION_STR) && buildNote[0].contains("MySQL++ 3.")
                 && buildNote[0].contains("MariaDB 1"),
             qPrintable(buildNote[0]));
    // Odd sizes cannot centre to the pixel.
    QVERIFY2(std::abs(offCentre.x()) <= 2 && std::abs(offCentre.y()) <= 2,
             qPrintable(QString("the About box is %1,%2 off centre").arg(offCentre.x()).arg(offCentre.y())));
}

void TestAboutHelp::aboutBoxCloses_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
    // 0 is no key, and the test takes it as the sign to use the mouse instead.
    QTest::newRow("click on OK") << 0;
}

void TestAboutHelp::aboutBoxCloses()
{
    QFETCH(int, key);
    DialogDriver driver;
    QVERIFY(WhileModal(
        [&] { static_cast<CWnd&>(driver.Dialog()).OnSysCommand(0x0010, 0); },
        [&](QWidget* about) {
            // A key goes to the widget that has the focus, as it would for a user, and to the box
            // itself when nothing has it.
            if (key == 0)
                QTest::mouseClick(about->findChild<QPushButton*>(), Qt::LeftButton);
            else
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : about,
                                Qt::Key(key));
        }));
    // The key must close the About box alone; Enter or Escape reaching the main dialog as well
    // could close that too.
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(driver.Dialog().GetWidget()->isVisible());
}

void TestAboutHelp::f1OpensHelpWithoutModifiers_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("opensHelp");
    QTest::newRow("Shift") << int(Qt::ShiftModifier) << false;
    QTest::newRow("Ctrl") << int(Qt::ControlModifier) << false;
    QTest::newRow("Alt") << int(Qt::AltModifier) << false;
    QTest::newRow("none") << int(Qt::NoModifier) << true;
}

void TestAboutHelp::f1OpensHelpWithoutModifiers()
{
    QFETCH(int, modifiers);
    QFETCH(bool, opensHelp);
    // A viewer left visible by an earlier test would make the rows that expect no help fail.
    HideHelp();
    DialogDriver driver;
    Activate(driver.Dialog().GetWidget());
    QTest::keyClick(driver.Control(IDC_LOGINID), Qt::Key_F1, Qt::KeyboardModifiers(modifiers));
    // Checked without waiting, so help has to be shown while the key press is being handled.
    QCOMPARE(HelpShown(), opensHelp);
    QVERIFY(driver.TakeBoxes().empty());
}

// Hiding the viewer before each press makes the second one show a window that already exists, a
// different case from creating it. The title is checked both times.
void TestAboutHelp::f1OpensHelpOnEveryPress()
{
    DialogDriver driver;
    for (int press = 0; press < 2; ++press) {
        HideHelp();
        Activate(driver.Dialog().GetWidget());
        QTest::keyClick(driver.Control(IDC_NOTES), Qt::Key_F1);
        QVERIFY(HelpShown());
        QCOMPARE(HelpViewer()->windowTitle(), QString("Kivrano Help"));
    }
}

// The About box is modal, and F1 has to bring up help without closing the box or taking its place
// as the active modal widget.
void TestAboutHelp::f1WhileTheAboutBoxIsOpen()
{
    HideHelp();
    DialogDriver driver;
    bool shownWithAboutOpen = false;
    QVERIFY(WhileModal(
        [&] { static_cast<CWnd&>(driver.Dialog()).OnSysCommand(0x0010, 0); },
        [&](QWidget* about) {
            about->activateWindow();
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : about, Qt::Key_F1);
            // Read before accept(), because afterwards the box is no longer the active modal
            // widget.
            shownWithAboutOpen = HelpShown() && QApplication::activeModalWidget() == about;
            static_cast<QDialog*>(about)->accept();
        }));
    QVERIFY(shownWithAboutOpen);
}

void TestAboutHelp::helpOpensBesideTheDialog_data()
{
    // Where the dialog's centre is, as a fraction of the screen.
    QTest::addColumn<QPointF>("dialogCentre");
    QTest::newRow("mid screen") << QPointF(0.5, 0.5);
    QTest::newRow("top left") << QPointF(0.3, 0.3);
    QTest::newRow("off the bottom right") << QPointF(0.95, 0.95);
}

void TestAboutHelp::helpOpensBesideTheDialog()
{
    QFETCH(QPointF, dialogCentre);
    HideHelp();
    DialogDriver driver;
    QWidget* dialog = driver.Dialog().GetWidget();
    // The available area leaves out panels and docks, so a window behind one of them counts as off
    // the screen.
    const QRect screen = dialog->screen()->availableGeometry();
    MoveCentre(dialog, QPoint(screen.left() + int(screen.width() * dialogCentre.x()),
                              screen.top() + int(screen.height() * dialogCentre.y())));
    Activate(dialog);
    QTest::keyClick(driver.Control(IDC_LOGINID), Qt::Key_F1);
    QVERIFY(HelpShown());
    const QRect help = HelpViewer()->frameGeometry();
    QVERIFY2(screen.contains(help), qPrintable(QString("help at %1,%2 %3x%4 leaves the screen")
                                                   .arg(help.x()).arg(help.y()).arg(help.width()).arg(help.height())));
    // It covers no more of the dialog than it must: no other place on the
    // screen covers less.
    const QRect owner = dialog->frameGeometry();
    // Compares covered areas and not positions, since several places can be equally good. Where
    // help fits beside the dialog, the least is 0 and any place clear of the dialog passes.
    QCOMPARE(Covered(help, owner), LeastCovered(help.size(), owner, screen));
}

// Fractions of 0 and 1 put the dialog's centre on the edge of the screen. On an area of 1920 by
// 1080 at (0, 0), "off the right" gives (1920, 540), and about half of the dialog hangs over the
// edge.
void TestAboutHelp::aboutOpensWholeOnTheScreen_data()
{
    QTest::addColumn<QPointF>("dialogCentre");
    QTest::newRow("off the left") << QPointF(0.0, 0.5);
    QTest::newRow("off the right") << QPointF(1.0, 0.5);
    QTest::newRow("off the top") << QPointF(0.5, 0.0);
    QTest::newRow("off the bottom right") << QPointF(1.0, 1.0);
}

void TestAboutHelp::aboutOpensWholeOnTheScreen()
{
    QFETCH(QPointF, dialogCentre);
    DialogDriver driver;
    QWidget* dialog = driver.Dialog().GetWidget();
    const QRect screen = dialog->screen()->availableGeometry();
    MoveCentre(dialog, QPoint(screen.left() + int(screen.width() * dialogCentre.x()),
                              screen.top() + int(screen.height() * dialogCentre.y())));
    QRect about;
    QVERIFY(WhileModal(
        [&] { static_cast<CWnd&>(driver.Dialog()).OnSysCommand(IDM_ABOUTBOX, 0); },
        [&](QWidget* box) {
            about = box->frameGeometry();
            static_cast<QDialog*>(box)->accept();
        }));
    // A box simply centred on such a dialog would hang over the edge with it. Staying whole on the
    // screen goes before the centring that aboutBoxShowsItsTexts asks for.
    QVERIFY2(screen.contains(about), qPrintable(QString("About at %1,%2 %3x%4 leaves the screen")
                                                    .arg(about.x()).arg(about.y()).arg(about.width()).arg(about.height())));
}

void TestAboutHelp::secondF1RaisesHelpWhereItIs()
{
    HideHelp();
    DialogDriver driver;
    QWidget* dialog = driver.Dialog().GetWidget();
    Activate(dialog);
    QTest::keyClick(driver.Control(IDC_LOGINID), Qt::Key_F1);
    QVERIFY(HelpShown());
    // The pointer is kept across both presses, so the test relies on the second F1 using the same
    // window again.
    QWidget* help = HelpViewer();
    // Activation arrives from the window system later. Without this wait, the one from the first
    // press could come after the dialog has been activated again and take the keyboard back.
    QVERIFY(QTest::qWaitForWindowActive(help));
    // The user moves help aside and goes back to the dialog.
    const QPoint aside = help->pos() + QPoint(40, 30);
    help->move(aside);
    Activate(dialog);
    QTest::keyClick(driver.Control(IDC_LOGINID), Qt::Key_F1);
    QVERIFY(QTest::qWaitForWindowActive(help));
    // Help must not be placed beside the dialog anew once the user has moved it.
    QCOMPARE(help->pos(), aside);
}

void TestAboutHelp::helpClosesByKey()
{
    HideHelp();
    DialogDriver driver;
    Activate(driver.Dialog().GetWidget());
    QTest::keyClick(driver.Control(IDC_LOGINID), Qt::Key_F1);
    QVERIFY(HelpShown());
    Activate(HelpViewer());
    // Without a window manager there is no title bar to close it by, and
    // nothing else hands the keyboard back to where F1 was pressed.
    QTest::keyClick(HelpViewer(), Qt::Key_W, Qt::ControlModifier);
    QVERIFY(!HelpShown());
    // The viewer is hidden at once, but the dialog becomes active only when the window system says
    // so, hence the retrying check.
    QTRY_COMPARE(QApplication::activeWindow(), driver.Dialog().GetWidget());
}

void TestAboutHelp::missingHelpFileShowsNothing()
{
    // Run from a folder of its own, where no help file lies beside it.
    if (qEnvironmentVariableIsEmpty("KIVRANO_NO_HELP_FILE"))
        QSKIP("runs as test_about_help_without_file");
    // A help file here means the test was started from the wrong folder and fails it. An installed
    // one, checked next, depends on the machine, so that only skips the test.
    QVERIFY(!QFile::exists(QCoreApplication::applicationDirPath() + "/kivrano.chm"));
    if (QFile::exists(KIVRANO_HELP_DIR "/kivrano.chm"))
        QSKIP("an installed help file exists on this machine");
    DialogDriver driver;
    // The second press shows that the first one left no half-made viewer behind and did not change
    // how F1 answers.
    for (int press = 0; press < 2; ++press) {
        Activate(driver.Dialog().GetWidget());
        QTest::keyClick(driver.Control(IDC_LOGINID), Qt::Key_F1);
        // Asks that no viewer exists at all, hidden ones included. That holds only in a process
        // where no other test has opened help, which is why this one runs separately.
        QVERIFY(!HelpViewer());
        QVERIFY(driver.TakeBoxes().empty());
        QVERIFY(!QApplication::activeModalWidget());
    }
}

QTEST_MAIN(TestAboutHelp)
#include "test_about_help.moc"
