/*
 * Opens and saves notes through the dialog against a running MySQL test server, then compares the
 * message boxes, the shown note and the table's rows. Every test starts from the two rows that
 * init() puts back, logs in and acts through DialogDriver. The global g_nEditMode decides what
 * Save does: 0 inserts a new note and 1 updates the opened one. Text has two forms, the one typed
 * and shown and the one stored, so expected values differ between the boxes and the table.
 */
#include "dialog_driver.h"
#include "row_lock_holder.h"
#include "test_server.h"

#include <mysql++/mysql++.h>

#include <QTest>

#include <string>
#include <vector>

namespace {

const RecordedBox kDuplicate = Box("Subject already exists!", "Duplicate Subject!");
const RecordedBox kBlank = Box("All input fields cannot be blank!", "Input Error!");
// Save checks in a fixed order and reports only the first failure: the Login ID, then blank
// fields, then the date. The rows of inputChecks_data pin that order.
const RecordedBox kNoLogin = Box("Please enter Login ID!", "Input Error!");
const RecordedBox kBadDate = Box("Date format is YYYY:MM:DD!", "Input Error!");

const NoteRow kStoredTricky = Note("2026-^`", "O^Brien `x`", "k^`", "line one^\nline `two`", "r^");
// What the boxes show for kStoredTricky. The date is the same in both, because opening decodes the
// other four fields and leaves the date as stored.
const NoteRow kShownTricky = Note("2026-^`", "O'Brien \\x\\", "k'\\", "line one'\nline \\two\\", "r'");

} // namespace

class TestOpenSave : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();

    void openShowsTheNoteDecoded();
    void openWithTwoRowsShowsTheLast();
    void openWithNothingSelected();
    void openANoteDeletedMeanwhile();

    void inputChecks_data();
    void inputChecks();
    void newNoteAddedAndListed();
    void duplicateComparedInStoredForm();
    void updateOpenedNote();
    void updateUnchangedIsASuccess();
    void updateOfADeletedNoteKeepsTheText();
    void failedUpdateIsRetriedAsUpdate();
    void afterReloadOrSearchSaveIsANewNote_data();
    void afterReloadOrSearchSaveIsANewNote();
    void notesRoundTripWhole_data();
    void notesRoundTripWhole();
    void tooLongForItsColumnIsRefused();
    void racingInsertIsRefusedByTheTable();
    void serverStopped();
};

// Qt Test calls this before every test function and every data row, so no test sees the notes that
// another one saved or deleted. Tests that index or count rows rely on exactly these two.
void TestOpenSave::init()
{
    TestServer::Get().ResetRows({kStoredTricky, Note("2026-01-01", "plain", "k", "n", "r")});
}

void TestOpenSave::openShowsTheNoteDecoded()
{
    DialogDriver driver;
    driver.LogIn();
    // Typed in the shown form, although the table holds O^Brien.
    driver.Type(IDC_SEARCHTEXT, "O'Brien");
    driver.Click(IDC_SEARCH);
    driver.DoubleClick("O'Brien \\x\\");

    QCOMPARE(driver.TakeBoxes(), Boxes{});
    QCOMPARE(driver.ShownNote(), kShownTricky);
    // The subject identifies the row that an update writes to, so it is locked for as long as the
    // note is open.
    QVERIFY(!driver.IsEnabled(IDC_SUBJECT));
    QCOMPARE(g_nEditMode, 1);
    // Opening writes every field back; the search box keeps what was typed.
    QCOMPARE(driver.Text(IDC_SEARCHTEXT), std::string("O'Brien"));
    QCOMPARE(TestServer::Get().ConnectionsLeftOpen(), 0);
}

