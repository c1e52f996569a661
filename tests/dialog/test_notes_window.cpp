/*
 * Drives the notes dialog through DialogDriver with simulated keys, clicks and system commands,
 * then checks its controls, focus, position and message boxes. Each test builds its own driver,
 * and those that need the logged-in state fake it with PretendLoggedIn instead of calling the
 * driver's login. Two things outlive a single dialog and are checked as such: the global
 * g_nEditMode and the application's override cursor. Functions ending in _data fill a table, and
 * Qt Test runs the test of the same name once for each of its rows.
 */
#include "dialog_driver.h"

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QTestEventList>

#include <initializer_list>

namespace {

// Enabled while logged out and disabled while logged in, the reverse of kCommandButtons. Tests
// check both lists together, so a half-done switch between the two states fails.
constexpr std::initializer_list<int> kLoginControls = {IDC_LOGINID, IDC_PASSWORD, IDC_LOGIN};
constexpr std::initializer_list<int> kCommandButtons = {IDC_SEARCH, IDC_SAVE,   IDC_DELETE,
                                                        IDC_CLEAR,  IDC_RELOAD, IDC_LOGOUT};
// Enabled at the start and left alone by PretendLoggedIn. IDC_SUBJECT is the exception later on:
// it is disabled while an opened note is being edited, so don't check this list in that state.
constexpr std::initializer_list<int> kAlwaysEnabled = {IDC_SUBJECT,  IDC_SEARCHTEXT, IDC_SUBJECTLIST, IDC_DATE,
                                                       IDC_KEYWORDS, IDC_NOTES,      IDC_REMARKS,     IDCANCEL};

// QVERIFY2 returns from this helper only. After a failure the calling test runs on, although it is
// already marked as failed, and the remaining ids of the list go unchecked. The message names the
// control, since the failing line is the same for all of them.
void VerifyEnabled(const DialogDriver& driver, std::initializer_list<int> ids, bool enabled)
{
    for (int id : ids)
        QVERIFY2(driver.IsEnabled(id) == enabled, qPrintable(QString("control %1").arg(id)));
}

// Logged in as far as the window knows: what a successful login leaves.
void PretendLoggedIn(DialogDriver& driver)
{
    // Only the enabled states change here. The text boxes, the members behind them and g_nEditMode
    // keep their values, so a test that needs those set must do it itself.
    for (int id : kLoginControls)
        driver.Dialog().GetDlgItem(id)->EnableWindow(FALSE);
    for (int id : kCommandButtons)
        driver.Dialog().GetDlgItem(id)->EnableWindow(TRUE);
}

// The pointer's shape over every window of the program, if one is set.
Qt::CursorShape ShapeOverAll()
{
    // The override cursor is null when none is set, and that case is reported as an arrow. A
    // result of Qt::ArrowCursor therefore also means that no override is in force.
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::ArrowCursor;
}

} // namespace

class TestNotesWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startsLoggedOut();
    void controlsCarryTheirIdsAndLabels();
    void tabOrderIsTheTemplateOrder();
    void closingEndsTheDialog_data();
    void closingEndsTheDialog();
    void enterDoesNothing();
    void enterInNotesStartsANewLine();
    void escapeEndsTheDialog();
    void ctrlTabTypesATab_data();
    void ctrlTabTypesATab();
    void keyboardMove_data();
    void keyboardMove();
    void keyboardMoveWaitsWhileAwayFromTheWindow();
    void keyboardMoveEndsWithItsWindow();
    void keyboardMoveKeepsTheWindowOnTheScreen();
    void clearEmptiesNoteAndList();
    void logoutEmptiesEverything();
};

void TestNotesWindow::startsLoggedOut()
{
    DialogDriver driver;
    VerifyEnabled(driver, kLoginControls, true);
    VerifyEnabled(driver, kCommandButtons, false);
    VerifyEnabled(driver, kAlwaysEnabled, true);
    for (int id : {IDC_LOGINID, IDC_PASSWORD, IDC_SEARCHTEXT, IDC_DATE, IDC_SUBJECT, IDC_KEYWORDS, IDC_NOTES,
                   IDC_REMARKS})
        QCOMPARE(driver.Text(id), std::string());
    QVERIFY(driver.ListEntries().empty());
    QCOMPARE(g_nEditMode, 0);
    // Focus arrives through the event loop after the window is shown, so this polls for it; a
    // plain QVERIFY could run too early.
    QTRY_VERIFY(driver.Control(IDC_LOGINID)->hasFocus());
    QCOMPARE(qobject_cast<QLineEdit*>(driver.Control(IDC_PASSWORD))->echoMode(), QLineEdit::Password);
}

