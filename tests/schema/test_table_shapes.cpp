#include "dialog_driver.h"
#include "test_server.h"
#include "upgrade_script.h"

#include <QProcess>
#include <QTest>

#include <string>

namespace {

// The five columns, Subject of the given type, then any more and the table's options.
void MakeTable(const std::string& subjectType, const std::string& options, const std::vector<std::string>& subjects,
               const std::string& moreColumns = "")
{
    TestServer& server = TestServer::Get();
    server.Execute("DROP TABLE IF EXISTS kivrano_info");
    server.Execute("CREATE TABLE kivrano_info (DateTaken TEXT NULL, Subject " + subjectType
                   + " NULL, Keywords TEXT NULL, Notes TEXT NULL, Remarks TEXT NULL" + moreColumns + ") " + options);
    for (const std::string& subject : subjects)
        server.Execute("INSERT INTO kivrano_info (DateTaken,Subject,Keywords,Notes,Remarks) VALUES ('1','" + subject
                       + "','k','n','r')");
}

std::string TableDefinition()
{
    return TestServer::Get().QueryValue("SELECT CONCAT_WS(' ', ENGINE, ROW_FORMAT, (SELECT GROUP_CONCAT(COLUMN_NAME,"
                                        " COLUMN_TYPE ORDER BY ORDINAL_POSITION) FROM information_schema.COLUMNS"
                                        " WHERE TABLE_SCHEMA = 'MyData' AND TABLE_NAME = 'kivrano_info'),"
                                        " (SELECT GROUP_CONCAT(INDEX_NAME, COLUMN_NAME) FROM"
                                        " information_schema.STATISTICS WHERE TABLE_SCHEMA = 'MyData' AND"
                                        " TABLE_NAME = 'kivrano_info')) FROM information_schema.TABLES WHERE"
                                        " TABLE_SCHEMA = 'MyData' AND TABLE_NAME = 'kivrano_info'");
}

const RecordedBox kDuplicate = Box("Subject already exists!", "Duplicate Subject!");

} // namespace

class TestTableShapes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void upgradedTableServesTheProgram_data();
    void upgradedTableServesTheProgram();
    void upgradeRefusesWithNothingChanged_data();
    void upgradeRefusesWithNothingChanged();
};

void TestTableShapes::cleanup()
{
    TestServer::Get().ResetRows({});
}

void TestTableShapes::upgradedTableServesTheProgram_data()
{
    QTest::addColumn<std::string>("subjectType");
    QTest::addColumn<std::string>("options");
    // Whether trailing spaces count in the table's equality (NO PAD).
    QTest::addColumn<bool>("noPad");
    QTest::addColumn<std::string>("moreColumns");
    QTest::newRow("VARCHAR(255) latin1") << std::string("VARCHAR(255)") << std::string("CHARSET latin1") << false << std::string();
    QTest::newRow("VARCHAR(100) utf8mb3, REDUNDANT")
        << std::string("VARCHAR(100)") << std::string("CHARSET utf8mb3 ROW_FORMAT=REDUNDANT") << false << std::string();
    QTest::newRow("CHAR(100) utf8mb4_unicode_ci, COMPACT")
        << std::string("CHAR(100)") << std::string("CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci ROW_FORMAT=COMPACT")
        << false << std::string();
    QTest::newRow("TEXT utf8mb4_general_ci, COMPACT")
        << std::string("TEXT") << std::string("CHARSET utf8mb4 COLLATE utf8mb4_general_ci ROW_FORMAT=COMPACT")
        << false << std::string();
    QTest::newRow("TEXT latin1, REDUNDANT") << std::string("TEXT") << std::string("CHARSET latin1 ROW_FORMAT=REDUNDANT")
                                            << false << std::string();
    QTest::newRow("MEDIUMTEXT uca1400 PAD, COMPRESSED")
        << std::string("MEDIUMTEXT")
        << std::string("CHARSET utf8mb4 COLLATE utf8mb4_uca1400_as_ci ROW_FORMAT=COMPRESSED") << false << std::string();
    QTest::newRow("TEXT utf8mb3, MyISAM") << std::string("TEXT") << std::string("CHARSET utf8mb3 ENGINE=MyISAM")
                                          << false << std::string();
    QTest::newRow("VARCHAR(1000) NO PAD") << std::string("VARCHAR(1000)")
                                          << std::string("CHARSET utf8mb4 COLLATE utf8mb4_uca1400_nopad_as_ci") << true << std::string();
    QTest::newRow("a primary key of its own")
        << std::string("VARCHAR(255)")
        << std::string("CHARSET utf8mb4 COLLATE utf8mb4_general_ci") << false
        << std::string(", id INT AUTO_INCREMENT PRIMARY KEY");
}