void TestOpenSave::openWithTwoRowsShowsTheLast()
{
    TestServer& server = TestServer::Get();
    // Only a table without the unique key can hold this.
    server.Execute("ALTER TABLE kivrano_info DROP INDEX Subject");
    // Inserted second under the subject "plain", so its values are the ones expected in the boxes.
    server.Execute("INSERT INTO kivrano_info (DateTaken,Subject,Keywords,Notes,Remarks) VALUES ('2026-02-02','plain','k2','n2','r2')");
    DialogDriver driver;
    driver.LogIn();
    driver.DoubleClick("plain");
    QCOMPARE(driver.ShownNote(), Note("2026-02-02", "plain", "k2", "n2", "r2"));
}

void TestOpenSave::openWithNothingSelected()
{
    DialogDriver driver;
    driver.LogIn();
    // Five distinct words, so that a field which was cleared or swapped with another would show in
    // the comparison.
    driver.TypeNote(Note("typed", "by", "the", "user", "here"));
    driver.DoubleClick("");

    QCOMPARE(driver.TakeBoxes(), Boxes{kNothingSelected});
    QCOMPARE(driver.ShownNote(), Note("typed", "by", "the", "user", "here"));
    QCOMPARE(g_nEditMode, 0);
}

void TestOpenSave::openANoteDeletedMeanwhile()
{
    DialogDriver driver;
    driver.LogIn();
    driver.DoubleClick("plain");
    driver.Type(IDC_NOTES, "edited, not saved");
    // Deleted directly in the table. The dialog's list isn't told and still offers the subject,
    // which is how a user would come to open it.
    TestServer::Get().Execute("DELETE FROM kivrano_info WHERE Subject='O^Brien `x`'");

    driver.DoubleClick("O'Brien \\x\\");

    VerifyOneError(driver.TakeBoxes(), "Note Not Found!", "may have been deleted");
    // The failed open changes nothing: the earlier note stays open with its unsaved edit, and
    // Subject stays locked, so a Save would still go to "plain".
    QCOMPARE(driver.ShownNote(), Note("2026-01-01", "plain", "k", "edited, not saved", "r"));
    QVERIFY(!driver.IsEnabled(IDC_SUBJECT));
    QCOMPARE(g_nEditMode, 1);
}

void TestOpenSave::inputChecks_data()
{
    QTest::addColumn<QString>("loginId");
    QTest::addColumn<NoteRow>("typed");
    QTest::addColumn<RecordedBox>("answer");

    const QString login = TestServer::kLoginId;
    QTest::newRow("login before blanks") << "" << Note("", "", "", "", "") << kNoLogin;
    QTest::newRow("blanks before date") << login << Note("x7", "s", "", "n", "r") << kBlank;
    for (const auto& [name, note] : {std::pair{"no date", Note("", "s", "k", "n", "r")},
                                     std::pair{"no subject", Note("2026", "", "k", "n", "r")},
                                     std::pair{"no remarks", Note("2026", "s", "k", "n", "")}})
        QTest::newRow(name) << login << note << kBlank;
    // From here on the date alone decides. Its start is what counts: "x7" and a leading blank are
    // refused, while "7x" and "2005/13/45" pass, with no look at the month or the day.
    QTest::newRow("x7 fails") << login << Note("x7", "s", "k", "n", "r") << kBadDate;
    QTest::newRow("leading blank fails") << login << Note(" 2005-01-01", "s", "k", "n", "r") << kBadDate;
    QTest::newRow("x2005-01-01 fails") << login << Note("x2005-01-01", "s", "k", "n", "r") << kBadDate;
    QTest::newRow("2005/13/45 passes") << login << Note("2005/13/45", "s", "k", "n", "r") << kAdded;
    QTest::newRow("7x passes") << login << Note("7x", "s", "k", "n", "r") << kAdded;
    QTest::newRow("each separator starts a date") << login << Note(".:-", "s", "k", "n", "r") << kAdded;
    // Blank means empty here. A single space or tab is enough to fill a field, and it is stored as
    // typed.
    QTest::newRow("blanks count as filled") << login << Note("1", " ", "  ", "   ", "\t") << kAdded;
}