void TestNotesWindow::controlsCarryTheirIdsAndLabels()
{
    DialogDriver driver;
    const std::pair<int, const char*> labelled[] = {
        {IDC_LOGINID, "Login ID"}, {IDC_PASSWORD, "Password"},          {IDC_SEARCHTEXT, "Search text"},
        {IDC_DATE, "Date"},        {IDC_SUBJECT, "Subject"},            {IDC_KEYWORDS, "Keywords"},
        {IDC_NOTES, "Notes"},      {IDC_SUBJECTLIST, "List of Subjects"}, {IDC_REMARKS, "Remarks"},
    };
    // The boxes hold no caption of their own, so the accessible name is what tells a screen reader
    // which box has the focus.
    for (const auto& [id, label] : labelled)
        QCOMPARE(driver.Control(id)->accessibleName(), QString(label));
}

void TestNotesWindow::tabOrderIsTheTemplateOrder()
{
    DialogDriver driver;
    QWidget* first = driver.Control(IDC_LOGINID);
    QStringList order;
    QWidget* widget = first;
    // The focus chain is a ring, so the walk ends when it comes back to the Login ID box. A do
    // loop is needed because the start and the end are the same widget: a while loop would stop
    // before its first step.
    do {
        // The chain also holds widgets that Tab skips and unnamed inner parts of compound widgets;
        // both are left out. What remains is named by its control id in decimal, which is what the
        // expected list spells out.
        if (widget->focusPolicy() & Qt::TabFocus && !widget->objectName().isEmpty())
            order << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != first);
    // The Logout button sits beside Login but comes last; Close is no stop.
    QCOMPARE(order, (QStringList{"1000", "1001", "1002", "1011", "1012", "1003", "1004", "1005", "1006", "1007",
                                 "1008", "1009", "1010", "1013", "1014", "1015"}));
}

void TestNotesWindow::closingEndsTheDialog_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Close button") << "button";
    QTest::newRow("title bar's close") << "title bar";
    QTest::newRow("system menu's Close") << "system menu";
    // Where no window manager takes the key first.
    QTest::newRow("Alt+F4") << "Alt+F4";
}

void TestNotesWindow::closingEndsTheDialog()
{
    QFETCH(QString, how);
    DialogDriver driver;
    // The command buttons are enabled first, so that the dialog is closed as a logged-in user
    // would close it.
    PretendLoggedIn(driver);
    QWidget* window = driver.Dialog().GetWidget();
    if (how == "button") {
        driver.Click(IDCANCEL);
    } else if (how == "title bar") {
        window->close();
    } else if (how == "Alt+F4") {
        // The key goes to a child control, not to the window, so this also shows that Alt+F4 works
        // while a text box has the focus.
        Activate(window);
        QTest::keyClick(driver.Control(IDC_SEARCHTEXT), Qt::Key_F4, Qt::AltModifier);
    } else {
        // The row "system menu" lands here, as would any other string missing from the tests
        // above, so a new way of closing needs its own branch.
        static_cast<CWnd&>(driver.Dialog()).OnSysCommand(SC_CLOSE, 0);
    }
    QTRY_VERIFY(!window->isVisible());
    // An empty list means that closing asked no question and reported no error.
    QVERIFY(driver.TakeBoxes().empty());
}

void TestNotesWindow::enterDoesNothing()
{
    DialogDriver driver;
    driver.Type(IDC_LOGINID, "someone");
    // Return in these controls could set off a default button. That would close the dialog,
    // disable Login or bring up a message box, and the three checks after the loop look for one of
    // these each.
    for (int id : {IDC_LOGINID, IDC_PASSWORD, IDC_SUBJECTLIST}) {
        driver.Control(id)->setFocus();
        QTest::keyClick(driver.Control(id), Qt::Key_Return);
    }
    QVERIFY(driver.Dialog().GetWidget()->isVisible());
    QVERIFY(driver.IsEnabled(IDC_LOGIN));
    QVERIFY(driver.TakeBoxes().empty());
}

