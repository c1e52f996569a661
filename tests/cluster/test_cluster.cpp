/*
 * Runs desks against the three nodes of a database cluster and checks that notes saved, deleted or
 * raced for through one node look the same through the others. The node is chosen by an
 * environment variable, which the whole process shares: UseNode sets it, and it stays set until
 * the next call, so the calls must stand right before the work they are meant for. Before each
 * test one row, "shared", is put in through node 1. The race needs two desks at once and therefore
 * starts worker processes, each with its own environment, and talks to them over their standard
 * input and output.
 */
#include "dialog_driver.h"
#include "test_server.h"

#include <QProcess>
#include <QTest>

#include <map>
#include <string>

namespace {

QString NodeSocket(int node)
{
    return QString(KIVRANO_CLUSTER_DIR "/node%1/mysqld.sock").arg(node);
}

// Points the program's next connections, and the test's own, at one node.
void UseNode(int node)
{
    qputenv("MYSQL_UNIX_PORT", NodeSocket(node).toUtf8());
}

// The columns and keys of the notes table as node's information_schema has them.
std::string TableShape(int node)
{
    // Leaves this node chosen when it returns. Both lists are ordered, so equal tables give equal
    // strings, and COALESCE stands in for NULL, which would otherwise drop the whole column or key
    // from its list.
    UseNode(node);
    TestServer& server = TestServer::Get();
    return server.QueryValue("SELECT GROUP_CONCAT(COLUMN_NAME, ' ', COLUMN_TYPE, ' ', IS_NULLABLE, ' ', EXTRA, ' ',"
                             " COALESCE(COLLATION_NAME, '-') ORDER BY ORDINAL_POSITION SEPARATOR '; ') FROM information_schema.COLUMNS"
                             " WHERE TABLE_SCHEMA = 'MyData' AND TABLE_NAME = 'kivrano_info'")
        + " | " + server.QueryValue("SELECT GROUP_CONCAT(INDEX_NAME, ' ', NON_UNIQUE, ' ', COLUMN_NAME, ' ',"
                                    " COALESCE(SUB_PART, '-'), ' ', INDEX_TYPE ORDER BY INDEX_NAME, SEQ_IN_INDEX"
                                    " SEPARATOR '; ') FROM information_schema.STATISTICS"
                                    " WHERE TABLE_SCHEMA = 'MyData' AND TABLE_NAME = 'kivrano_info'");
}

// One line a desk process wrote, waiting for it.
// What a desk on node 1 is told when it saves the note as new.
Boxes SaveNewThroughNode1(const NoteRow& note)
{
    // Node 1 stays chosen afterwards, so a caller that wants to look through another node has to
    // switch first.
    UseNode(1);
    DialogDriver desk;
    desk.LogIn();
    desk.TypeNote(note);
    desk.Click(IDC_SAVE);
    return desk.TakeBoxes();
}

QByteArray ReadAnswer(QProcess& desk)
{
    while (!desk.canReadLine())
        if (!desk.waitForReadyRead(30'000))
            return "(no answer)";
    return desk.readLine().trimmed();
}

// In the worker's output format: the box's caption, a tab, then its text with line breaks turned
// into spaces.
const QByteArray kAddedAnswer = "Query Success!\tRecord Added!";

} // namespace

// Qt Test runs the slots in the order declared. The test that takes a node down stands last, so no
// other test meets a cluster of two if it breaks off midway.
class TestCluster : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void savedThroughOneIsListedAndOpenedThroughAnother();
    void deletedThroughOneWhileOpenThroughAnother();
    void racingSavesThroughTwoNodesLeaveOneRow_data();
    void racingSavesThroughTwoNodesLeaveOneRow();
    void nodeNotReadyIsADatabaseError();
    void nodeKilledMidSession();
};

void TestCluster::initTestCase()
{
    UseNode(1);
    QCOMPARE(TestServer::Get().QueryValue("SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS"
                                          " WHERE VARIABLE_NAME = 'WSREP_CLUSTER_SIZE'"),
             std::string("3"));

    // The table was made through one node only: from db/schema.sql by the
    // sandbox, or remade like it by an earlier test.
    const std::string shape = TableShape(1);
    // Each piece reads name, type, nullable, extra, collation for a column, and name, non-unique
    // flag, column, prefix length, type for a key. So "Subject 0 SubjectKey" is a unique key,
    // while "SubjectLookup 1 Subject 768" allows duplicates and covers a prefix of 768.
    QVERIFY2(shape.find("NoteId bigint(20) unsigned NO auto_increment -") != std::string::npos, shape.c_str());
    QVERIFY2(shape.find("PRIMARY 0 NoteId - BTREE") != std::string::npos, shape.c_str());
    QVERIFY2(shape.find("SubjectKey char(64) YES STORED GENERATED ascii_bin") != std::string::npos, shape.c_str());
    QVERIFY2(shape.find("Subject 0 SubjectKey - BTREE") != std::string::npos, shape.c_str());
    QVERIFY2(shape.find("SubjectLookup 1 Subject 768 BTREE") != std::string::npos, shape.c_str());
    // Compares the whole string, so a difference outside the pieces looked for above fails too.
    QCOMPARE(TableShape(2), shape);
    QCOMPARE(TableShape(3), shape);
}

void TestCluster::init()
{
    UseNode(1);
    // Both data rows of the race use the subjects race-1 to race-40, so the notes of the earlier
    // run have to be gone.
    TestServer::Get().ResetRows({Note("2026-01-01", "shared", "k", "n", "r")});
}

void TestCluster::cleanup()
{
    // The setting is global to one server and is not replicated, so each node the race changed is
    // reset by itself. This runs after a failed test as well.
    for (int node : {1, 2}) {
        UseNode(node);
        TestServer::Get().Execute("SET GLOBAL wsrep_retry_autocommit = DEFAULT");
    }
}

void TestCluster::savedThroughOneIsListedAndOpenedThroughAnother()
{
    const NoteRow note = Note("2026-12-22", "from desk 1", "k1", "it's on node 1", "r1");
    QCOMPARE(SaveNewThroughNode1(note), Boxes{kAdded});
    UseNode(3);
    DialogDriver desk;
    desk.LogIn();
    // The list is compared whole and in order, so a missing, doubled or misplaced entry fails.
    QCOMPARE(desk.ListEntries(), (std::vector<std::string>{"from desk 1", "shared"}));
    desk.DoubleClick("from desk 1");
    QCOMPARE(desk.TakeBoxes(), Boxes{});
    QCOMPARE(desk.ShownNote(), note);
}

void TestCluster::deletedThroughOneWhileOpenThroughAnother()
{
    UseNode(3);
    DialogDriver desk;
    desk.LogIn();
    desk.DoubleClick("shared");
    // Typed but not saved; this text has to survive the refused save below.
    desk.Type(IDC_NOTES, "words I cannot type again");
    UseNode(2);
    TestServer::Get().Execute("DELETE FROM kivrano_info WHERE Subject = 'shared'");

    // The desk shares this process's environment, which the deletion left at node 2. Its save is
    // meant to go through node 3, where it opened the note.
    UseNode(3);
    desk.Click(IDC_SAVE);

    const Boxes boxes = desk.TakeBoxes();
    QCOMPARE(boxes.size(), 1u);
    QCOMPARE(boxes[0].caption, std::string("Save/Update Query Error!"));
    QVERIFY2(boxes[0].text.find("no longer exists") != std::string::npos, boxes[0].text.c_str());
    QCOMPARE(desk.ShownNote(), Note("2026-01-01", "shared", "k", "words I cannot type again", "r"));
    // The refused save must not have brought the row back on any node.
    for (int node : {1, 2, 3}) {
        UseNode(node);
        QCOMPARE(TestServer::Get().Rows(), std::vector<NoteRow>{});
    }
}

void TestCluster::racingSavesThroughTwoNodesLeaveOneRow_data()
{
    QTest::addColumn<int>("nodeRetries");
    // A node runs a lone statement that lost certification once more by
    // default; without that, the loser sees the deadlock error itself.
    QTest::newRow("node retries once") << 1;
    QTest::newRow("node does not retry") << 0;
}

void TestCluster::racingSavesThroughTwoNodesLeaveOneRow()
{
    constexpr int kRounds = 40;
    QFETCH(int, nodeRetries);
    for (int node : {1, 2}) {
        UseNode(node);
        TestServer::Get().Execute("SET GLOBAL wsrep_retry_autocommit = " + std::to_string(nodeRetries));
    }
    // Desk 0 works through node 1 and desk 1 through node 2. Error output is kept apart, so that a
    // stray message cannot be read as an answer.
    QProcess desks[2];
    for (int desk = 0; desk < 2; ++desk) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("MYSQL_UNIX_PORT", NodeSocket(desk + 1));
        desks[desk].setProcessEnvironment(environment);
        desks[desk].setProcessChannelMode(QProcess::SeparateChannels);
        desks[desk].setReadChannel(QProcess::StandardOutput);
        desks[desk].start(KIVRANO_CLUSTER_WORKER, {QString::number(desk + 1)});
        QVERIFY(desks[desk].waitForStarted());
    }

