/*
 * Runs the upgrade script on tables of many shapes: column types, character sets, row formats,
 * engines, and indexes or columns of their own. MakeTable builds the starting table, RunUpgrade
 * changes or refuses it, and TableDefinition, Indexes and Checksum describe it so that states
 * before and after can be compared. Accepted tables are then used through the dialog, including a
 * race with a second client. Refused ones must come out with the same structure and contents, and
 * the error must say why. The tests work on the same table one after another.
 */
#include "dialog_driver.h"
#include "test_server.h"
#include "upgrade_script.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <string>

namespace {

// The five columns, Subject of the given type, then any more and the table's options.
void MakeTable(const std::string& subjectType, const std::string& options, const std::vector<std::string>& subjects,
               const std::string& moreColumns = "")
{
    TestServer& server = TestServer::Get();
    // The table is dropped first, so nothing of an earlier shape, such as an index or a row
    // format, carries over.
    server.Execute("DROP TABLE IF EXISTS kivrano_info");
    // The extra columns go in right after Remarks, so a non-empty text for them must begin with a
    // comma. They may also hold index definitions.
    server.Execute("CREATE TABLE kivrano_info (DateTaken TEXT NULL, Subject " + subjectType
                   + " NULL, Keywords TEXT NULL, Notes TEXT NULL, Remarks TEXT NULL" + moreColumns + ") " + options);
    // The subjects go into the SQL as they are, so the server reads escapes in them: a backslash
    // and n becomes a line break in the stored subject. Extra columns are not named in the insert
    // and get their defaults.
    for (const std::string& subject : subjects)
        server.Execute("INSERT INTO kivrano_info (DateTaken,Subject,Keywords,Notes,Remarks) VALUES ('1','" + subject
                       + "','k','n','r')");
}

// Joins engine, row format, columns with types, and indexed columns into one text made for
// comparing. It holds nothing of the rows, so a test that wants those unchanged needs Checksum or
// Rows too. CONCAT_WS skips NULL parts, so a table without indexes still gives a text.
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

// Each index: its name, kind and columns, one a line.
std::vector<std::string> Indexes()
{
    // An index over several columns gives one line for each column. KEY Subject (Subject(10))
    // reads "Subject BTREE 1 Subject10": name, type, 1 for not unique, then the column with its
    // prefix length. IFNULL turns the NULL of a table without indexes into an empty text, which
    // the split below makes an empty list.
    const QString listed = QString::fromStdString(TestServer::Get().QueryValue(
        "SELECT IFNULL(GROUP_CONCAT(INDEX_NAME, ' ', INDEX_TYPE, ' ', NON_UNIQUE, ' ', COLUMN_NAME, IFNULL(SUB_PART, '')"
        " ORDER BY INDEX_NAME, SEQ_IN_INDEX SEPARATOR '\\n'), '') FROM information_schema.STATISTICS"
        " WHERE TABLE_SCHEMA = 'MyData' AND TABLE_NAME = 'kivrano_info'"));
    std::vector<std::string> indexes;
    for (const QString& index : listed.split('\n', Qt::SkipEmptyParts))
        indexes.push_back(index.toStdString());
    return indexes;
}

// The mariadb client as the administrator, its answer in tab-separated lines.
std::string AskAsAdministrator(const QString& statement)
{
    QProcess client;
    // The client accepts --no-defaults only as its first option; it keeps option files on the
    // machine from changing the user or the output.
    client.start("mariadb", {"--no-defaults", "--socket=" + qEnvironmentVariable("MYSQL_UNIX_PORT"), "--batch",
                             "--skip-column-names", "MyData", "-e", statement});
    client.waitForFinished(60'000);
    return client.readAllStandardOutput().toStdString();
}

// Every value of every column, NoteId and times included.
std::string Checksum()
{
    // EXTENDED makes the server read the rows to compute the sum instead of using one stored with
    // the table.
    return AskAsAdministrator("CHECKSUM TABLE kivrano_info EXTENDED");
}

// Ignoring case lets one expected text match whether the script puts it at the start of a sentence
// or inside one. The part is plain text, not a pattern, so quotes, dots and brackets stand for
// themselves.
bool Says(const std::string& text, const std::string& part)
{
    return QString::fromStdString(text).contains(QString::fromStdString(part), Qt::CaseInsensitive);
}

// The same box is expected whether the program's own check finds the subject or the unique key
// refuses the insert.
const RecordedBox kDuplicate = Box("Subject already exists!", "Duplicate Subject!");

} // namespace

// Qt Test runs the slots in the order declared, and runs a slot once for each row of the one with
// the same name and _data at its end.
class TestTableShapes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void upgradedTableServesTheProgram_data();
    void upgradedTableServesTheProgram();
    void upgradeKeepsNumbersAndTimes();
    void upgradeListsEverySpellingOfASharedSubject();
    void upgradeAsksForThePasswordOnce();
    void upgradeRefusesWithNothingChanged_data();
    void upgradeRefusesWithNothingChanged();
};