void TestNotesWindow::enterInNotesStartsANewLine()
{
    DialogDriver driver;
    for (int id : {IDC_NOTES, IDC_REMARKS}) {
        driver.Control(id)->setFocus();
        QTest::keyClicks(driver.Control(id), "one");
        QTest::keyClick(driver.Control(id), Qt::Key_Return);
        QTest::keyClicks(driver.Control(id), "two");
        // A new note's line break, as the Windows desks write it.
        QCOMPARE(driver.Text(id), std::string("one\r\ntwo"));
    }
    QVERIFY(driver.Dialog().GetWidget()->isVisible());
}

void TestNotesWindow::escapeEndsTheDialog()
{
    DialogDriver driver;
    PretendLoggedIn(driver);
    driver.Type(IDC_NOTES, "typed, never saved");
    QTest::keyClick(driver.Control(IDC_SUBJECT), Qt::Key_Escape);
    // Ending the dialog may leave it without a widget or with a hidden one. Both count as ended,
    // and the null test must come first because the condition is evaluated again and again.
    QTRY_VERIFY(!driver.Dialog().GetWidget() || !driver.Dialog().GetWidget()->isVisible());
    QVERIFY(driver.TakeBoxes().empty());
}

void TestNotesWindow::ctrlTabTypesATab_data()
{
    QTest::addColumn<int>("id");
    // The control that a plain Tab must reach from the box. After Remarks that is Save, which can
    // take the focus only while it is enabled.
    QTest::addColumn<int>("next");
    QTest::newRow("Notes") << IDC_NOTES << IDC_REMARKS;
    QTest::newRow("Remarks") << IDC_REMARKS << IDC_SAVE;
}

void TestNotesWindow::ctrlTabTypesATab()
{
    QFETCH(int, id);
    QFETCH(int, next);
    DialogDriver driver;
    // Tab passes over disabled widgets. Without this, Save would be skipped and the Remarks row
    // would fail.
    PretendLoggedIn(driver);
    // hasFocus() is true only in the active window, so the focus checks below depend on this.
    Activate(driver.Dialog().GetWidget());
    QWidget* box = driver.Control(id);
    box->setFocus();
    QTest::keyClicks(box, "one");
    QTest::keyClick(box, Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClicks(box, "two");
    QCOMPARE(driver.Text(id), std::string("one\ttwo"));
    // Ctrl+Tab must do one thing only: put the tab into the text, here between "one" and "two",
    // without also moving the focus.
    QVERIFY(box->hasFocus());
    // Tab alone still moves on.
    QTest::keyClick(box, Qt::Key_Tab);
    QCOMPARE(driver.Text(id), std::string("one\ttwo"));
    QVERIFY(driver.Control(next)->hasFocus());
}

void TestNotesWindow::keyboardMove_data()
{
    // Keys and a click after Move from the system menu, and where the
    // window's corner then is, from where it was.
    QTest::addColumn<QTestEventList>("input");
    QTest::addColumn<QPoint>("offset");
    QTestEventList steps;
    // An arrow moves the window ten pixels, so three to the right and one down give the offset
    // (30, 10) used in the rows below.
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down})
        steps.addKeyClick(key);
    // Copying a QTestEventList copies its events, so each row can add its own ending without
    // changing the shared four steps.
    QTestEventList ended = steps;
    ended.addKeyClick(Qt::Key_Return);
    QTest::newRow("arrows, then Return") << ended << QPoint(30, 10);
    QTestEventList fine;
    fine.addKeyClick(Qt::Key_Left, Qt::ControlModifier);
    fine.addKeyClick(Qt::Key_Up, Qt::ControlModifier);
    fine.addKeyClick(Qt::Key_Enter);
    QTest::newRow("Ctrl and an arrow: a pixel") << fine << QPoint(-1, -1);
    // The same four arrows as before, but the expected offset is zero: Escape must undo the whole
    // move and not just the last step.
    QTestEventList cancelled = steps;
    cancelled.addKeyClick(Qt::Key_Escape);
    QTest::newRow("Escape puts it back") << cancelled << QPoint(0, 0);
    QTestEventList clicked = steps;
    clicked.addMouseClick(Qt::LeftButton);
    QTest::newRow("a click ends it") << clicked << QPoint(30, 10);
    // Space would press the focused Login button and Tab would leave it, so these keys show that
    // the move swallows what it doesn't use. The offset stays at (30, 10), and the Return after
    // them must still end the move.
    QTestEventList others = steps;
    for (Qt::Key key : {Qt::Key_A, Qt::Key_Space, Qt::Key_F10, Qt::Key_Tab})
        others.addKeyClick(key);
    others.addKeyClick(Qt::Key_Return);
    QTest::newRow("other keys do nothing") << others << QPoint(30, 10);
}

