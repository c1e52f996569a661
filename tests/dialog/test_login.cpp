/*
 * Drives the real dialog against a test MySQL server and checks what logging in, a refused login
 * and a reload leave in the subject list, the controls and the recorded message boxes. Test
 * functions prepare the table through TestServer, act through a DialogDriver as a user would, then
 * read the dialog's state back from the driver. The server is shared by the tests, so init empties
 * the table first and tests that need rows add their own. TakeBoxes hands over the boxes shown so
 * far, and the edit mode is read from the global g_nEditMode.
 */
#include "dialog_driver.h"
#include "test_server.h"

#include <QTest>

#include <string>
#include <vector>

using Entries = std::vector<std::string>;

class TestLogin : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void listsAtMostTwentySubjects();
    void listsSortedAndDecoded_data();
    void listsSortedAndDecoded();
    void emptyTableStillLogsIn();
    void emptyLoginIdIsRefused();
    void refusedLoginStaysLoggedOut_data();
    void refusedLoginStaysLoggedOut();
    void loginWithoutPassword();
    void reloadWithNoteOpen();
    void reloadWithServerStopped();
};

// Qt Test runs this before each test function and again before each data row. The tests that
// follow the row dropping the table rely on it to have the table again.
void TestLogin::init()
{
    TestServer::Get().ResetRows({});
}

void TestLogin::listsAtMostTwentySubjects()
{
    // Five more notes than the list may show, so 25 stored rows must come out as 20 entries.
    TestServer::Get().AddGeneratedNotes(25, "note");
    DialogDriver driver;
    driver.LogIn();

    QCOMPARE(driver.ListEntries().size(), 20u);
    // Once logged in, the login controls are locked and the note controls are open; logging out
    // reverses which group can be used.
    for (int id : {IDC_LOGINID, IDC_PASSWORD, IDC_LOGIN})
        QVERIFY(!driver.IsEnabled(id));
    for (int id : {IDC_SAVE, IDC_DELETE, IDC_CLEAR, IDC_RELOAD, IDC_SEARCH, IDC_LOGOUT})
        QVERIFY(driver.IsEnabled(id));
    // The login and password stay shown in their disabled boxes.
    QCOMPARE(driver.Text(IDC_LOGINID), std::string(TestServer::kLoginId));
    QCOMPARE(driver.Text(IDC_PASSWORD), std::string(TestServer::kPassword));
    QCOMPARE(g_nEditMode, 0);
    // Asked while the dialog is still logged in: being logged in must not mean holding a
    // connection.
    QCOMPARE(TestServer::Get().ConnectionsLeftOpen(), 0);
}

void TestLogin::listsSortedAndDecoded_data()
{
    QTest::addColumn<std::vector<NoteRow>>("rows");
    QTest::addColumn<Entries>("listed");

    // Only the subject matters to these rows, so the other columns get fixed fillers. The
    // parameter is optional so that std::nullopt can stand for a null subject.
    auto subject = [](std::optional<std::string> text) { return NoteRow{"d", std::move(text), "k", "n", "r"}; };
    // Plain byte order would put "banana" after "Cherry", since capitals sort before small
    // letters.
    QTest::newRow("without regard to case")
        << std::vector{subject("Cherry"), subject("banana"), subject("Apple")} << Entries{"Apple", "banana", "Cherry"};
    // In stored form ^ stands for an apostrophe and ` for a backslash, so O^Brien must be listed
    // as O'Brien and C:`tmp as C:\tmp.
    QTest::newRow("stored form decoded") << std::vector{subject("O^Brien"), subject("C:`tmp")}
                                         << Entries{"C:\\tmp", "O'Brien"};
    // The second is as another tool may have stored it; both read as x'2.
    QTest::newRow("equal entries kept") << std::vector{subject("x^2"), subject("x'2"), subject("X^3")}
                                        << Entries{"x'2", "x'2", "X'3"};
    QTest::newRow("null subject is an empty entry") << std::vector{subject(std::nullopt), subject("a")}
                                                    << Entries{"", "a"};
    // The first subject begins with a character that takes four bytes in UTF-8. It must arrive
    // whole, and sorts after the Latin letters.
    QTest::newRow("four-byte characters") << std::vector{subject("\xF0\x9F\x93\x9D memo"), subject("caf\xC3\xA9")}
                                          << Entries{"caf\xC3\xA9", "\xF0\x9F\x93\x9D memo"};
}

void TestLogin::listsSortedAndDecoded()
{
    QFETCH(std::vector<NoteRow>, rows);
    QFETCH(Entries, listed);
    TestServer::Get().ResetRows(rows);

    DialogDriver driver;
    driver.LogIn();
    QCOMPARE(driver.ListEntries(), listed);
}

// With no rows the list can't show that the login worked, so the enabled state of the buttons has
// to.
void TestLogin::emptyTableStillLogsIn()
{
    DialogDriver driver;
    driver.LogIn();
    QVERIFY(driver.ListEntries().empty());
    QVERIFY(driver.IsEnabled(IDC_LOGOUT));
    QVERIFY(!driver.IsEnabled(IDC_LOGIN));
}

void TestLogin::emptyLoginIdIsRefused()
{
    DialogDriver driver;
    driver.Type(IDC_PASSWORD, "whatever");
    // Focus starts on another box, so finding it on the Login ID box afterwards shows that the
    // dialog moved it there.
    driver.Control(IDC_PASSWORD)->setFocus();
    driver.Click(IDC_LOGIN);

    const std::vector<RecordedBox> boxes = driver.TakeBoxes();
    QCOMPARE(boxes.size(), 1u);
    QCOMPARE(boxes[0], Box("Please enter Login ID!", "Input Error!"));
    // Retried for a while, because a focus change may only arrive once events have been processed.
    QTRY_VERIFY(driver.Control(IDC_LOGINID)->hasFocus());
    QVERIFY(driver.IsEnabled(IDC_LOGIN));
}

