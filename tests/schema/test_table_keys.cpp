/*
 * Checks how the notes table's keys serve lookups by subject, and how the upgrade script brings an
 * older table up to them. The lookup test asks the server for the plan of the program's own
 * statements; the other tests replace the table through MakeOldTable, then drive the dialog on it
 * or run the upgrade. Keys and Rows are compared around the upgrade to show what it added and what
 * it left alone. The tests share one server and one table, so cleanup resets the rows after each.
 */
#include "commands/note_statements.h"
#include "dialog_driver.h"
#include "test_server.h"
#include "upgrade_script.h"

#include <QTest>

#include <string>

namespace {

// The table as db/schema.sql made it before it had keys for lookups and a
// cluster, with or without its unique subject.
std::string OldTable(bool uniqueSubject)
{
    // A TEXT column can be unique over its whole length only through a hash, hence USING HASH. The
    // collation ignores case but tells accents and trailing spaces apart, which decides the
    // subjects that count as shared in the tests below.
    return std::string("CREATE TABLE kivrano_info (DateTaken TEXT NULL, Subject TEXT NULL, Keywords MEDIUMTEXT NULL,"
                       " Notes MEDIUMTEXT NULL, Remarks MEDIUMTEXT NULL")
        + (uniqueSubject ? ", UNIQUE KEY Subject (Subject) USING HASH" : "")
        + ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_nopad_as_ci";
}

void MakeOldTable(bool uniqueSubject, const std::vector<std::string>& subjects)
{
    TestServer& server = TestServer::Get();
    server.Execute("DROP TABLE IF EXISTS kivrano_info");
    server.Execute(OldTable(uniqueSubject));
    // Each subject is pasted into the statement as it is, so a quote in one would have to come
    // already escaped.
    for (const std::string& subject : subjects)
        server.Execute("INSERT INTO kivrano_info (DateTaken,Subject,Keywords,Notes,Remarks) VALUES ('1','" + subject
                       + "','k','n','r')");
}

// Gives each index with its column, in index order, such as "PRIMARY NoteId; SubjectLookup
// Subject". DISTINCT folds repeated pairs into one.
std::string Keys()
{
    return TestServer::Get().QueryValue(
        "SELECT GROUP_CONCAT(DISTINCT INDEX_NAME, ' ', COLUMN_NAME ORDER BY INDEX_NAME SEPARATOR '; ')"
        " FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = 'MyData' AND TABLE_NAME = 'kivrano_info'");
}

} // namespace

class TestTableKeys : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void lookupsBySubjectUseTheIndex_data();
    void lookupsBySubjectUseTheIndex();
    void oldTableStillServesTheProgram();
    void upgradeAddsTheKeysInPlace();
    void upgradeRefusesWhileSubjectsAreShared();
};

void TestTableKeys::cleanup()
{
    TestServer::Get().ResetRows({});
}

void TestTableKeys::lookupsBySubjectUseTheIndex_data()
{
    // The statements come from the functions in note_statements.h rather than from copies here, so
    // a change to their WHERE clause is tested too.
    const CString subject("note0000500");
    QTest::addColumn<std::string>("statement");
    QTest::newRow("open") << OpenNoteStatement(subject);
    QTest::newRow("duplicate check") << SubjectExistsStatement(subject);
    QTest::newRow("update") << UpdateNoteStatement("2", "k", "n", "r", subject);
    QTest::newRow("delete") << DeleteNoteStatement(subject);
}

void TestTableKeys::lookupsBySubjectUseTheIndex()
{
    QFETCH(std::string, statement);
    TestServer& server = TestServer::Get();
    server.ResetRows({});
    // With a nearly empty table the optimizer may well prefer a full scan, so the plan is asked
    // for with 2000 notes and fresh statistics.
    server.AddGeneratedNotes(2000, "note");
    server.Execute("ANALYZE TABLE kivrano_info");
    // EXPLAIN plans the statement without running it, so the update and delete rows change
    // nothing.
    const std::string plan = server.QueryValue("EXPLAIN FORMAT=JSON " + statement);
    QVERIFY2(plan.find("\"key\": \"SubjectLookup\"") != std::string::npos, plan.c_str());
    QVERIFY2(plan.find("\"access_type\": \"ALL\"") == std::string::npos, plan.c_str());
}