void TestTableShapes::upgradedTableServesTheProgram()
{
    QFETCH(std::string, subjectType);
    QFETCH(std::string, options);
    QFETCH(bool, noPad);
    QFETCH(std::string, moreColumns);
    TestServer& server = TestServer::Get();
    MakeTable(subjectType, options, {"apple", "pear"}, moreColumns);

    Upgrade upgrade = RunUpgrade();
    QVERIFY2(upgrade.exitCode == 0, upgrade.errors.c_str());
    const std::string upgraded = TableDefinition();
    upgrade = RunUpgrade();
    QVERIFY2(upgrade.exitCode == 0, upgrade.errors.c_str());
    QCOMPARE(TableDefinition(), upgraded);

    DialogDriver driver;
    driver.LogIn();
    driver.DoubleClick("apple");
    driver.Type(IDC_NOTES, "changed");
    driver.Click(IDC_SAVE);
    driver.TypeNote(Note("2", "APPLE", "k", "n", "r"));
    driver.Click(IDC_SAVE);
    // PAD SPACE: 'apple ' = 'apple', and the unique key agrees.
    driver.TypeNote(Note("2", "apple ", "k", "n", "r"));
    driver.Click(IDC_SAVE);
    driver.Click(IDC_CLEAR);
    driver.Click(IDC_RELOAD);
    driver.Select("pear");
    driver.Click(IDC_DELETE);
    QCOMPARE(driver.TakeBoxes(), (Boxes{kUpdated, kDuplicate, noPad ? kAdded : kDuplicate, kDeleted}));

    // Another desk's insert of "race" waits uncommitted while this one saves
    // it: the check sees nothing, and the unique key turns the insert away
    // once the other commits (a table with no transactions shows it at once).
    QProcess otherDesk;
    otherDesk.start("mariadb", {"--no-defaults", "--socket=" + qEnvironmentVariable("MYSQL_UNIX_PORT"), "MyData", "-e",
                                "START TRANSACTION; INSERT INTO kivrano_info (DateTaken,Subject,Keywords,Notes,Remarks)"
                                " VALUES ('1','race','k','n','r'); DO SLEEP(2); COMMIT"});
    QVERIFY(otherDesk.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(server.QueryValue("SELECT COUNT(*) FROM information_schema.INNODB_TRX") != "0"
                                 || server.QueryValue("SELECT COUNT(*) FROM kivrano_info WHERE Subject = 'race'") == "1",
                             10'000);
    driver.TypeNote(Note("3", "race", "k", "n", "r"));
    driver.Click(IDC_SAVE);
    // It may have ended while the save waited.
    otherDesk.waitForFinished(30'000);
    QCOMPARE(otherDesk.exitStatus(), QProcess::NormalExit);
    QCOMPARE(otherDesk.exitCode(), 0);
    QCOMPARE(driver.TakeBoxes(), Boxes{kDuplicate});
    QCOMPARE(driver.ShownNote(), Note("3", "race", "k", "n", "r"));

    std::vector<std::string> subjects;
    for (const NoteRow& row : server.Rows())
        subjects.push_back(row.subject.value_or("NULL"));
    const std::vector<std::string> expected =
        noPad ? std::vector<std::string>{"apple", "apple ", "race"} : std::vector<std::string>{"apple", "race"};
    QCOMPARE(subjects, expected);
    QCOMPARE(server.QueryValue("SELECT Notes FROM kivrano_info WHERE Subject = 'apple' AND Notes <> 'n'"),
             std::string("changed"));
}

void TestTableShapes::upgradeRefusesWithNothingChanged_data()
{
    QTest::addColumn<std::string>("subjectType");
    QTest::addColumn<std::string>("options");
    QTest::addColumn<std::vector<std::string>>("subjects");
    QTest::addColumn<std::string>("why");
    QTest::newRow("subjects equal with trailing spaces, PAD SPACE")
        << std::string("VARCHAR(255)") << std::string("CHARSET latin1")
        << std::vector<std::string>{"apple", "apple ", "pear"} << std::string("2 notes: 'apple'");
    QTest::newRow("an engine without the keys")
        << std::string("TEXT") << std::string("ENGINE=CSV CHARSET utf8mb4") << std::vector<std::string>{"apple"}
        << std::string("ENGINE=InnoDB");
    QTest::newRow("a subject that is not text")
        << std::string("INT") << std::string("") << std::vector<std::string>{"1"} << std::string("MODIFY Subject TEXT");
}

void TestTableShapes::upgradeRefusesWithNothingChanged()
{
    QFETCH(std::string, subjectType);
    QFETCH(std::string, options);
    QFETCH(std::vector<std::string>, subjects);
    QFETCH(std::string, why);
    TestServer& server = TestServer::Get();
    // CSV keeps no NULL column.
    if (options.find("CSV") != std::string::npos) {
        server.Execute("DROP TABLE IF EXISTS kivrano_info");
        server.Execute("CREATE TABLE kivrano_info (DateTaken TEXT NOT NULL, Subject TEXT NOT NULL, Keywords TEXT NOT"
                       " NULL, Notes TEXT NOT NULL, Remarks TEXT NOT NULL) " + options);
        server.Execute("INSERT INTO kivrano_info VALUES ('1','apple','k','n','r')");
    } else {
        MakeTable(subjectType, options, subjects);
    }
    const std::string definition = TableDefinition();
    const std::vector<NoteRow> rows = server.Rows();

    const Upgrade upgrade = RunUpgrade();

    QCOMPARE(upgrade.exitCode, 1);
    QVERIFY2(upgrade.errors.find(why) != std::string::npos, upgrade.errors.c_str());
    QVERIFY2(upgrade.errors.find("Nothing was changed") != std::string::npos, upgrade.errors.c_str());
    QCOMPARE(TableDefinition(), definition);
    QCOMPARE(server.Rows(), rows);
}

QTEST_MAIN(TestTableShapes)
#include "test_table_shapes.moc"
