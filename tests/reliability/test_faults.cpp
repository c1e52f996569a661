/*
 * Runs the notes dialog against a real server that is stopped, killed, paused or reconfigured, and
 * checks which error the user sees, whether the window goes on working and what the table holds
 * afterwards. Each test starts from the two rows that init puts in, and cleanup gets the server
 * running again, so a test may end with it down. Global settings are read before they are changed
 * and put back before the checks, because a failed check leaves the test function at once.
 */
#include "dialog_driver.h"
#include "row_lock_holder.h"
#include "test_server.h"

#include <mysql++/mysql++.h>

#include <QElapsedTimer>
#include <QTest>

#include <csignal>
#include <string>
#include <vector>

namespace {

const NoteRow kPlain = Note("2026-01-01", "plain", "k", "n", "r");
const NoteRow kOther = Note("2026-01-02", "other", "k", "n", "r");
// In subject order, the order in which Rows() is compared throughout, so "plain" is at index 1.
const std::vector<NoteRow> kRows = {kOther, kPlain};

// The window still answers: a command that needs no server works.
void VerifyStillAnswers(DialogDriver& driver)
{
    // A failed check in this helper returns only from the helper: the calling test is marked as
    // failed but carries on.
    driver.Click(IDC_CLEAR);
    QCOMPARE(driver.ShownNote(), Note("", "", "", "", ""));
    QVERIFY(driver.TakeBoxes().empty());
}

} // namespace

class TestFaults : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void serverStoppedThenRestarted();
    void serverKilledWhileWaitingOnALock();
    void hungServerTimesOut();
    void readOnlyLogin();
    void tableMissingAColumn();
    void noteOverThePacketLimit();
    void laxServerModeStillRefusesCutValues();
    void searchFailingAfterRowsWereSent();
};

void TestFaults::init()
{
    TestServer::Get().ResetRows(kRows);
}

void TestFaults::cleanup()
{
    // Whatever a test did to the server, the next one finds it running.
    TestServer& server = TestServer::Get();
    // The pid must be positive, since kill with 0 or a negative number signals a whole group of
    // processes. SIGCONT wakes a server left paused and does nothing to one that is running.
    if (const int pid = server.ServerPid(); pid > 0)
        kill(pid, SIGCONT);
    QVERIFY(server.Start());
}

void TestFaults::serverStoppedThenRestarted()
{
    TestServer& server = TestServer::Get();
    DialogDriver driver;
    driver.LogIn();
    // The note is opened and edited before the outage, so there is unsaved text that the failed
    // search could lose.
    driver.DoubleClick("plain");
    driver.Type(IDC_NOTES, "changed while the server was away");
    driver.SetObserveConnections(false);
    QVERIFY(server.Stop());

    driver.Type(IDC_SEARCHTEXT, "p");
    driver.Click(IDC_SEARCH);
    VerifyOneError(driver.TakeBoxes(), "Unable to connect to MySQL Server", "Can't connect");
    QCOMPARE(driver.ShownNote().notes, std::optional<std::string>("changed while the server was away"));

    QVERIFY(server.Start());
    driver.SetObserveConnections(true);
    // The failed search left the flag alone: Save still updates.
    QCOMPARE(g_nEditMode, 1);
    driver.Click(IDC_SAVE);
    QCOMPARE(driver.TakeBoxes(), Boxes{kUpdated});
    // Index 1 is "plain", as "other" sorts before it.
    QCOMPARE(server.Rows()[1].notes, std::optional<std::string>("changed while the server was away"));
}

void TestFaults::serverKilledWhileWaitingOnALock()
{
    TestServer& server = TestServer::Get();
    DialogDriver driver;
    driver.LogIn();
    driver.DoubleClick("plain");
    driver.Type(IDC_NOTES, "never lands");
    driver.SetObserveConnections(false);

    // Another client holds the row; the update waits, then the server dies.
    RowLockHolder locker("SELECT * FROM kivrano_info WHERE Subject='plain' FOR UPDATE",
                         [&](mysqlpp::Query&) { kill(server.ServerPid(), SIGKILL); });
    // Without the lock in place the save would go straight through and the test would prove
    // nothing about a lost connection.
    QVERIFY(locker.Held());
    driver.Click(IDC_SAVE);
    const Boxes boxes = driver.TakeBoxes();

    // Confirms that the save really met the lock, so the error below comes from a statement cut
    // off while waiting.
    QVERIFY(locker.Waited());
    VerifyOneError(boxes, "Save/Update Query Error!", "Lost connection");
    VerifyStillAnswers(driver);
    QVERIFY(server.Start());
    // The update was never committed, so the restarted server must show the rows as init left
    // them.
    QCOMPARE(server.Rows(), kRows);
}