    int savedBy[2] = {0, 0};
    std::map<QByteArray, int> refusals;
    for (int round = 1; round <= kRounds; ++round) {
        const QByteArray subject = "race-" + QByteArray::number(round);
        // Both hear the subject before either answers.
        for (QProcess& desk : desks)
            desk.write(subject + "\n");
        // QProcess only buffers what is written, so both subjects are pushed out here before the
        // first blocking read.
        for (QProcess& desk : desks)
            desk.waitForBytesWritten(5'000);
        // Both answers are read every round, even when the first tells who won; a line left over
        // would be taken for the next round's answer.
        const QByteArray answers[2] = {ReadAnswer(desks[0]), ReadAnswer(desks[1])};
        // Two means that both desks saved the same subject, zero that both were refused; only one
        // is right.
        const int saved = (answers[0] == kAddedAnswer) + (answers[1] == kAddedAnswer);
        QVERIFY2(saved == 1, (subject + ": " + answers[0] + " | " + answers[1]).constData());
        const int winner = answers[0] == kAddedAnswer ? 0 : 1;
        ++savedBy[winner];
        const QByteArray& refusal = answers[1 - winner];
        // The loser either saw the note in its duplicate check or was turned
        // away by the table or the cluster, as a database error.
        const QByteArray caption = refusal.left(refusal.indexOf('\t'));
        QVERIFY2(caption == "Duplicate Subject!" || caption == "Save/Update Query Error!", refusal.constData());
        // Counted by kind: the quoted key value differs every round.
        const qsizetype quote = refusal.indexOf('\'');
        ++refusals[quote < 0 ? refusal : refusal.left(quote)];
    }
    for (QProcess& desk : desks) {
        // End of input ends the worker's read loop, and with it the process. Without this the wait
        // below would run into its limit.
        desk.closeWriteChannel();
        QVERIFY(desk.waitForFinished(30'000));
        QCOMPARE(desk.exitCode(), 0);
    }

    // Rows and distinct subjects are counted together: "40 40" is right, a doubled note would give
    // "41 40" and a lost one "39 39".
    for (int node : {1, 2, 3}) {
        UseNode(node);
        QCOMPARE(TestServer::Get().QueryValue(
                     "SELECT CONCAT(COUNT(*), ' ', COUNT(DISTINCT Subject)) FROM kivrano_info WHERE Subject LIKE 'race-%'"),
                 std::to_string(kRounds) + " " + std::to_string(kRounds));
    }
    // Who wins is a matter of timing, so the shares are reported and not checked.
    qInfo("%d rounds: saved through node 1 %d times, through node 2 %d times", kRounds, savedBy[0], savedBy[1]);
    for (const auto& [refusal, count] : refusals)
        qInfo("%3d x %s", count, refusal.constData());
}

void TestCluster::nodeNotReadyIsADatabaseError()
{
    UseNode(3);
    DialogDriver desk;
    desk.SetObserveConnections(false);
    desk.LogIn();
    desk.DoubleClick("shared");
    desk.Type(IDC_NOTES, "changed");
    // What a node taken out for upkeep, or cut off from the others, answers.
    TestServer::Get().Execute("SET GLOBAL wsrep_reject_queries = ALL");
    desk.Click(IDC_SAVE);
    const Boxes update = desk.TakeBoxes();
    desk.Click(IDC_CLEAR);
    desk.TypeNote(Note("2026-12-22", "new", "k", "n", "r"));
    desk.Click(IDC_SAVE);
    const Boxes insert = desk.TakeBoxes();
    // Lifted before the answers are checked, so that a failed check cannot leave the node refusing
    // queries for the tests after it.
    TestServer::Get().Execute("SET GLOBAL wsrep_reject_queries = NONE");

    VerifyOneError(update, "Save/Update Query Error!", "WSREP has not yet prepared node");
    VerifyOneError(insert, "Query Error!", "WSREP has not yet prepared node");
    UseNode(1);
    // Neither the changed text nor the new note may have got through.
    QCOMPARE(TestServer::Get().Rows(), std::vector<NoteRow>{Note("2026-01-01", "shared", "k", "n", "r")});
}

void TestCluster::nodeKilledMidSession()
{
    {
        UseNode(3);
        DialogDriver desk;
        desk.SetObserveConnections(false);
        desk.LogIn();
        desk.DoubleClick("shared");
        desk.Type(IDC_NOTES, "typed before the node died");
        // The desk has logged in and opened its note by now, so the save is the first thing to
        // meet the dead node.
        QVERIFY(RunScript("galera_sandbox.sh", {"kill", KIVRANO_CLUSTER_DIR, "3"}));

        desk.Click(IDC_SAVE);
        const Boxes boxes = desk.TakeBoxes();
        QCOMPARE(boxes.size(), 1u);
        QCOMPARE(boxes[0].caption, std::string("Save/Update Query Error!"));
        // Refused at the socket, or cut off while logging in as it went.
        QVERIFY2(boxes[0].text.find("Can't connect") != std::string::npos
                     || boxes[0].text.find("Lost connection") != std::string::npos,
                 boxes[0].text.c_str());
        QCOMPARE(desk.Text(IDC_NOTES), std::string("typed before the node died"));
    }

    // The other two go on without it.
    const NoteRow note = Note("2026-12-22", "while node 3 was down", "k", "n", "r");
    // Two nodes of three are still a majority, so the cluster goes on taking writes.
    QCOMPARE(SaveNewThroughNode1(note), Boxes{kAdded});
    UseNode(2);
    const std::vector<NoteRow> rows = TestServer::Get().Rows();
    // The row from init and the note just saved.
    QCOMPARE(rows.size(), 2u);

    // Back, it catches up before it takes connections.
    QVERIFY(RunScript("galera_sandbox.sh", {"start", KIVRANO_CLUSTER_DIR, "3"}));
    UseNode(3);
    // One of these rows was written while node 3 was down, so equality shows that it caught up.
    QCOMPARE(TestServer::Get().Rows(), rows);
    DialogDriver desk;
    desk.LogIn();
    desk.DoubleClick("while node 3 was down");
    QCOMPARE(desk.ShownNote(), note);
}

// The moc output is included because the Q_OBJECT class is defined in this source file and not in
// a header.
QTEST_MAIN(TestCluster)
#include "test_cluster.moc"