void TestOpenSave::inputChecks()
{
    QFETCH(QString, loginId);
    QFETCH(NoteRow, typed);
    QFETCH(RecordedBox, answer);
    const std::vector<NoteRow> before = TestServer::Get().Rows();

    DialogDriver driver;
    driver.LogIn();
    // Set after the login, which needs the real ID. This is how an empty Login ID gets as far as
    // Save.
    driver.Type(IDC_LOGINID, loginId.toStdString());
    driver.TypeNote(typed);
    driver.Click(IDC_SAVE);

    const Boxes boxes = driver.TakeBoxes();
    QVERIFY(!boxes.empty());
    QCOMPARE(boxes[0], answer);
    if (answer == kAdded) {
        std::vector<NoteRow> expected = before;
        // The typed note can stand for the stored one because no row of the table above contains
        // an apostrophe or a backslash. A new row with either would need its stored form here.
        expected.push_back(typed);
        // Rows() returns the notes by subject, so the new one has to be sorted in: "s" goes after
        // "plain", but the subject " " goes before "O^Brien `x`".
        std::sort(expected.begin(), expected.end(), [](const NoteRow& a, const NoteRow& b) {
            return a.subject < b.subject;
        });
        QCOMPARE(TestServer::Get().Rows(), expected);
    } else {
        QCOMPARE(boxes.size(), 1u);
        QCOMPARE(TestServer::Get().Rows(), before);
        // A refused note stays in the boxes as typed, so the user can correct it.
        QCOMPARE(driver.ShownNote(), typed);
    }
}

void TestOpenSave::newNoteAddedAndListed()
{
    DialogDriver driver;
    driver.LogIn();
    driver.TypeNote(Note("2026-12-22", "It's C:\\new", "k'", "n\\", "r"));
    driver.Click(IDC_SAVE);

    const Boxes boxes = driver.TakeBoxes();
    QCOMPARE(boxes, Boxes{kAdded});
    // Shown while the write's connection is still open.
    QCOMPARE(boxes[0].openConnections, 1);
    QCOMPARE(TestServer::Get().Rows(),
             (std::vector{Note("2026-12-22", "It^s C:`new", "k^", "n`", "r"), kStoredTricky,
                          Note("2026-01-01", "plain", "k", "n", "r")}));
    QCOMPARE(driver.ShownNote(), Note("", "", "", "", ""));
    // The new note is listed in its shown form and in sorted order, without a reload.
    QCOMPARE(driver.ListEntries(), (std::vector<std::string>{"It's C:\\new", "O'Brien \\x\\", "plain"}));
    QVERIFY(driver.IsEnabled(IDC_SUBJECT));
    QCOMPARE(g_nEditMode, 0);
    QCOMPARE(TestServer::Get().ConnectionsLeftOpen(), 0);
}

void TestOpenSave::duplicateComparedInStoredForm()
{
    DialogDriver driver;
    driver.LogIn();
    // With the list emptied, the duplicate can be found only in the table. The typed subject must
    // be converted to O^Brien `x` first, or it would match nothing and be inserted.
    driver.Dialog().m_listSubjects.ResetContent();
    const NoteRow typed = Note("2026", "O'Brien \\x\\", "k", "n", "r");
    driver.TypeNote(typed);
    driver.Click(IDC_SAVE);

    const Boxes boxes = driver.TakeBoxes();
    QCOMPARE(boxes, Boxes{kDuplicate});
    QCOMPARE(boxes[0].openConnections, 1);
    QCOMPARE(TestServer::Get().Rows().size(), 2u);
    // The conversion must not leak into the boxes: they keep the apostrophe and the backslashes.
    QCOMPARE(driver.ShownNote(), typed);
    QVERIFY(driver.ListEntries().empty());
}