void TestFaults::hungServerTimesOut()
{
    TestServer& server = TestServer::Get();
    DialogDriver driver;
    driver.LogIn();
    driver.SetObserveConnections(false);
    // A paused process keeps its sockets open, so the connection is not refused; nothing answers,
    // and only a time limit on the client's side can end the wait.
    QVERIFY(kill(server.ServerPid(), SIGSTOP) == 0);

    QElapsedTimer waited;
    waited.start();
    driver.Type(IDC_SEARCHTEXT, "p");
    driver.Click(IDC_SEARCH);
    const qint64 milliseconds = waited.elapsed();
    // Resumed before the checks, as the second half of the test searches again and needs a server
    // that answers.
    kill(server.ServerPid(), SIGCONT);

    const Boxes boxes = driver.TakeBoxes();
    QCOMPARE(boxes.size(), 1u);
    QCOMPARE(boxes[0].caption, std::string("Unable to connect to MySQL Server"));
    qInfo("a paused server answered after %lld ms: %s", milliseconds, boxes[0].text.c_str());
    QVERIFY(milliseconds < 30'000);
    VerifyStillAnswers(driver);
    // The same search is repeated to show that the timeout left nothing behind that blocks the
    // next command.
    driver.Type(IDC_SEARCHTEXT, "p");
    driver.Click(IDC_SEARCH);
    QCOMPARE(driver.TakeBoxes(), Boxes{});
    QCOMPARE(driver.ListEntries(), std::vector<std::string>{"plain"});
}

void TestFaults::readOnlyLogin()
{
    TestServer& server = TestServer::Get();
    // The account is not part of the rows that init resets, so a repeated run may find it already
    // there.
    server.Execute("CREATE USER IF NOT EXISTS kivrano_reader@localhost IDENTIFIED BY 'reader'");
    server.Execute("GRANT SELECT ON MyData.kivrano_info TO kivrano_reader@localhost");
    DialogDriver driver;
    // Logs in through the boxes by hand, because this test needs an account of its own.
    driver.Type(IDC_LOGINID, "kivrano_reader");
    driver.Type(IDC_PASSWORD, "reader");
    driver.Click(IDC_LOGIN);
    QVERIFY(driver.TakeBoxes().empty());

    // The three commands that write are tried in turn. The server refuses each by its privilege,
    // and Delete reports under a different caption from Save.
    driver.TypeNote(Note("1", "new", "k", "n", "r"));
    driver.Click(IDC_SAVE);
    VerifyOneError(driver.TakeBoxes(), "Save/Update Query Error!", "INSERT command denied");

    driver.DoubleClick("plain");
    driver.Type(IDC_NOTES, "changed");
    driver.Click(IDC_SAVE);
    VerifyOneError(driver.TakeBoxes(), "Save/Update Query Error!", "UPDATE command denied");

    driver.Select("other");
    driver.Click(IDC_DELETE);
    VerifyOneError(driver.TakeBoxes(), "Unable to connect to MySQL Server", "DELETE command denied");
    QCOMPARE(server.Rows(), kRows);
}

void TestFaults::tableMissingAColumn()
{
    TestServer& server = TestServer::Get();
    server.Execute("ALTER TABLE kivrano_info DROP COLUMN Remarks");
    DialogDriver driver;
    driver.LogIn();
    QCOMPARE(driver.ListEntries(), (std::vector<std::string>{"other", "plain"}));

    // Fills the boxes first, so that the failed opening below has something it could wrongly
    // overwrite.
    driver.TypeNote(Note("typed", "by", "the", "user", "here"));
    driver.DoubleClick("plain");
    VerifyOneError(driver.TakeBoxes(), "Unable to connect to MySQL Server", "Remarks");
    QCOMPARE(driver.ShownNote(), Note("typed", "by", "the", "user", "here"));
    // Had the failed opening set the flag, the next Save would be an update instead of adding a
    // note.
    QCOMPARE(g_nEditMode, 0);

    driver.TypeNote(Note("1", "new", "k", "n", "r"));
    driver.Click(IDC_SAVE);
    VerifyOneError(driver.TakeBoxes(), "Save/Update Query Error!", "Unknown column 'Remarks'");
    // COUNT(*) names no column, so it works on the table without Remarks.
    QCOMPARE(server.QueryValue("SELECT COUNT(*) FROM kivrano_info"), std::string("2"));
}

void TestFaults::noteOverThePacketLimit()
{
    TestServer& server = TestServer::Get();
    const std::string limit = server.QueryValue("SELECT @@GLOBAL.max_allowed_packet");
    // A connection takes its limit from the global value when it is opened, so this is set before
    // the dialog logs in.
    server.Execute("SET GLOBAL max_allowed_packet = 1048576");
    std::string huge;
    // Each round adds 100 bytes (99 letters and a line break), so the text ends at 1,500,000
    // bytes, well over the limit of 1,048,576.
    while (huge.size() < 1'500'000)
        huge += std::string(99, 'x') + '\n';
    DialogDriver driver;
    driver.LogIn();
    driver.TypeNote(Note("1", "huge", "k", huge, "r"));
    driver.Click(IDC_SAVE);
    const Boxes boxes = driver.TakeBoxes();

    // A small note saved right after the refused one shows that the dialog can still reach the
    // server.
    driver.TypeNote(Note("1", "small", "k", "n", "r"));
    driver.Click(IDC_SAVE);
    const Boxes afterwards = driver.TakeBoxes();
    server.Execute("SET GLOBAL max_allowed_packet = " + limit);

    QCOMPARE(boxes.size(), 1u);
    QCOMPARE(boxes[0].caption, std::string("Save/Update Query Error!"));
    qInfo("over the packet limit: %s", boxes[0].text.c_str());
    QCOMPARE(afterwards, Boxes{kAdded});
    QCOMPARE(server.Rows(), (std::vector{kOther, kPlain, Note("1", "small", "k", "n", "r")}));
}

void TestFaults::laxServerModeStillRefusesCutValues()
{
    TestServer& server = TestServer::Get();
    // Sessions copy the global mode when they connect, so the change has to come before the dialog
    // logs in.
    const std::string mode = server.QueryValue("SELECT @@GLOBAL.sql_mode");
    server.Execute("SET GLOBAL sql_mode = ''");
    DialogDriver driver;
    driver.LogIn();
    // More than the Subject column takes: the save must be refused, not stored with a shortened
    // subject.
    driver.TypeNote(Note("1", std::string(70'000, 'S'), "k", "n", "r"));
    driver.Click(IDC_SAVE);
    const Boxes boxes = driver.TakeBoxes();
    server.Execute("SET GLOBAL sql_mode = '" + mode + "'");

    VerifyOneError(boxes, "Save/Update Query Error!", "Data too long for column 'Subject'");
    QCOMPARE(server.Rows(), kRows);
}

void TestFaults::searchFailingAfterRowsWereSent()
{
    TestServer& server = TestServer::Get();
    server.AddGeneratedNotes(3'000, "bulk");
    DialogDriver driver;
    driver.LogIn();
    // The table's last row fails the statement once many rows have gone
    // out: the search fails, it does not end with the rows so far, nor none.
    server.Execute("RENAME TABLE kivrano_info TO kivrano_rows");
    // The inner SELECT yields two rows where one value is allowed, which is an error only when it
    // is evaluated, and that happens for subject bulk0003000 alone.
    server.Execute("CREATE VIEW kivrano_info AS SELECT IF(Subject = 'bulk0003000', (SELECT 1 UNION SELECT 2), "
                   "Subject) AS Subject FROM kivrano_rows");
    driver.Type(IDC_SEARCHTEXT, "%");
    driver.Click(IDC_SEARCH);
    const Boxes boxes = driver.TakeBoxes();
    const std::vector<std::string> listed = driver.ListEntries();
    // The view has to go first, because the table takes its name back in the next statement. Both
    // run before the checks, so a failure does not leave the table renamed.
    server.Execute("DROP VIEW kivrano_info");
    server.Execute("RENAME TABLE kivrano_rows TO kivrano_info");

    VerifyOneError(boxes, "Unable to connect to MySQL Server", "Subquery returns more than 1 row");
    QVERIFY(listed.empty());
}

QTEST_MAIN(TestFaults)
#include "test_faults.moc"