void TestTableShapes::cleanup()
{
    // Qt Test calls this after each data row as well, also when a check failed and the test
    // returned early.
    TestServer::Get().ResetRows({});
}

void TestTableShapes::upgradedTableServesTheProgram_data()
{
    QTest::addColumn<std::string>("subjectType");
    QTest::addColumn<std::string>("options");
    // Whether trailing spaces count in the table's equality (NO PAD).
    QTest::addColumn<bool>("noPad");
    QTest::addColumn<std::string>("moreColumns");
    // Part of what the upgrade says it did.
    QTest::addColumn<std::string>("told");
    // Most rows have no numbering column of their own, so this is the report expected for them.
    // The rows further down name the part of the report that shows how their own column or index
    // was treated.
    const std::string numbered = "numbered the notes in a new column NoteId, the primary key";
    const std::string keptIndex = "kept the table's own index Subject";
    QTest::newRow("VARCHAR(255) latin1") << std::string("VARCHAR(255)") << std::string("CHARSET latin1") << false
                                         << std::string() << numbered;
    // InnoDB's REDUNDANT and COMPACT formats allow 767 bytes for an indexed column, against 3072
    // in the newer ones. At three bytes a character this subject takes up to 300 and fits; the
    // TEXT rows in these formats cannot be indexed whole.
    QTest::newRow("VARCHAR(100) utf8mb3, REDUNDANT")
        << std::string("VARCHAR(100)") << std::string("CHARSET utf8mb3 ROW_FORMAT=REDUNDANT") << false << std::string()
        << numbered;
    QTest::newRow("CHAR(100) utf8mb4_unicode_ci, COMPACT")
        << std::string("CHAR(100)") << std::string("CHARSET utf8mb4 COLLATE utf8mb4_unicode_ci ROW_FORMAT=COMPACT")
        << false << std::string() << numbered;
    QTest::newRow("TEXT utf8mb4_general_ci, COMPACT")
        << std::string("TEXT") << std::string("CHARSET utf8mb4 COLLATE utf8mb4_general_ci ROW_FORMAT=COMPACT")
        << false << std::string() << numbered;
    QTest::newRow("TEXT latin1, REDUNDANT") << std::string("TEXT") << std::string("CHARSET latin1 ROW_FORMAT=REDUNDANT")
                                            << false << std::string() << numbered;
    QTest::newRow("MEDIUMTEXT uca1400 PAD, COMPRESSED")
        << std::string("MEDIUMTEXT")
        << std::string("CHARSET utf8mb4 COLLATE utf8mb4_uca1400_as_ci ROW_FORMAT=COMPRESSED") << false << std::string()
        << numbered;
    // MyISAM has no transactions, so the upgrade and the race in the test below also run where
    // nothing can be rolled back.
    QTest::newRow("TEXT utf8mb3, MyISAM") << std::string("TEXT") << std::string("CHARSET utf8mb3 ENGINE=MyISAM")
                                          << false << std::string() << numbered;
    // A thousand characters of up to four bytes make 4000, past InnoDB's 3072 for one indexed
    // column. This is also the one row whose collation counts trailing spaces, hence true for
    // noPad.
    QTest::newRow("VARCHAR(1000) NO PAD") << std::string("VARCHAR(1000)")
                                          << std::string("CHARSET utf8mb4 COLLATE utf8mb4_uca1400_nopad_as_ci") << true
                                          << std::string() << numbered;
    // The table has a primary key already, so the expected report is about the unique key and not
    // about a new NoteId.
    QTest::newRow("a primary key of its own")
        << std::string("VARCHAR(255)") << std::string("CHARSET utf8mb4 COLLATE utf8mb4_general_ci") << false
        << std::string(", id INT AUTO_INCREMENT PRIMARY KEY") << std::string("added the unique key Subject");
    // A table can have one AUTO_INCREMENT column, so a second one for NoteId could not be added
    // beside id; the existing column has to serve.
    QTest::newRow("an AUTO_INCREMENT id of its own, unique, not primary")
        << std::string("VARCHAR(255)") << std::string("CHARSET utf8mb4 COLLATE utf8mb4_general_ci") << false
        << std::string(", id INT AUTO_INCREMENT UNIQUE")
        << std::string("made `id`, which numbers the notes already, the primary key");
    // MakeTable's insert does not name NoteId, so both notes start with NULL in it, which a
    // primary key does not accept.
    QTest::newRow("a NoteId of its own, never filled")
        << std::string("TEXT") << std::string("CHARSET latin1") << false << std::string(", NoteId INT NULL")
        << std::string("made NoteId the primary key");
    // ON UPDATE sets the column whenever an UPDATE changes a row, so numbering the notes could
    // overwrite the times.
    QTest::newRow("a time taken at every change")
        << std::string("TEXT") << std::string("CHARSET utf8mb4 COLLATE utf8mb4_general_ci") << false
        << std::string(", Changed TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP")
        << std::string("kept the times in `Changed`");
    // In this row and the next two the name Subject is taken by an index of another kind:
    // FULLTEXT, a ten-character prefix, then unique. The table's index has to stay, so a new key
    // needs another name.
    QTest::newRow("a FULLTEXT index named Subject")
        << std::string("TEXT") << std::string("CHARSET utf8mb4 COLLATE utf8mb4_general_ci") << false
        << std::string(", FULLTEXT KEY Subject (Subject)") << keptIndex;
    QTest::newRow("a prefix index named Subject")
        << std::string("MEDIUMTEXT") << std::string("CHARSET utf8mb3") << false
        << std::string(", KEY Subject (Subject(10))") << keptIndex;
    QTest::newRow("a unique index named Subject")
        << std::string("VARCHAR(255)") << std::string("CHARSET latin1") << false
        << std::string(", UNIQUE KEY Subject (Subject)") << keptIndex;
}