void TestLogin::refusedLoginStaysLoggedOut_data()
{
    QTest::addColumn<QString>("password");
    // An SQL statement run before the login; empty for rows that need no preparation.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("error");

    QTest::newRow("wrong password") << "wrong" << "" << "Access denied for user 'kivrano_tester'@'localhost'";
    // The trailing blank must reach the server: if the dialog trimmed the password, this login
    // would succeed.
    QTest::newRow("blank-padded password") << QString(TestServer::kPassword) + " " << ""
                                           << "Access denied for user 'kivrano_tester'@'localhost'";
    // The password is right here, so the failure comes from reading the table and not from
    // connecting. The box still carries the same caption.
    QTest::newRow("missing table") << TestServer::kPassword << "DROP TABLE kivrano_info"
                                   << "Table 'MyData.kivrano_info' doesn't exist";
}

void TestLogin::refusedLoginStaysLoggedOut()
{
    QFETCH(QString, password);
    QFETCH(QString, setup);
    QFETCH(QString, error);
    if (!setup.isEmpty())
        TestServer::Get().Execute(setup.toStdString());

    DialogDriver driver;
    driver.Type(IDC_LOGINID, TestServer::kLoginId);
    driver.Type(IDC_PASSWORD, password.toStdString());
    driver.Click(IDC_LOGIN);

    const std::vector<RecordedBox> boxes = driver.TakeBoxes();
    QCOMPARE(boxes.size(), 1u);
    QCOMPARE(boxes[0].caption, std::string("Unable to connect to MySQL Server"));
    QCOMPARE(boxes[0].type, MB_OK | MB_ICONEXCLAMATION);
    // Only the beginning is compared, so the box may add text after the server's message.
    QVERIFY2(QString::fromStdString(boxes[0].text).startsWith(error), boxes[0].text.c_str());
    // The connection was closed before the box came up.
    QCOMPARE(boxes[0].openConnections, 0);
    QVERIFY(driver.IsEnabled(IDC_LOGIN));
    QVERIFY(!driver.IsEnabled(IDC_LOGOUT));
    // The refused password stays in its box, blanks included, ready to be corrected.
    QCOMPARE(driver.Text(IDC_PASSWORD), password.toStdString());
}

void TestLogin::loginWithoutPassword()
{
    TestServer& server = TestServer::Get();
    server.Execute("CREATE USER IF NOT EXISTS kivrano_nopass@localhost");
    // Granting on a table needs the table to exist, which init has seen to. SELECT alone must be
    // enough for logging in and listing.
    server.Execute("GRANT SELECT ON MyData.kivrano_info TO kivrano_nopass@localhost");
    server.ResetRows({Note("d", "only", "k", "n", "r")});

    DialogDriver driver;
    driver.Type(IDC_LOGINID, "kivrano_nopass");
    driver.Click(IDC_LOGIN);
    QVERIFY(driver.TakeBoxes().empty());
    QCOMPARE(driver.ListEntries(), Entries{"only"});
}

void TestLogin::reloadWithNoteOpen()
{
    TestServer::Get().ResetRows({Note("2026-01-01", "first", "k", "n", "r")});
    DialogDriver driver;
    driver.LogIn();
    driver.DoubleClick("first");
    QCOMPARE(g_nEditMode, 1);
    // The table changes without the dialog knowing, so "second" can only appear if the reload asks
    // the server again.
    TestServer::Get().ResetRows({Note("2026-01-01", "first", "k", "n", "r"), Note("d", "second", "k", "n", "r")});

    driver.Click(IDC_RELOAD);

    QVERIFY(driver.TakeBoxes().empty());
    QCOMPARE(driver.ListEntries(), (Entries{"first", "second"}));
    QVERIFY(driver.IsEnabled(IDC_SUBJECT));
    QCOMPARE(driver.Text(IDC_SUBJECT), std::string("first"));
    QCOMPARE(driver.Text(IDC_DATE), std::string("2026-01-01"));
    // The reload leaves edit mode although the fields still show the note that was open.
    QCOMPARE(g_nEditMode, 0);
}

void TestLogin::reloadWithServerStopped()
{
    TestServer::Get().ResetRows({Note("d", "first", "k", "n", "r")});
    DialogDriver driver;
    driver.LogIn();
    driver.DoubleClick("first");
    driver.SetObserveConnections(false);
    QVERIFY(TestServer::Get().Stop());

    driver.Click(IDC_RELOAD);

    const std::vector<RecordedBox> boxes = driver.TakeBoxes();
    // Restarted before the results are checked: a failing check returns from the function at once
    // and would leave the server stopped for later tests.
    QVERIFY(TestServer::Get().Start());
    VerifyOneError(boxes, "Unable to connect to MySQL Server", "Can't connect");
    // A failed reload empties the list but doesn't log out, as the two buttons checked next show.
    QVERIFY(driver.ListEntries().empty());
    QVERIFY(driver.IsEnabled(IDC_LOGOUT));
    QVERIFY(!driver.IsEnabled(IDC_LOGIN));
    QVERIFY(driver.IsEnabled(IDC_SUBJECT));
    QCOMPARE(g_nEditMode, 0);
}

QTEST_MAIN(TestLogin)
#include "test_login.moc"
