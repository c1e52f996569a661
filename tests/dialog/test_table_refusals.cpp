/*
 * Checks what the notes dialog tells its user when the table refuses a note or an entry has no
 * matching row. Each test shapes kivrano_info through TestServer first, then logs a DialogDriver
 * in, acts as the user would, and compares the message boxes, the fields shown and the table's
 * rows. The rows are read before the dialog acts and again at the end, so a refusal that still
 * wrote something is caught. The table outlives each test, which is why every test sets it up
 * afresh and cleanup empties it.
 */
#include "dialog_driver.h"
#include "test_server.h"

#include <QListView>
#include <QTest>

#include <string>

namespace {

const RecordedBox kDuplicate = Box("Subject already exists!", "Duplicate Subject!");

// A count of zero or less gives the empty string.
std::string Repeated(const std::string& text, int times)
{
    std::string repeated;
    for (int i = 0; i < times; ++i)
        repeated += text;
    return repeated;
}

// An old table in a character set smaller than the text typed.
void UseOldCharacterSet(const char* charset)
{
    TestServer& server = TestServer::Get();
    server.ResetRows({});
    server.Execute(std::string("ALTER TABLE kivrano_info CONVERT TO CHARACTER SET ") + charset);
    // Inserted after the conversion and in plain ASCII, so either character set can hold it and
    // the test has a note to open.
    server.Execute("INSERT INTO kivrano_info (DateTaken,Subject,Keywords,Notes,Remarks) VALUES ('1','old','k','n','r')");
}

} // namespace

// Qt Test runs the private slots as tests and feeds each from the slot of the same name ending in
// _data, so the two names must change together.
class TestTableRefusals : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void textTheTableCannotHold_data();
    void textTheTableCannotHold();
    void longSubjectEqualByCollationIsADuplicate_data();
    void longSubjectEqualByCollationIsADuplicate();
    void noteNotFoundTellsWhatIsKnown_data();
    void noteNotFoundTellsWhatIsKnown();
};

// Qt Test calls this after every data row, also when the row failed, so no note is left for the
// next one.
void TestTableRefusals::cleanup()
{
    TestServer::Get().ResetRows({});
}

// latin1 has no Japanese characters at all; utf8mb3 stops at three bytes a character, and the
// emoji needs four.
void TestTableRefusals::textTheTableCannotHold_data()
{
    QTest::addColumn<QString>("charset");
    QTest::addColumn<QString>("text");
    QTest::newRow("Japanese in latin1") << "latin1" << QString::fromUtf8("日本");
    QTest::newRow("an emoji in utf8mb3") << "utf8mb3" << QString::fromUtf8("😀");
}

void TestTableRefusals::textTheTableCannotHold()
{
    QFETCH(QString, charset);
    QFETCH(QString, text);
    const std::string typed = text.toStdString();
    UseOldCharacterSet(charset.toUtf8().constData());
    // Kept for the last comparison: neither refused save may change a row.
    const std::vector<NoteRow> rows = TestServer::Get().Rows();
    const char* cannotStore = "cannot store some of the characters";
    DialogDriver driver;
    driver.LogIn();

    // Nothing can match: the list empties as for any search with no match.
    driver.Type(IDC_SEARCHTEXT, typed);
    driver.Click(IDC_SEARCH);
    QCOMPARE(driver.TakeBoxes(), Boxes{});
    QCOMPARE(driver.ListEntries(), std::vector<std::string>{});

    const NoteRow note = Note("2026-01-02", "new " + typed, "k", "n", "r");
    driver.TypeNote(note);
    driver.Click(IDC_SAVE);
    VerifyOneError(driver.TakeBoxes(), "Query Error!", cannotStore);
    // The refused note must still be in the boxes, or the user would have to type it again.
    QCOMPARE(driver.ShownNote(), note);

    // In an opened note, the text reaches only the update.
    driver.Click(IDC_RELOAD);
    driver.DoubleClick("old");
    // The subject stays "old", which the table can hold, so it is the update itself that meets the
    // text.
    driver.Type(IDC_NOTES, "n " + typed);
    driver.Click(IDC_SAVE);
    VerifyOneError(driver.TakeBoxes(), "Save/Update Query Error!", cannotStore);
    QCOMPARE(driver.ShownNote(), Note("1", "old", "k", "n " + typed, "r"));
    // Still editing the opened note after the refusal, so another Save would be an update again.
    QCOMPARE(g_nEditMode, 1);
    QCOMPARE(TestServer::Get().Rows(), rows);
}