void TestTableShapes::upgradedTableServesTheProgram()
{
    QFETCH(std::string, subjectType);
    QFETCH(std::string, options);
    QFETCH(bool, noPad);
    QFETCH(std::string, moreColumns);
    QFETCH(std::string, told);
    TestServer& server = TestServer::Get();
    MakeTable(subjectType, options, {"apple", "pear"}, moreColumns);
    // Taken before the upgrade, for the loop below: each old index must be found again with the
    // same type, uniqueness and prefix length, while new ones may join them.
    const std::vector<std::string> indexes = Indexes();

    Upgrade upgrade = RunUpgrade();
    QVERIFY2(upgrade.exitCode == 0, upgrade.errors.c_str());
    QVERIFY2(Says(upgrade.output, told), upgrade.output.c_str());
    const std::vector<std::string> upgradedIndexes = Indexes();
    for (const std::string& index : indexes)
        QVERIFY2(std::find(upgradedIndexes.begin(), upgradedIndexes.end(), index) != upgradedIndexes.end(),
                 index.c_str());
    const std::string upgraded = TableDefinition();
    // The second run must recognise its own work in each shape: it says so and leaves the
    // definition as the first run made it.
    upgrade = RunUpgrade();
    QVERIFY2(upgrade.exitCode == 0, upgrade.errors.c_str());
    QVERIFY2(Says(upgrade.output, "is up to date"), upgrade.output.c_str());
    QCOMPARE(TableDefinition(), upgraded);

    DialogDriver driver;
    driver.LogIn();
    driver.DoubleClick("apple");
    driver.Type(IDC_NOTES, "changed");
    driver.Click(IDC_SAVE);
    // All the collations in the data ignore case, so APPLE is a duplicate in each row.
    driver.TypeNote(Note("2", "APPLE", "k", "n", "r"));
    driver.Click(IDC_SAVE);
    // PAD SPACE: 'apple ' = 'apple', and the unique key agrees.
    driver.TypeNote(Note("2", "apple ", "k", "n", "r"));
    driver.Click(IDC_SAVE);
    driver.Click(IDC_CLEAR);
    driver.Click(IDC_RELOAD);
    driver.Select("pear");
    driver.Click(IDC_DELETE);
    // The boxes follow the steps: the changed note, APPLE, "apple " and the deleted pear. Just the
    // third depends on the collation: added where trailing spaces count, refused as a duplicate
    // elsewhere.
    QCOMPARE(driver.TakeBoxes(), (Boxes{kUpdated, kDuplicate, noPad ? kAdded : kDuplicate, kDeleted}));

    // Another desk's insert of "race" waits uncommitted while this one saves
    // it: the check sees nothing, and the unique key turns the insert away
    // once the other commits (a table with no transactions shows it at once).
    QProcess otherDesk;
    // The sleep keeps the transaction open for two seconds after its insert, long enough for the
    // save below to run into it.
    otherDesk.start("mariadb", {"--no-defaults", "--socket=" + qEnvironmentVariable("MYSQL_UNIX_PORT"), "MyData", "-e",
                                "START TRANSACTION; INSERT INTO kivrano_info (DateTaken,Subject,Keywords,Notes,Remarks)"
                                " VALUES ('1','race','k','n','r'); DO SLEEP(2); COMMIT"});
    QVERIFY(otherDesk.waitForStarted());
    // Saving before the other insert has happened would let this desk win. An open InnoDB
    // transaction shows that the other one is under way; in MyISAM there is none to see, but the
    // row itself is visible at once.
    QTRY_VERIFY_WITH_TIMEOUT(server.QueryValue("SELECT COUNT(*) FROM information_schema.INNODB_TRX") != "0"
                                 || server.QueryValue("SELECT COUNT(*) FROM kivrano_info WHERE Subject = 'race'") == "1",
                             10'000);
    driver.TypeNote(Note("3", "race", "k", "n", "r"));
    driver.Click(IDC_SAVE);
    // It may have ended while the save waited.
    otherDesk.waitForFinished(30'000);
    // The other client must have committed normally; had it failed, its row would be gone and the
    // result below would prove nothing about the race.
    QCOMPARE(otherDesk.exitStatus(), QProcess::NormalExit);
    QCOMPARE(otherDesk.exitCode(), 0);
    QCOMPARE(driver.TakeBoxes(), Boxes{kDuplicate});
    // The refused note stays in the form, so what was typed is not lost.
    QCOMPARE(driver.ShownNote(), Note("3", "race", "k", "n", "r"));

    std::vector<std::string> subjects;
    for (const NoteRow& row : server.Rows())
        subjects.push_back(row.subject.value_or("NULL"));
    // pear was deleted and APPLE refused, and race is there once, from the other desk. "apple " is
    // a second note only where trailing spaces count.
    const std::vector<std::string> expected =
        noPad ? std::vector<std::string>{"apple", "apple ", "race"} : std::vector<std::string>{"apple", "race"};
    QCOMPARE(subjects, expected);
    QCOMPARE(server.QueryValue("SELECT Notes FROM kivrano_info WHERE Subject = 'apple' AND Notes <> 'n'"),
             std::string("changed"));
}

// A NoteId the table had keeps its numbers, the notes it gave none get the
// next ones, and a column that takes the time of a change keeps its times.
void TestTableShapes::upgradeKeepsNumbersAndTimes()
{
    TestServer& server = TestServer::Get();
    MakeTable("TEXT", "CHARSET utf8mb4", {"apple", "pear", "plum"},
              ", NoteId INT NULL, Changed TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP");
    // pear gets 7 and the other two stay NULL. Naming Changed in the statement overrides its ON
    // UPDATE clause, so all three notes share an old time that a later automatic update could not
    // produce.
    server.Execute("UPDATE kivrano_info SET NoteId = IF(Subject = 'pear', 7, NULL), Changed = '2001-02-03 04:05:06'");

    const Upgrade upgrade = RunUpgrade();

    QVERIFY2(upgrade.exitCode == 0, upgrade.errors.c_str());
    QVERIFY2(Says(upgrade.output, "the notes it gave no number got the next ones after 7"), upgrade.output.c_str());
    QCOMPARE(server.QueryValue("SELECT NoteId FROM kivrano_info WHERE Subject = 'pear'"), std::string("7"));
    // The two notes without a number continue from the highest one, 7, and get 8 and 9.
    QCOMPARE(server.QueryValue("SELECT GROUP_CONCAT(NoteId ORDER BY NoteId) FROM kivrano_info"), std::string("7,8,9"));
    // DISTINCT leaves a single value only if none of the three times moved.
    QCOMPARE(server.QueryValue("SELECT GROUP_CONCAT(DISTINCT Changed) FROM kivrano_info"),
             std::string("2001-02-03 04:05:06"));
}

// Every spelling of a shared subject is listed, quoted so trailing spaces
// and line breaks show, and the statement it suggests renames one note.
void TestTableShapes::upgradeListsEverySpellingOfASharedSubject()
{
    TestServer& server = TestServer::Get();
    // The collation ignores case and trailing spaces, so the first four subjects are one group and
    // the two with a line break another. pear is shared with no one and must not be listed.
    MakeTable("TEXT", "CHARSET utf8mb4 COLLATE utf8mb4_general_ci",
              {"apple", "Apple", "apple ", "apple", "line\\nbreak", "LINE\\nbreak", "pear"});
    const std::string checksum = Checksum();

    const Upgrade upgrade = RunUpgrade();

    QCOMPARE(upgrade.exitCode, 1);
    QVERIFY2(Says(upgrade.errors, "\n  4 notes: 'Apple', 'apple' (2 notes), 'apple '\n"), upgrade.errors.c_str());
    // The stored subjects hold a real line break, while the report must show it as a backslash and
    // n, which keeps each group on one line.
    QVERIFY2(Says(upgrade.errors, "\n  2 notes: 'LINE\\nbreak', 'line\\nbreak'\n"), upgrade.errors.c_str());
    QVERIFY2(!Says(upgrade.errors, "pear"), upgrade.errors.c_str());
    QCOMPARE(Checksum(), checksum);

    const std::string suggested = "UPDATE MyData.kivrano_info SET Subject = 'another subject' WHERE BINARY Subject = ";
    const std::size_t at = upgrade.errors.find(suggested);
    QVERIFY2(at != std::string::npos, upgrade.errors.c_str());
    // Runs the suggestion just as printed, from its first word to the end of its line, so a
    // quoting mistake in it would fail here.
    server.Execute(upgrade.errors.substr(at, upgrade.errors.find('\n', at) - at));
    // BINARY compares bytes, so the other spellings in the group do not match. Exactly one note
    // may be renamed, and all seven must still be there.
    QCOMPARE(server.QueryValue("SELECT COUNT(*) FROM kivrano_info WHERE Subject = 'another subject'"),
             std::string("1"));
    QCOMPARE(server.QueryValue("SELECT COUNT(*) FROM kivrano_info"), std::string("7"));
}

// -p is asked for once, and every step gets that password: a wrong one
// stops the first, and the private file that carried it is gone after.
void TestTableShapes::upgradeAsksForThePasswordOnce()
{
    TestServer& server = TestServer::Get();
    // Quotes, a #, a backslash and spaces reach the server as typed.
    const QByteArray password = "se\"cr #\\et ' ";
    server.Execute("DROP USER IF EXISTS kivrano_upgrader@localhost");
    // The quote and the backslash are doubled for SQL, and the backslashes once more for C++, to
    // give the account the very password held above.
    server.Execute("CREATE USER kivrano_upgrader@localhost IDENTIFIED BY 'se\"cr #\\\\et '' '");
    server.Execute("GRANT ALL ON MyData.* TO kivrano_upgrader@localhost");
    MakeTable("TEXT", "CHARSET utf8mb4", {"apple"});
    const std::string definition = TableDefinition();
    QTemporaryDir home;
    QTemporaryDir temporary;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // An empty home keeps the developer's own option file out of the runs, and a temporary folder
    // of the test's own lets the end of the test see any file left there.
    environment.insert("HOME", home.path());
    environment.insert("TMPDIR", temporary.path());
    // With no value after it, -p makes the script ask, and the second argument of RunUpgrade
    // supplies the typed line.
    const QStringList asAdministrator = {"--user=kivrano_upgrader", "-p"};

    Upgrade upgrade = RunUpgrade(asAdministrator, "wrong\n", environment);
    QCOMPARE(upgrade.exitCode, 1);
    QVERIFY2(Says(upgrade.errors, "Access denied"), upgrade.errors.c_str());
    QVERIFY2(Says(upgrade.errors, "nothing was changed"), upgrade.errors.c_str());
    QCOMPARE(TableDefinition(), definition);

    // ~/.my.cnf is read after the file that carries the typed password.
    QFile myCnf(home.filePath(".my.cnf"));
    QVERIFY(myCnf.open(QIODevice::WriteOnly));
    // A password read later would replace the typed one, so the script has to refuse although the
    // right one is typed.
    myCnf.write("[client]\npassword=another\n");
    myCnf.close();
    upgrade = RunUpgrade(asAdministrator, password + "\n", environment);
    QCOMPARE(upgrade.exitCode, 1);
    QVERIFY2(Says(upgrade.errors, ".my.cnf gives a password"), upgrade.errors.c_str());
    QCOMPARE(TableDefinition(), definition);
    // The file must be gone before the last run, which would otherwise be refused for the same
    // reason.
    QVERIFY(myCnf.remove());

    upgrade = RunUpgrade(asAdministrator, password + "\n", environment);
    // The account is dropped before the result is checked, since a failing check returns at once
    // and would leave it on the server.
    server.Execute("DROP USER kivrano_upgrader@localhost");
    QVERIFY2(upgrade.exitCode == 0, upgrade.errors.c_str());
    QVERIFY(TableDefinition() != definition);
    // Covers all three runs, the refused ones too; hidden files are listed as well, so a leftover
    // with a leading dot fails the test.
    QCOMPARE(QDir(temporary.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

void TestTableShapes::upgradeRefusesWithNothingChanged_data()
{
    QTest::addColumn<std::string>("subjectType");
    QTest::addColumn<std::string>("options");
    QTest::addColumn<std::vector<std::string>>("subjects");
    QTest::addColumn<std::string>("moreColumns");
    // Run once the rows are in.
    QTest::addColumn<std::string>("setUp");
    // Parts of why, and what to do.
    QTest::addColumn<std::vector<std::string>>("told");
    const std::vector<std::string> fruit = {"apple", "pear", "plum"};
    // latin1's default collation pads with spaces, so "apple" and "apple " are equal and cannot
    // both be under a unique key.
    QTest::newRow("subjects equal with trailing spaces, PAD SPACE")
        << std::string("VARCHAR(255)") << std::string("CHARSET latin1")
        << std::vector<std::string>{"apple", "apple ", "pear"} << std::string() << std::string()
        << std::vector<std::string>{"2 notes: 'apple', 'apple '", "WHERE BINARY Subject = "};
    QTest::newRow("an engine without the keys")
        << std::string("TEXT") << std::string("ENGINE=CSV CHARSET utf8mb4") << std::vector<std::string>{"apple"}
        << std::string() << std::string() << std::vector<std::string>{"ENGINE=InnoDB"};
    QTest::newRow("a subject that is not text")
        << std::string("INT") << std::string("") << std::vector<std::string>{"1"} << std::string() << std::string()
        << std::vector<std::string>{"MODIFY Subject TEXT"};
    // apple and pear both get 1 while plum keeps NULL. The gap could be filled, but the repeated 1
    // cannot become a primary key.
    QTest::newRow("a NoteId of its own with repeated numbers")
        << std::string("TEXT") << std::string() << fruit << std::string(", NoteId INT NULL")
        << std::string("UPDATE kivrano_info SET NoteId = 1 WHERE Subject <> 'plum'")
        << std::vector<std::string>{"these numbers in it: 1.", "RENAME COLUMN NoteId TO OldNoteId"};
    QTest::newRow("a NoteId of its own below 1")
        << std::string("TEXT") << std::string() << fruit << std::string(", NoteId INT NULL")
        << std::string("UPDATE kivrano_info SET NoteId = 0 WHERE Subject = 'pear'")
        << std::vector<std::string>{"below 1", "RENAME COLUMN NoteId TO OldNoteId"};
    // The index on id is not unique, which is what lets the update give all three notes the number
    // 1.
    QTest::newRow("an AUTO_INCREMENT id with repeated numbers")
        << std::string("TEXT") << std::string() << fruit << std::string(", id INT AUTO_INCREMENT, KEY (id)")
        << std::string("UPDATE kivrano_info SET id = 1")
        << std::vector<std::string>{"`id` numbers the notes (AUTO_INCREMENT)", "a number of its own"};
    // An UPDATE that numbers the notes would fire this trigger and overwrite each Remarks, so the
    // script must stop before its first change.
    QTest::newRow("an UPDATE trigger")
        << std::string("TEXT") << std::string() << fruit << std::string()
        << std::string("CREATE TRIGGER kivrano_touched BEFORE UPDATE ON kivrano_info FOR EACH ROW"
                       " SET NEW.Remarks = 'touched'")
        << std::vector<std::string>{"UPDATE triggers: kivrano_touched", "SHOW CREATE TRIGGER"};
    // Both names the upgrade can give its unique key are taken: Subject, and SubjectKey, the one
    // it turns to when the first is in use.
    QTest::newRow("indexes Subject and SubjectKey of its own")
        << std::string("TEXT") << std::string() << fruit
        << std::string(", KEY Subject (Subject(10)), KEY SubjectKey (Keywords(10))") << std::string()
        << std::vector<std::string>{"RENAME INDEX SubjectKey"};
    // A FULLTEXT index serves word searches, not the equality lookups SubjectLookup is meant for,
    // so an index of that name is not enough.
    QTest::newRow("an index SubjectLookup of its own")
        << std::string("TEXT") << std::string() << fruit << std::string(", FULLTEXT KEY SubjectLookup (Subject)")
        << std::string() << std::vector<std::string>{"RENAME INDEX SubjectLookup"};
    // The last step refused (the row would be too long): the numbering
    // before it is taken back.
    QTest::newRow("a step failing after a new NoteId was numbered")
        << std::string("TEXT") << std::string() << fruit << std::string(", Padding VARCHAR(65440) CHARSET latin1")
        << std::string() << std::vector<std::string>{"ERROR 1118", "upgrading failed; nothing was changed"};
    // A row may take 65,535 bytes, not counting the contents of TEXT columns, and Padding uses
    // nearly all of it, so a later added column meets error 1118. Here pear has 5 and the other
    // two have no number; those gaps must be NULL again after the failure.
    QTest::newRow("a step failing after NoteId's gaps were numbered")
        << std::string("TEXT") << std::string() << fruit
        << std::string(", NoteId INT NULL, Padding VARCHAR(65430) CHARSET latin1")
        << std::string("UPDATE kivrano_info SET NoteId = 5 WHERE Subject = 'pear'")
        << std::vector<std::string>{"ERROR 1118", "upgrading failed; nothing was changed"};
}

void TestTableShapes::upgradeRefusesWithNothingChanged()
{
    QFETCH(std::string, subjectType);
    QFETCH(std::string, options);
    QFETCH(std::vector<std::string>, subjects);
    QFETCH(std::string, moreColumns);
    QFETCH(std::string, setUp);
    QFETCH(std::vector<std::string>, told);
    TestServer& server = TestServer::Get();
    // CSV keeps no NULL column.
    if (options.find("CSV") != std::string::npos) {
        // The CSV table is built here with fixed columns and one row, so that row's subject type
        // and subjects in the data are not used.
        server.Execute("DROP TABLE IF EXISTS kivrano_info");
        server.Execute("CREATE TABLE kivrano_info (DateTaken TEXT NOT NULL, Subject TEXT NOT NULL, Keywords TEXT NOT"
                       " NULL, Notes TEXT NOT NULL, Remarks TEXT NOT NULL) " + options);
        server.Execute("INSERT INTO kivrano_info VALUES ('1','apple','k','n','r')");
    } else {
        MakeTable(subjectType, options, subjects, moreColumns);
    }
    if (!setUp.empty())
        server.Execute(setUp);
    // All three are taken after setUp, so its change counts as part of the starting state. They
    // complement one another: structure, the notes as Rows reads them, and a sum over all columns,
    // the extra ones included.
    const std::string definition = TableDefinition();
    const std::vector<NoteRow> rows = server.Rows();
    const std::string checksum = Checksum();

    const Upgrade upgrade = RunUpgrade();

    QCOMPARE(upgrade.exitCode, 1);
    // Each part must appear somewhere in the errors; their order does not matter.
    for (const std::string& part : told)
        QVERIFY2(Says(upgrade.errors, part), upgrade.errors.c_str());
    QVERIFY2(Says(upgrade.errors, "nothing was changed"), upgrade.errors.c_str());
    QCOMPARE(TableDefinition(), definition);
    QCOMPARE(server.Rows(), rows);
    QCOMPARE(Checksum(), checksum);
}

QTEST_MAIN(TestTableShapes)
#include "test_table_shapes.moc"