void TestNotesWindow::keyboardMove()
{
    QFETCH(QTestEventList, input);
    QFETCH(QPoint, offset);
    DialogDriver driver;
    QWidget* window = driver.Dialog().GetWidget();
    Activate(window);
    // The expected position is relative to this one, since the place where the window opens
    // depends on the screen and the window manager. Take it before the move starts.
    const QPoint start = window->pos();
    QWidget* login = driver.Control(IDC_LOGIN);
    // The description checked below is read from the control that has the focus, so Login must
    // have it before the move begins.
    login->setFocus();
    static_cast<CWnd&>(driver.Dialog()).OnSysCommand(SC_MOVE, 0);
    // The pointer and a screen reader say that the window is moving.
    QCOMPARE(ShapeOverAll(), Qt::SizeAllCursor);
    QVERIFY(login->accessibleDescription().startsWith("Moving the window"));
    // Sent to the Login button: none of it may press the button, nor may
    // Escape end the dialog.
    input.simulate(login);
    QTRY_COMPARE(window->pos(), start + offset);
    QVERIFY(window->isVisible());
    QVERIFY(driver.TakeBoxes().empty());
    QCOMPARE(driver.Text(IDC_LOGINID), std::string());
    // The move is over: an arrow is the control's again.
    QTest::keyClick(login, Qt::Key_Right);
    // Gives a move that is wrongly still running time to act on the arrow. Without the wait the
    // position could be compared before the window had moved, and the check would prove nothing.
    QTest::qWait(50);
    QCOMPARE(window->pos(), start + offset);
    QCOMPARE(ShapeOverAll(), Qt::ArrowCursor);
    QCOMPARE(login->accessibleDescription(), QString());
}

void TestNotesWindow::keyboardMoveWaitsWhileAwayFromTheWindow()
{
    DialogDriver driver;
    QWidget* window = driver.Dialog().GetWidget();
    Activate(window);
    const QPoint start = window->pos();
    static_cast<CWnd&>(driver.Dialog()).OnSysCommand(SC_MOVE, 0);
    QTest::keyClick(window, Qt::Key_Right);
    QTRY_COMPARE(window->pos(), start + QPoint(10, 0));

    // A click on another window, such as the help, is that window's; there
    // keys are its own, and so is the pointer.
    QPushButton button(QStringLiteral("Back"));
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    // Showing the button may have made its window the active one. The dialog is activated again so
    // that the click below happens while the move is in progress.
    Activate(window);
    QSignalSpy clicked(&button, &QPushButton::clicked);
    QTest::mouseClick(&button, Qt::LeftButton);
    // A move that grabbed the mouse for the whole program would swallow this click, and the count
    // would be 0.
    QCOMPARE(clicked.count(), 1);
    QLineEdit elsewhere;
    elsewhere.show();
    Activate(&elsewhere);
    QCOMPARE(ShapeOverAll(), Qt::ArrowCursor);
    QTest::keyClicks(&elsewhere, "typed");
    QCOMPARE(elsewhere.text(), QString("typed"));

    // Back again, the move goes on, and Escape puts the window back
    // instead of closing it.
    Activate(window);
    QCOMPARE(ShapeOverAll(), Qt::SizeAllCursor);
    QTest::keyClick(window, Qt::Key_Down);
    QTRY_COMPARE(window->pos(), start + QPoint(10, 10));
    QTest::keyClick(window, Qt::Key_Escape);
    // Back to the position before the first arrow, not to the one where the move was resumed: the
    // 10 pixels from before the interruption are undone as well.
    QTRY_COMPARE(window->pos(), start);
    QVERIFY(window->isVisible());
    QCOMPARE(ShapeOverAll(), Qt::ArrowCursor);
    QVERIFY(driver.TakeBoxes().empty());
}

void TestNotesWindow::keyboardMoveEndsWithItsWindow()
{
    DialogDriver driver;
    Activate(driver.Dialog().GetWidget());
    static_cast<CWnd&>(driver.Dialog()).OnSysCommand(SC_MOVE, 0);
    // Makes sure that the move had begun; otherwise the arrow expected at the end would be there
    // anyway.
    QCOMPARE(ShapeOverAll(), Qt::SizeAllCursor);
    // Closed mid-move by its title bar, say: the pointer is itself again.
    driver.Dialog().DestroyWindow();
    QCOMPARE(ShapeOverAll(), Qt::ArrowCursor);
}

