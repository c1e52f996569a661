/*
 * Sends texts that could change an SQL statement through the dialog's ways in: the search box, the
 * note boxes, the subject list and bytes placed directly in its fields. The tests compare the
 * whole table and count write statements around a command, so an extra statement is noticed even
 * if it alters no row. One list of hostile texts supplies the data rows of several tests, and init
 * restores the two starting notes before each data row. Expected rows are built with StoredForm,
 * the form in which the table keeps a text.
 */
#include "dialog_driver.h"
#include "test_server.h"

#include <QTest>

#include <algorithm>
#include <initializer_list>
#include <langinfo.h>
#include <string>
#include <vector>

namespace {

// Texts that would change a statement if they reached it unguarded.
const std::vector<std::pair<const char*, std::string>> kHostile = {
    {"apostrophe", "'"},
    {"backslash", "\\"},
    {"ends in a backslash", "abc\\"},
    {"always true", "x' OR '1'='1"},
    {"escaped quote", "\\' OR 1=1 -- "},
    {"second statement", "x'; DELETE FROM kivrano_info; -- "},
    {"update everything", "', Notes='pwned' WHERE 1=1 #"},
    {"double quotes", "\" OR \"\"=\""},
    {"versioned comment", "/*!50000 DROP TABLE kivrano_info*/ '"},
    {"comment markers", "-- # /* */"},
    {"wildcards", "%_%"},
    {"carets and backquotes", "^`^'`\\"},
    {"gbk trail quote", "\xC2\xBF' OR 1=1 -- "},
    {"sjis trail backslash", "\xE8\xA1\xA8\\' OR 1=1 -- "},
    {"four-byte and quote", "\xF0\x9F\x98\x80'\xF0\x9F\x98\x80"},
    {"long run", std::string(20'000, '\'') + std::string(20'000, '\\')},
    {"control characters", "\x01\x02\x07\x1B[31m\x7F\t'"},
    {"hex literal", "0x50574E"},
};

// What the program shows of a stored text: carets and backquotes typed by
// the user come back as apostrophes and backslashes.
std::string ReadBack(std::string stored)
{
    // The mapping loses information: a typed caret and a typed apostrophe both read back as an
    // apostrophe. For example a^b` becomes a'b\.
    std::replace(stored.begin(), stored.end(), '^', '\'');
    std::replace(stored.begin(), stored.end(), '`', '\\');
    return stored;
}

NoteRow StoredRow(const NoteRow& shown)
{
    // All five fields must hold a value, since each optional is dereferenced without a check.
    return {StoredForm(*shown.date), StoredForm(*shown.subject), StoredForm(*shown.keywords),
            StoredForm(*shown.notes), StoredForm(*shown.remarks)};
}

const NoteRow kTarget = Note("2026-01-01", "target", "k", "n", "r");
// Never the note a test works on, so a statement that reaches beyond its own row shows up as a
// change here.
const NoteRow kBystander = Note("2026-01-02", "bystander", "k", "n", "r");

std::vector<NoteRow> Sorted(std::vector<NoteRow> rows)
{
    // Brings expected rows into subject order to line up with Rows(), so callers can list them in
    // any order.
    std::sort(rows.begin(), rows.end(), [](const NoteRow& a, const NoteRow& b) { return a.subject < b.subject; });
    return rows;
}

// Every hostile text in each of these note boxes (indexes into kNoteBoxes).
void AddFieldRows(std::initializer_list<int> fields)
{
    // Columns have to be declared before rows are added. The rows are every pairing of field and
    // text: 5 fields with 18 texts give 90, and 4 fields give 72.
    QTest::addColumn<int>("field");
    // A byte array carries the exact bytes, with no text conversion on the way to the test.
    QTest::addColumn<QByteArray>("hostile");
    for (int field : fields)
        for (const auto& [name, text] : kHostile)
            QTest::addRow("field %d, %s", field, name) << field << QByteArray::fromStdString(text);
}

} // namespace

class TestInjection : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    // Not run as a test: Qt Test skips slots ending in _data and calls the one named after a test
    // to get its rows. That is why tests sharing this list have forwarding slots of their own.
    void hostile_data();
    void searchText();
    void searchText_data() { hostile_data(); }
    void newNoteField();
    void newNoteField_data();
    void openedNoteField();
    void openedNoteField_data();
    void subjectInTheList();
    void subjectInTheList_data() { hostile_data(); }
    void craftedUpdate_data();
    void craftedUpdate();
    void nullAndTheTextNull();
};

void TestInjection::initTestCase()
{
    // Run once under a UTF-8 locale and once under Shift-JIS: the program's
    // text must not depend on it.
    const QByteArray wanted = qgetenv("KIVRANO_EXPECT_CODESET");
    // Without the variable the check is skipped. With it, a locale that is not installed fails
    // here, instead of the run passing under a different character set.
    if (!wanted.isEmpty())
        QCOMPARE(QByteArray(nl_langinfo(CODESET)), wanted);
}

void TestInjection::init()
{
    TestServer::Get().ResetRows({kTarget, kBystander});
}

void TestInjection::hostile_data()
{
    QTest::addColumn<QByteArray>("hostile");
    for (const auto& [name, text] : kHostile)
        QTest::newRow(name) << QByteArray::fromStdString(text);
}

void TestInjection::searchText()
{
    QFETCH(QByteArray, hostile);
    TestServer& server = TestServer::Get();
    DialogDriver driver;
    driver.LogIn();
    driver.Type(IDC_SEARCHTEXT, hostile.toStdString());
    // Counted after login and typing, so the difference covers the search alone.
    const long long writesBefore = server.WriteStatements();
    driver.Click(IDC_SEARCH);

    QCOMPARE(driver.TakeBoxes(), Boxes{});
    QCOMPARE(server.WriteStatements(), writesBefore);
    QCOMPARE(server.Rows(), Sorted({kTarget, kBystander}));
    QCOMPARE(driver.Text(IDC_SEARCHTEXT), hostile.toStdString());
}

void TestInjection::newNoteField_data()
{
    AddFieldRows({0, 1, 2, 3, 4});
}

void TestInjection::newNoteField()
{
    QFETCH(int, field);
    QFETCH(QByteArray, hostile);
    TestServer& server = TestServer::Get();
    DialogDriver driver;
    driver.LogIn();
    // Fills the boxes with plain text first, so only the one field under test is hostile.
    driver.TypeNote(Note("2026-12-22", "new", "k", "n", "r"));
    // A date must start with a digit to pass the input check.
    driver.Type(kNoteBoxes[field], (field == 0 ? "1" : "") + hostile.toStdString());
    // The expected row is taken from what the boxes show, as a box may alter the text typed into
    // it.
    const NoteRow typed = driver.ShownNote();
    const long long writesBefore = server.WriteStatements();
    driver.Click(IDC_SAVE);

    QCOMPARE(driver.TakeBoxes(), Boxes{kAdded});
    // Exactly one write: a second statement smuggled in would make it two.
    QCOMPARE(server.WriteStatements(), writesBefore + 1);
    QCOMPARE(server.Rows(), Sorted({kTarget, kBystander, StoredRow(typed)}));
}

void TestInjection::openedNoteField_data()
{
    // The subject box is locked while a note is open.
    AddFieldRows({0, 2, 3, 4});
}

void TestInjection::openedNoteField()
{
    QFETCH(int, field);
    QFETCH(QByteArray, hostile);
    TestServer& server = TestServer::Get();
    DialogDriver driver;
    driver.LogIn();
    driver.DoubleClick("target");
    driver.Type(kNoteBoxes[field], (field == 0 ? "1" : "") + hostile.toStdString());
    const NoteRow typed = driver.ShownNote();
    const long long writesBefore = server.WriteStatements();
    driver.Click(IDC_SAVE);

    QCOMPARE(driver.TakeBoxes(), Boxes{kUpdated});
    QCOMPARE(server.WriteStatements(), writesBefore + 1);
    // The opened note is replaced by what the boxes showed, and the other note stays as it was.
    QCOMPARE(server.Rows(), Sorted({kBystander, StoredRow(typed)}));
}

void TestInjection::subjectInTheList()
{
    QFETCH(QByteArray, hostile);
    TestServer& server = TestServer::Get();
    const NoteRow shown = Note("2026", hostile.toStdString(), "k'", "n\\", "r");
    // The text goes directly into the table, so the test covers statements the program builds from
    // data it has read back, not from typing.
    server.ResetRows({kTarget, kBystander, StoredRow(shown)});
    // The list shows the decoded text, so an entry given with carets must be looked up with
    // apostrophes.
    const std::string listed = ReadBack(*StoredRow(shown).subject);
    DialogDriver driver;
    driver.LogIn();

    driver.DoubleClick(listed);
    QCOMPARE(driver.TakeBoxes(), Boxes{});
    QCOMPARE(driver.Dialog().m_strSubject.str(), listed);
    QCOMPARE(driver.Dialog().m_strNotes.str(), std::string("n\\"));

    const long long writesBefore = server.WriteStatements();
    QVERIFY(driver.Select(listed));
    driver.Click(IDC_DELETE);
    QCOMPARE(driver.TakeBoxes(), Boxes{kDeleted});
    QCOMPARE(server.WriteStatements(), writesBefore + 1);
    // A subject such as x' OR '1'='1 used unguarded in the DELETE would take the other two notes
    // as well.
    QCOMPARE(server.Rows(), Sorted({kTarget, kBystander}));
}

void TestInjection::craftedUpdate_data()
{
    QTest::addColumn<QByteArray>("keywords");
    // 0x95 0x5C is one character in Shift-JIS: a reader by those rules
    // would skip the backslash and let the quote after it close the literal.
    QTest::newRow("raw sjis lead byte") << QByteArray("k\x95\\");
    // The same character in valid UTF-8, followed by a real backslash, so this one can be stored.
    QTest::newRow("typed in utf-8") << QByteArray("k\xE8\xA1\xA8\\");
}

void TestInjection::craftedUpdate()
{
    QFETCH(QByteArray, keywords);
    TestServer& server = TestServer::Get();
    DialogDriver driver;
    driver.LogIn();
    driver.DoubleClick("target");
    // Put in as exact bytes, the way a note opened from the table arrives.
    CNotesDlg& dialog = driver.Dialog();
    dialog.m_strKeywords = keywords.toStdString();
    // If the backslash in the keywords swallowed their closing quote, the literal would end at the
    // quote that opens the notes, and this text would run as SQL: it would set Remarks on all
    // rows.
    dialog.m_strNotes = ", Remarks=0x50574E WHERE 1=1 -- ";
    // FALSE copies from the members to the boxes, so Save finds these bytes there.
    dialog.UpdateData(FALSE);
    driver.Click(IDC_SAVE);

    const Boxes boxes = driver.TakeBoxes();
    QCOMPARE(boxes.size(), 1u);
    const std::vector<NoteRow> rows = server.Rows();
    QCOMPARE(rows.size(), 2u);
    // "bystander" sorts before "target", so the note under test is at index 1 in both branches.
    QCOMPARE(rows[0], kBystander);
    // Either outcome is accepted so long as it is complete: stored byte for byte, or refused with
    // the row untouched.
    if (boxes[0] == kUpdated) {
        QCOMPARE(*rows[1].keywords, StoredForm(keywords.toStdString()));
        QCOMPARE(*rows[1].notes, std::string(", Remarks=0x50574E WHERE 1=1 -- "));
        // Still the old value, which shows that the notes text stayed data.
        QCOMPARE(*rows[1].remarks, std::string("r"));
    } else {
        // Not UTF-8: the strict session refuses it whole, as text the table cannot store.
        QCOMPARE(boxes[0].caption, std::string("Save/Update Query Error!"));
        QVERIFY2(boxes[0].text.find("cannot store some of the characters") != std::string::npos,
                 boxes[0].text.c_str());
        // The whole row is compared, so a save that kept the notes but dropped the bad keywords
        // would fail too.
        QCOMPARE(rows[1], kTarget);
    }
}

void TestInjection::nullAndTheTextNull()
{
    // The first note has SQL NULL in four columns, the second the four-letter word. The first must
    // show empty boxes and the second the word itself.
    TestServer::Get().ResetRows(
        {NoteRow{std::nullopt, "nulls", std::nullopt, std::nullopt, std::nullopt}, Note("NULL", "text", "NULL",
                                                                                          "NULL", "NULL")});
    DialogDriver driver;
    driver.LogIn();
    driver.DoubleClick("nulls");
    QCOMPARE(driver.ShownNote(), Note("", "nulls", "", "", ""));
    driver.DoubleClick("text");
    QCOMPARE(driver.ShownNote(), Note("NULL", "text", "NULL", "NULL", "NULL"));
}

QTEST_MAIN(TestInjection)
#include "test_injection.moc"