// Each pair is different bytes that the collation holds equal. The first three differ early and
// end in 800 equal letters; in the first, 400 decomposed letters make 1600 characters stored
// against 1200 typed, so comparing lengths or bytes would miss the match. The last is short.
void TestTableRefusals::longSubjectEqualByCollationIsADuplicate_data()
{
    const std::string tail = Repeated("x", 800);
    QTest::addColumn<std::string>("stored");
    QTest::addColumn<std::string>("typed");
    QTest::newRow("é decomposed, typed composed") << Repeated("e\xCC\x81", 400) + tail << Repeated("\xC3\xA9", 400) + tail;
    QTest::newRow("ﬁ against fi") << Repeated("\xEF\xAC\x81", 500) + tail << Repeated("fi", 500) + tail;
    QTest::newRow("soft hyphens") << Repeated("a\xC2\xAD", 500) + tail << Repeated("a", 500) + tail;
    QTest::newRow("the same in the index's reach") << std::string("e\xCC\x81t\xC3\xA9") << std::string("\xC3\xA9t\xC3\xA9");
}

void TestTableRefusals::longSubjectEqualByCollationIsADuplicate()
{
    QFETCH(std::string, stored);
    QFETCH(std::string, typed);
    TestServer& server = TestServer::Get();
    server.ResetRows({Note("1", stored, "k", "n", "r")});
    // Without the unique key, only the check can tell.
    server.Execute("ALTER TABLE kivrano_info DROP KEY Subject");
    DialogDriver driver;
    driver.LogIn();
    driver.TypeNote(Note("2", typed, "k", "n", "r"));
    driver.Click(IDC_SAVE);
    QCOMPARE(driver.TakeBoxes(), Boxes{kDuplicate});
    // One row left means the typed note was not added beside the stored one.
    QCOMPARE(server.Rows().size(), 1u);
}

void TestTableRefusals::noteNotFoundTellsWhatIsKnown_data()
{
    // An SQL literal with its own quotes, pasted into the INSERT as it stands; that is how NULL
    // can go in unquoted.
    QTest::addColumn<QString>("storedSubject");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("told");
    // NULL is the SQL value; the rest are stored as another program wrote them.
    QTest::newRow("a NULL subject") << "NULL" << "" << "with no subject at all (NULL)";
    QTest::newRow("a real apostrophe") << "'O''Brien'" << "O'Brien" << "an apostrophe or a backslash";
    // The C++ literal is 'a\\b' in SQL, which the server stores as a\b, the text the list then
    // shows.
    QTest::newRow("a real backslash") << "'a\\\\b'" << "a\\b" << "an apostrophe or a backslash";
}

// Open and Delete find no row by the entry's stored form: neither claims
// what did not happen, and the note stays where it is.
void TestTableRefusals::noteNotFoundTellsWhatIsKnown()
{
    QFETCH(QString, storedSubject);
    QFETCH(QString, entry);
    QFETCH(QString, told);
    TestServer& server = TestServer::Get();
    server.ResetRows({Note("1", "plain", "k", "n", "r")});
    server.Execute("INSERT INTO kivrano_info (DateTaken,Subject,Keywords,Notes,Remarks) VALUES ('1',"
                   + storedSubject.toStdString() + ",'k','n','r')");
    const std::vector<NoteRow> rows = server.Rows();
    DialogDriver driver;
    driver.LogIn();
    const std::vector<std::string> listed = driver.ListEntries();
    const NoteRow typed = Note("typed", "by", "the", "user", "here");
    // Fills the boxes with text no row has, so an Open or Delete that touched them would show in
    // the last comparison.
    driver.TypeNote(typed);

    QVERIFY(driver.Select(entry.toStdString()));
    if (entry.isEmpty()) {
        // The driver's empty text means the list's empty part; this is the empty entry.
        auto* list = qobject_cast<QListView*>(driver.Control(IDC_SUBJECTLIST));
        // Clicks the middle of the current entry, so it relies on the Select above having made the
        // empty entry current.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                           list->visualRect(list->currentIndex()).center());
    } else {
        driver.DoubleClick(entry.toStdString());
    }
    VerifyOneError(driver.TakeBoxes(), "Note Not Found!", told.toUtf8().constData());
    QCOMPARE(g_nEditMode, 0);

    // Works on the entry still selected from the failed Open.
    driver.Click(IDC_DELETE);
    VerifyOneError(driver.TakeBoxes(), "Note Not Found!", told.toUtf8().constData());
    QCOMPARE(server.Rows(), rows);
    QCOMPARE(driver.ListEntries(), listed);
    QCOMPARE(driver.ShownNote(), typed);

    // A plain subject gone from the table was deleted (or renamed).
    server.Execute("DELETE FROM kivrano_info WHERE Subject = 'plain'");
    // The list was not refreshed after the row went, so the entry is still there to double-click.
    driver.DoubleClick("plain");
    VerifyOneError(driver.TakeBoxes(), "Note Not Found!", "no longer exists");
}

QTEST_MAIN(TestTableRefusals)
#include "test_table_refusals.moc"