void TestOpenSave::updateOpenedNote()
{
    DialogDriver driver;
    driver.LogIn();
    driver.DoubleClick("O'Brien \\x\\");
    driver.Type(IDC_NOTES, "changed 'again' \\");
    driver.Click(IDC_SAVE);

    const Boxes boxes = driver.TakeBoxes();
    QCOMPARE(boxes, Boxes{kUpdated});
    QCOMPARE(boxes[0].openConnections, 1);
    // Only the notes were edited, yet all the fields are written, so the others must be encoded
    // back to exactly what was stored. The date, never decoded, returns unchanged as well.
    QCOMPARE(TestServer::Get().Rows()[0], Note("2026-^`", "O^Brien `x`", "k^`", "changed ^again^ `", "r^"));
    QCOMPARE(driver.ShownNote(), Note("", "", "", "", ""));
    QVERIFY(driver.IsEnabled(IDC_SUBJECT));
    QCOMPARE(g_nEditMode, 0);

    // The update left the boxes empty and the edit mode at 0, so a second Save is refused for
    // blank fields and doesn't repeat the update.
    driver.Click(IDC_SAVE);
    QCOMPARE(driver.TakeBoxes(), Boxes{kBlank});
}

// By default MySQL counts only rows whose values changed, so saving an untouched note can report 0
// rows, just as a deleted note does. The two must be told apart: this one is a success, the next
// test's is an error.
void TestOpenSave::updateUnchangedIsASuccess()
{
    DialogDriver driver;
    driver.LogIn();
    driver.DoubleClick("plain");
    driver.Click(IDC_SAVE);
    QCOMPARE(driver.TakeBoxes(), Boxes{kUpdated});
}

void TestOpenSave::updateOfADeletedNoteKeepsTheText()
{
    DialogDriver driver;
    driver.LogIn();
    driver.DoubleClick("plain");
    driver.Type(IDC_NOTES, "words I cannot type again");
    TestServer::Get().Execute("DELETE FROM kivrano_info WHERE Subject='plain'");

    driver.Click(IDC_SAVE);

    const Boxes boxes = driver.TakeBoxes();
    QCOMPARE(boxes.size(), 1u);
    QCOMPARE(boxes[0].caption, std::string("Save/Update Query Error!"));
    QVERIFY2(boxes[0].text.find("no longer exists") != std::string::npos, boxes[0].text.c_str());
    // Closed before the error is shown, unlike after a success, where the box appears with one
    // connection still open.
    QCOMPARE(boxes[0].openConnections, 0);
    QCOMPARE(driver.ShownNote(), Note("2026-01-01", "plain", "k", "words I cannot type again", "r"));
    QVERIFY(!driver.IsEnabled(IDC_SUBJECT));
    QCOMPARE(g_nEditMode, 1);

    // Reload makes it a new note, which then lands.
    driver.Click(IDC_RELOAD);
    driver.Click(IDC_SAVE);
    QCOMPARE(driver.TakeBoxes(), Boxes{kAdded});
    // Index 1 because "O^Brien `x`" sorts before "plain".
    QCOMPARE(TestServer::Get().Rows()[1], Note("2026-01-01", "plain", "k", "words I cannot type again", "r"));
}

void TestOpenSave::failedUpdateIsRetriedAsUpdate()
{
    TestServer& server = TestServer::Get();
    DialogDriver driver;
    driver.LogIn();
    driver.DoubleClick("O'Brien \\x\\");
    driver.Type(IDC_REMARKS, "it's new");
    server.Execute("REVOKE UPDATE ON MyData.kivrano_info FROM kivrano_tester@localhost");

    driver.Click(IDC_SAVE);
    const Boxes failed = driver.TakeBoxes();
    // Granted again before the first check. A failing QCOMPARE returns from the test at once, and
    // the account would then lack the right in all the tests that follow.
    server.Execute("GRANT UPDATE ON MyData.kivrano_info TO kivrano_tester@localhost");

    QCOMPARE(failed.size(), 1u);
    QCOMPARE(failed[0].caption, std::string("Save/Update Query Error!"));
    QVERIFY2(failed[0].text.find("UPDATE command denied") != std::string::npos, failed[0].text.c_str());
    QCOMPARE(failed[0].openConnections, 0);
    QCOMPARE(driver.Text(IDC_REMARKS), std::string("it's new"));
    // The note still counts as open, so the retry is an update. As a new note it would be refused
    // as a duplicate of its own row.
    QCOMPARE(g_nEditMode, 1);

    // The fields hold the stored form now; Save reads the boxes again.
    driver.Click(IDC_SAVE);
    QCOMPARE(driver.TakeBoxes(), Boxes{kUpdated});
    QCOMPARE(server.Rows()[0].remarks, std::optional<std::string>("it^s new"));
}

