#include "dialog_driver.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTest>

#include <initializer_list>

namespace {

constexpr std::initializer_list<int> kLoginControls = {IDC_LOGINID, IDC_PASSWORD, IDC_LOGIN};
constexpr std::initializer_list<int> kCommandButtons = {IDC_SEARCH, IDC_SAVE,   IDC_DELETE,
                                                        IDC_CLEAR,  IDC_RELOAD, IDC_LOGOUT};
constexpr std::initializer_list<int> kAlwaysEnabled = {IDC_SUBJECT,  IDC_SEARCHTEXT, IDC_SUBJECTLIST, IDC_DATE,
                                                       IDC_KEYWORDS, IDC_NOTES,      IDC_REMARKS,     IDCANCEL};

void VerifyEnabled(const DialogDriver& driver, std::initializer_list<int> ids, bool enabled)
{
    for (int id : ids)
        QVERIFY2(driver.IsEnabled(id) == enabled, qPrintable(QString("control %1").arg(id)));
}

// Logged in as far as the window knows: what a successful login leaves.
void PretendLoggedIn(DialogDriver& driver)
{
    for (int id : kLoginControls)
        driver.Dialog().GetDlgItem(id)->EnableWindow(FALSE);
    for (int id : kCommandButtons)
        driver.Dialog().GetDlgItem(id)->EnableWindow(TRUE);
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
    for (const auto& [id, label] : labelled)
        QCOMPARE(driver.Control(id)->accessibleName(), QString(label));
}

void TestNotesWindow::tabOrderIsTheTemplateOrder()
{
    DialogDriver driver;
    QWidget* first = driver.Control(IDC_LOGINID);
    QStringList order;
    QWidget* widget = first;
    do {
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
}

void TestNotesWindow::closingEndsTheDialog()
{
    QFETCH(QString, how);
    DialogDriver driver;
    PretendLoggedIn(driver);
    QWidget* window = driver.Dialog().GetWidget();
    if (how == "button")
        driver.Click(IDCANCEL);
    else if (how == "title bar")
        window->close();
    else
        static_cast<CWnd&>(driver.Dialog()).OnSysCommand(SC_CLOSE, 0);
    QTRY_VERIFY(!window->isVisible());
    QVERIFY(driver.TakeBoxes().empty());
}

void TestNotesWindow::enterDoesNothing()
{
    DialogDriver driver;
    driver.Type(IDC_LOGINID, "someone");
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
    QTRY_VERIFY(!driver.Dialog().GetWidget() || !driver.Dialog().GetWidget()->isVisible());
    QVERIFY(driver.TakeBoxes().empty());
}

void TestNotesWindow::clearEmptiesNoteAndList()
{
    DialogDriver driver;
    driver.Type(IDC_LOGINID, "someone");
    driver.Type(IDC_PASSWORD, "secret");
    driver.Dialog().UpdateData(TRUE);
    PretendLoggedIn(driver);
    driver.Dialog().m_listSubjects.AddString("Apple");
    for (int id : {IDC_SEARCHTEXT, IDC_DATE, IDC_SUBJECT, IDC_KEYWORDS, IDC_NOTES, IDC_REMARKS})
        driver.Type(id, "text");
    driver.Dialog().GetDlgItem(IDC_SUBJECT)->EnableWindow(FALSE);
    g_nEditMode = 1;

    driver.Click(IDC_CLEAR);

    for (int id : {IDC_SEARCHTEXT, IDC_DATE, IDC_SUBJECT, IDC_KEYWORDS, IDC_NOTES, IDC_REMARKS})
        QCOMPARE(driver.Text(id), std::string());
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
    driver.Dialog().UpdateData(TRUE);
    PretendLoggedIn(driver);
    driver.Dialog().m_listSubjects.AddString("Apple");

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