void TestTableKeys::oldTableStillServesTheProgram()
{
    TestServer::Get();
    MakeOldTable(true, {"old"});
    DialogDriver driver;
    driver.LogIn();
    driver.TypeNote(Note("2026-12-22", "new", "k", "n", "r"));
    driver.Click(IDC_SAVE);
    driver.DoubleClick("old");
    driver.Type(IDC_NOTES, "changed");
    driver.Click(IDC_SAVE);
    driver.Select("new");
    driver.Click(IDC_DELETE);
    // One box for each of the two saves and the delete, in that order: no step may add an error
    // box because the table lacks the newer columns.
    QCOMPARE(driver.TakeBoxes(), (Boxes{kAdded, kUpdated, kDeleted}));
    QCOMPARE(TestServer::Get().Rows(), std::vector<NoteRow>{Note("1", "old", "k", "changed", "r")});
}

void TestTableKeys::upgradeAddsTheKeysInPlace()
{
    TestServer& server = TestServer::Get();
    for (const bool uniqueSubject : {true, false}) {
        // All four subjects differ under this collation, by accent or trailing space, so the
        // upgrade has no shared subject to refuse. The two NULL subjects added next are no
        // conflict either, since a unique key allows several NULLs.
        MakeOldTable(uniqueSubject, {"apple", "résumé", "resume", "apple "});
        server.Execute("INSERT INTO kivrano_info (Subject) VALUES (NULL), (NULL)");
        const std::vector<NoteRow> rows = server.Rows();

        // The second run finds the keys in place and must succeed without adding any more.
        for (int run = 0; run < 2; ++run) {
            const Upgrade upgrade = RunUpgrade();
            QVERIFY2(upgrade.exitCode == 0, upgrade.errors.c_str());
        }
        // The old unique key stays: an index the table has is never dropped.
        QCOMPARE(Keys(), std::string(uniqueSubject ? "PRIMARY NoteId; Subject Subject; SubjectKey SubjectKey; SubjectLookup Subject"
                                                   : "PRIMARY NoteId; Subject SubjectKey; SubjectLookup Subject"));
        QCOMPARE(server.Rows(), rows);
        // Four named notes and two without a subject make six; six distinct numbers with 6 the
        // highest leave no gap or repeat.
        QCOMPARE(server.QueryValue("SELECT CONCAT(COUNT(DISTINCT NoteId), ' ', MAX(NoteId)) FROM kivrano_info"),
                 std::string("6 6"));
        // Unique as the collation compares, and new notes are numbered past
        // the old ones (a cluster node steps by its own offset).
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 server.Execute("INSERT INTO kivrano_info (Subject) VALUES ('Apple')"));
        // The number is checked as above 6, not as 7, also because InnoDB does not hand back a
        // number taken by the refused insert.
        server.Execute("INSERT INTO kivrano_info (Subject) VALUES ('pear')");
        QCOMPARE(server.QueryValue("SELECT NoteId > 6 FROM kivrano_info WHERE Subject = 'pear'"), std::string("1"));
    }
}

void TestTableKeys::upgradeRefusesWhileSubjectsAreShared()
{
    TestServer& server = TestServer::Get();
    // Two groups collide by case: two spellings of apple, and three notes in two spellings of
    // O^Brien. The accented and plain résumé differ, and pear stands alone, so neither may be
    // listed.
    MakeOldTable(false, {"apple", "Apple", "pear", "résumé", "resume", "O^Brien", "o^brien", "o^brien"});
    const std::string keys = Keys();
    const std::vector<NoteRow> rows = server.Rows();

    const Upgrade upgrade = RunUpgrade();

    QCOMPARE(upgrade.exitCode, 1);
    // The line breaks at both ends pin the whole line, so an extra spelling or a wrong count
    // fails.
    QVERIFY2(upgrade.errors.find("\n  2 notes: 'Apple', 'apple'\n") != std::string::npos, upgrade.errors.c_str());
    QVERIFY2(upgrade.errors.find("\n  3 notes: 'O^Brien', 'o^brien' (2 notes)\n") != std::string::npos,
             upgrade.errors.c_str());
    QVERIFY2(upgrade.errors.find("Nothing was changed") != std::string::npos, upgrade.errors.c_str());
    QVERIFY2(upgrade.errors.find("resume") == std::string::npos, upgrade.errors.c_str());
    QVERIFY2(upgrade.errors.find("pear") == std::string::npos, upgrade.errors.c_str());
    QCOMPARE(Keys(), keys);
    QCOMPARE(server.Rows(), rows);
}

QTEST_MAIN(TestTableKeys)
#include "test_table_keys.moc"