void TestOpenSave::afterReloadOrSearchSaveIsANewNote_data()
{
    QTest::addColumn<int>("command");
    QTest::newRow("reload") << IDC_RELOAD;
    QTest::newRow("search") << IDC_SEARCH;
}

void TestOpenSave::afterReloadOrSearchSaveIsANewNote()
{
    QFETCH(int, command);
    DialogDriver driver;
    driver.LogIn();
    driver.DoubleClick("plain");
    driver.Type(IDC_SEARCHTEXT, "pl");
    driver.Click(command);
    QCOMPARE(g_nEditMode, 0);
    driver.Click(IDC_SAVE);
    // The duplicate shows two things: the boxes were still filled after the command, or Save would
    // have complained of blanks, and Save tried an insert, since an update of "plain" would have
    // succeeded.
    QCOMPARE(driver.TakeBoxes(), Boxes{kDuplicate});
}

void TestOpenSave::notesRoundTripWhole_data()
{
    QTest::addColumn<NoteRow>("typed");
    // Five fields of 932 characters in all: the longest an old 1024-byte
    // statement could hold.
    QTest::newRow("932 characters") << Note("2026-12-22", std::string(100, 's'), std::string(200, 'k'),
                                            std::string(422, 'n'), std::string(200, 'r'));
    QTest::newRow("20,000 characters") << Note("2026-12-22", "long", "k", std::string(20'000, 'n'), "r");
    std::string megabyte;
    // Adds lines of 80 bytes until 1,048,576 is reached, which takes 13,108 of them and gives
    // 1,048,640 bytes.
    while (megabyte.size() < (1u << 20))
        megabyte += std::string(79, 'n') + '\n';
    QTest::newRow("a megabyte in lines") << Note("2026-12-22", "huge", "k", megabyte, "r");
    QTest::newRow("subject of 5,000 bytes") << Note("1", std::string(5'000, 'S'), "k", "n", "r");
    // Holds characters of two, three and four bytes in UTF-8; the four-byte ones need utf8mb4 in
    // MySQL. The literal is split before "ber" because a hex escape takes in every hex digit that
    // follows, and b and e are such digits.
    QTest::newRow("non-ASCII everywhere")
        << Note("2026-12-22 \xE2\x9C\x93", "\xC3\x9C" "ber \xF0\x9F\x93\x9D", "\xE6\x97\xA5\xE6\x9C\xAC",
                "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\n\xF0\x9F\x98\x80", "caf\xC3\xA9 'x'");
}

void TestOpenSave::notesRoundTripWhole()
{
    QFETCH(NoteRow, typed);
    DialogDriver driver;
    driver.LogIn();
    driver.TypeNote(typed);
    driver.Click(IDC_SAVE);
    QCOMPARE(driver.TakeBoxes(), Boxes{kAdded});

    driver.Type(IDC_SEARCHTEXT, *typed.subject);
    driver.Click(IDC_SEARCH);
    driver.DoubleClick(*typed.subject);
    QCOMPARE(driver.TakeBoxes(), Boxes{});
    // QVERIFY reports only the expression, so a mismatch in the megabyte row doesn't print the
    // note.
    QVERIFY(driver.ShownNote() == typed);
}

void TestOpenSave::tooLongForItsColumnIsRefused()
{
    // Over TEXT's 65,535 bytes: the strict session refuses it instead of
    // storing a cut copy.
    const NoteRow typed = Note("2026", std::string(70'000, 'S'), "k", "n", "r");
    DialogDriver driver;
    driver.LogIn();
    driver.TypeNote(typed);
    driver.Click(IDC_SAVE);

    // The whole save must fail: no row is added, and the 70,000 characters stay in the box.
    VerifyOneError(driver.TakeBoxes(), "Save/Update Query Error!", "Data too long");
    QCOMPARE(TestServer::Get().Rows().size(), 2u);
    QVERIFY(driver.ShownNote() == typed);
}

void TestOpenSave::racingInsertIsRefusedByTheTable()
{
    // Another client's row with the same subject, not yet committed: the
    // duplicate check cannot see it, the insert waits on it and then fails.
    RowLockHolder other("INSERT INTO kivrano_info (DateTaken,Subject,Keywords,Notes,Remarks)"
                        " VALUES ('1','raced','theirs','theirs','theirs')",
                        [](mysqlpp::Query& query) { query.exec("COMMIT"); });
    QVERIFY(other.Held());
    DialogDriver driver;
    driver.LogIn();
    // Differs from "raced" only in case. The unique key compares without regard to case, so the
    // two subjects collide.
    driver.TypeNote(Note("2", "Raced", "mine", "mine", "mine"));
    driver.Click(IDC_SAVE);

    QVERIFY(other.Waited());
    // The same fact as the check's finding, not the key's hash.
    QCOMPARE(driver.TakeBoxes(), Boxes{Box("Subject already exists!", "Duplicate Subject!")});
    QCOMPARE(driver.ShownNote(), Note("2", "Raced", "mine", "mine", "mine"));
    const std::vector<NoteRow> rows = TestServer::Get().Rows();
    QCOMPARE(rows.size(), 3u);
    // The other client's row is untouched, so the losing insert didn't turn into an overwrite.
    QCOMPARE(rows[2], Note("1", "raced", "theirs", "theirs", "theirs"));
}

void TestOpenSave::serverStopped()
{
    TestServer& server = TestServer::Get();
    DialogDriver driver;
    driver.LogIn();
    driver.DoubleClick("plain");
    driver.Type(IDC_NOTES, "changed");
    // Switched off before the server goes down; this test checks no connection counts.
    driver.SetObserveConnections(false);
    QVERIFY(server.Stop());

    driver.Click(IDC_SAVE);
    // The results are kept in variables until the server runs again. A check that failed in
    // between would leave the test at once, with the server stopped for every test after it.
    const Boxes update = driver.TakeBoxes();
    const bool noteStillOpen = g_nEditMode == 1 && !driver.IsEnabled(IDC_SUBJECT);
    driver.DoubleClick("O'Brien \\x\\");
    const Boxes open = driver.TakeBoxes();
    const NoteRow shownAfterOpen = driver.ShownNote();
    // Drops the open note, so the next Save takes the insert path. Its error has a different
    // caption from the update's, which is why both are tried.
    driver.Click(IDC_CLEAR);
    driver.TypeNote(Note("1", "new", "k", "n", "r"));
    driver.Click(IDC_SAVE);
    const Boxes insert = driver.TakeBoxes();
    QVERIFY(server.Start());

    QCOMPARE(update.size(), 1u);
    QCOMPARE(update[0].caption, std::string("Save/Update Query Error!"));
    QVERIFY(noteStillOpen);
    QCOMPARE(open.size(), 1u);
    QCOMPARE(open[0].caption, std::string("Unable to connect to MySQL Server"));
    // Neither the failed update nor the failed open touched the boxes: the edit "changed" is still
    // there.
    QCOMPARE(shownAfterOpen, Note("2026-01-01", "plain", "k", "changed", "r"));
    VerifyOneError(insert, "Query Error!", "Can't connect");
    // Nothing was written late, once the server was back: the two rows from init() are all there
    // is.
    QCOMPARE(server.Rows().size(), 2u);
}

// Supplies main() and runs the private slots. The moc output is included below because the class
// with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestOpenSave)
#include "test_open_save.moc"