void TestNotesWindow::keyboardMoveKeepsTheWindowOnTheScreen()
{
    DialogDriver driver;
    QWidget* window = driver.Dialog().GetWidget();
    Activate(window);
    const QRect screen = window->screen()->availableGeometry();
    static_cast<CWnd&>(driver.Dialog()).OnSysCommand(SC_MOVE, 0);
    // At ten pixels a press this asks for 1000 pixels to the left and 1000 down. The window has to
    // stop at the edges of the available area, which excludes a task bar or panel.
    for (int press = 0; press < 100; ++press) {
        QTest::keyClick(window, Qt::Key_Left);
        QTest::keyClick(window, Qt::Key_Down);
    }
    QTest::keyClick(window, Qt::Key_Return);
    // The frame is compared, not pos() with the inner size, so the title bar and borders count as
    // part of the window that must stay on the screen.
    QTRY_COMPARE(window->frameGeometry().left(), screen.left());
    QTRY_COMPARE(window->frameGeometry().bottom(), screen.bottom());
}

void TestNotesWindow::clearEmptiesNoteAndList()
{
    DialogDriver driver;
    driver.Type(IDC_LOGINID, "someone");
    driver.Type(IDC_PASSWORD, "secret");
    // TRUE copies the boxes into the dialog's members, so both hold the login data before Clear
    // runs.
    driver.Dialog().UpdateData(TRUE);
    PretendLoggedIn(driver);
    driver.Dialog().m_listSubjects.AddString("Apple");
    for (int id : {IDC_SEARCHTEXT, IDC_DATE, IDC_SUBJECT, IDC_KEYWORDS, IDC_NOTES, IDC_REMARKS})
        driver.Type(id, "text");
    // A disabled Subject and edit mode 1 are what opening a note leaves behind. Clear has to undo
    // both, or the next Save would be taken for an update.
    driver.Dialog().GetDlgItem(IDC_SUBJECT)->EnableWindow(FALSE);
    g_nEditMode = 1;

    driver.Click(IDC_CLEAR);

    for (int id : {IDC_SEARCHTEXT, IDC_DATE, IDC_SUBJECT, IDC_KEYWORDS, IDC_NOTES, IDC_REMARKS})
        QCOMPARE(driver.Text(id), std::string());
    // Clear is not a logout: the login data stays, and the enabled states checked below remain
    // those of a logged-in window.
    QCOMPARE(driver.Text(IDC_LOGINID), std::string("someone"));
    QCOMPARE(driver.Text(IDC_PASSWORD), std::string("secret"));
    QVERIFY(driver.ListEntries().empty());
    QVERIFY(driver.IsEnabled(IDC_SUBJECT));
    VerifyEnabled(driver, kLoginControls, false);
    VerifyEnabled(driver, kCommandButtons, true);
    QCOMPARE(g_nEditMode, 0);

    // A double-click in the emptied list opens nothing.
    driver.DoubleClick("");
    const std::vector<RecordedBox> boxes = driver.TakeBoxes();
    QCOMPARE(boxes.size(), 1u);
    QCOMPARE(boxes[0], kNothingSelected);
}

void TestNotesWindow::logoutEmptiesEverything()
{
    DialogDriver driver;
    driver.Type(IDC_LOGINID, "someone");
    driver.Type(IDC_PASSWORD, "secret");
    driver.Type(IDC_NOTES, "a note");
    // Fills m_strPassword from its box. Without this the member could be empty from the start, and
    // the check below would pass whatever Logout did.
    driver.Dialog().UpdateData(TRUE);
    PretendLoggedIn(driver);
    driver.Dialog().m_listSubjects.AddString("Apple");

    // Logout disables the very button that has the focus here, so the focus has to be moved on
    // purpose; the last check expects it in the Login ID box.
    driver.Control(IDC_LOGOUT)->setFocus();
    driver.Click(IDC_LOGOUT);

    for (int id : {IDC_LOGINID, IDC_PASSWORD, IDC_NOTES})
        QCOMPARE(driver.Text(id), std::string());
    QVERIFY(driver.Dialog().m_strPassword.IsEmpty());
    QVERIFY(driver.ListEntries().empty());
    VerifyEnabled(driver, kLoginControls, true);
    VerifyEnabled(driver, kCommandButtons, false);
    QTRY_VERIFY(driver.Control(IDC_LOGINID)->hasFocus());
}

QTEST_MAIN(TestNotesWindow)
#include "test_notes_window.moc"
