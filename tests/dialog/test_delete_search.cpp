/*
 * Deletes and searches subjects through the dialog against a running test server. Before each test
 * and each data row, init puts back the same nine notes, and the counts of 9, 8 and 7 below start
 * from there. A test logs in to fill the list, selects or types, clicks, and compares the message
 * boxes, the list and often the table itself. The table holds ^ and ` where the dialog shows an
 * apostrophe and a backslash, so rows are seeded in the stored form and selected in the shown one.
 */
#include "dialog_driver.h"
#include "test_server.h"

#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Entries = std::vector<std::string>;

// Everything but the subject is fixed, so a whole row can be compared by naming its subject alone.
NoteRow Subject(std::string subject)
{
    return Note("2026-12-22", std::move(subject), "k", "n", "r");
}

} // namespace

class TestDeleteSearch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();

    void deleteWithNothingSelected();
    void deleteRemovesTheSelectedNotTheOpened();
    void deleteFindsTheStoredForm();
    void deleteRemovesEveryRowOfTheSubject();
    void deleteASubjectRemovedMeanwhile();
    void deleteLongSubjects_data();
    void deleteLongSubjects();
    void deleteWithServerStopped();
    void refreshFailingAfterDelete();

    void searchMatchesStartOrEnd_data();
    void searchMatchesStartOrEnd();
    void searchInputChecks_data();
    void searchInputChecks();
    void searchWithNoteOpen();
    void searchListsTheWholeTable();
};

void TestDeleteSearch::init()
{
    // The search rows depend on these: "abcdef" starts with "abc", "xyzabc" ends with it, and
    // "xabcx" has it only inside. The empty subject and the one with blanks around it show that
    // neither is trimmed or skipped.
    TestServer::Get().ResetRows(
        {Subject("abc"), Subject("abcdef"), Subject("xyzabc"), Subject("xabcx"), Subject("O^Brien"),
         Subject("Mr O^Brien"), Subject("C:`dir`"), Subject(""), Subject(" abc ")});
}

void TestDeleteSearch::deleteWithNothingSelected()
{
    DialogDriver driver;
    driver.LogIn();
    driver.Click(IDC_DELETE);
    // Delete is refused both right after the login and after Clear, so two boxes are expected and
    // all nine rows stay.
    driver.Click(IDC_CLEAR);
    driver.Click(IDC_DELETE);
    QCOMPARE(driver.TakeBoxes(), (Boxes{kNothingSelected, kNothingSelected}));
    QCOMPARE(TestServer::Get().Rows().size(), 9u);
}

void TestDeleteSearch::deleteRemovesTheSelectedNotTheOpened()
{
    DialogDriver driver;
    driver.LogIn();
    driver.DoubleClick("abc");
    // The open note and the selected entry now differ, and Delete has to go by the selection.
    driver.Select("abcdef");
    driver.Click(IDC_DELETE);

    const Boxes boxes = driver.TakeBoxes();
    QCOMPARE(boxes, Boxes{kDeleted});
    // One connection is open while the box is up; the last check of this test expects none to be
    // left.
    QCOMPARE(boxes[0].openConnections, 1);
    const std::vector<NoteRow> rows = TestServer::Get().Rows();
    QVERIFY(std::find(rows.begin(), rows.end(), Subject("abcdef")) == rows.end());
    QVERIFY(std::find(rows.begin(), rows.end(), Subject("abc")) != rows.end());
    // The delete also closes the open note, though its row is still in the table, and frees the
    // subject box for a new one.
    QCOMPARE(driver.ShownNote(), Note("", "", "", "", ""));
    QVERIFY(driver.IsEnabled(IDC_SUBJECT));
    QCOMPARE(g_nEditMode, 0);
    QCOMPARE(driver.ListEntries().size(), 8u);
    QCOMPARE(driver.Dialog().m_listSubjects.GetCurSel(), LB_ERR);
    QCOMPARE(TestServer::Get().ConnectionsLeftOpen(), 0);
}

void TestDeleteSearch::deleteFindsTheStoredForm()
{
    DialogDriver driver;
    driver.LogIn();
    // These are stored as O^Brien and C:`dir`. A delete that used the shown text would match no
    // row, yet could still report success, so the rows are counted too.
    for (const char* shown : {"O'Brien", "C:\\dir\\"}) {
        driver.Select(shown);
        driver.Click(IDC_DELETE);
    }
    QCOMPARE(driver.TakeBoxes(), (Boxes{kDeleted, kDeleted}));
    QCOMPARE(TestServer::Get().Rows().size(), 7u);
    // "Mr O'Brien" stays, because a delete takes the whole subject and not its end as a search
    // does. The order ignores case, which puts "Mr" between "abcdef" and "xabcx".
    QCOMPARE(driver.ListEntries(), (Entries{"", " abc ", "abc", "abcdef", "Mr O'Brien", "xabcx", "xyzabc"}));
}

void TestDeleteSearch::deleteRemovesEveryRowOfTheSubject()
{
    TestServer& server = TestServer::Get();
    // The index goes first so that the table can take a second row with the subject "abc".
    server.Execute("ALTER TABLE kivrano_info DROP INDEX Subject");
    server.Execute("INSERT INTO kivrano_info (DateTaken,Subject,Keywords,Notes,Remarks) VALUES ('1','abc','k2','n2','r2')");
    DialogDriver driver;
    driver.LogIn();
    driver.Select("abc");
    driver.Click(IDC_DELETE);
    QCOMPARE(driver.TakeBoxes(), Boxes{kDeleted});
    QCOMPARE(server.QueryValue("SELECT COUNT(*) FROM kivrano_info WHERE Subject='abc'"), std::string("0"));
}

void TestDeleteSearch::deleteASubjectRemovedMeanwhile()
{
    DialogDriver driver;
    driver.LogIn();
    // Removes the row behind the dialog's back, so the list still offers it. The delete then
    // matches nothing but still reports success, and the refresh after it drops the entry.
    TestServer::Get().Execute("DELETE FROM kivrano_info WHERE Subject='xabcx'");
    driver.Select("xabcx");
    driver.Click(IDC_DELETE);
    QCOMPARE(driver.TakeBoxes(), Boxes{kDeleted});
    const Entries listed = driver.ListEntries();
    QVERIFY(std::find(listed.begin(), listed.end(), "xabcx") == listed.end());
}

void TestDeleteSearch::deleteLongSubjects_data()
{
    // 981 bytes was the longest a 1024-byte statement could delete whole.
    QTest::addColumn<int>("length");
    for (int length : {981, 982, 983, 5'000, 60'000})
        QTest::newRow(qPrintable(QString::number(length))) << length;
}

void TestDeleteSearch::deleteLongSubjects()
{
    QFETCH(int, length);
    // The caret makes up the last byte: a length of 981 is 980 letters and one caret. It is shown
    // as an apostrophe, so each row tries the length and the conversion together.
    const std::string letters(length - 1, 'L');
    TestServer::Get().ResetRows({Subject("^" + letters), Subject("kept")});
    DialogDriver driver;
    driver.LogIn();
    QVERIFY(driver.Select("'" + letters));
    driver.Click(IDC_DELETE);
    QCOMPARE(driver.TakeBoxes(), Boxes{kDeleted});
    // "kept" shows that the long statement removed its own row and no other.
    QCOMPARE(TestServer::Get().Rows(), std::vector{Subject("kept")});
}

void TestDeleteSearch::deleteWithServerStopped()
{
    TestServer& server = TestServer::Get();
    DialogDriver driver;
    driver.LogIn();
    driver.DoubleClick("abc");
    driver.Select("xabcx");
    driver.SetObserveConnections(false);
    QVERIFY(server.Stop());
    driver.Click(IDC_DELETE);
    const Boxes boxes = driver.TakeBoxes();
    // The server is started again before the first comparison, because a failing QCOMPARE leaves
    // the function and would leave the server stopped for the tests that follow.
    QVERIFY(server.Start());

    QCOMPARE(boxes.size(), 1u);
    QCOMPARE(boxes[0].caption, std::string("Unable to connect to MySQL Server"));
    QCOMPARE(server.Rows().size(), 9u);
    // A delete that never reached the server changes nothing in the dialog: the note stays open,
    // its subject stays locked and the list keeps its nine entries.
    QCOMPARE(driver.ShownNote(), Subject("abc"));
    QCOMPARE(driver.ListEntries().size(), 9u);
    QVERIFY(!driver.IsEnabled(IDC_SUBJECT));
    QCOMPARE(g_nEditMode, 1);
}

void TestDeleteSearch::refreshFailingAfterDelete()
{
    TestServer& server = TestServer::Get();
    DialogDriver driver;
    driver.LogIn();
    driver.DoubleClick("abc");
    driver.Select("xabcx");
    // One more connection allowed: the delete's, not the refresh's.
    server.Execute("FLUSH USER_RESOURCES");
    server.Execute("ALTER USER kivrano_tester@localhost WITH MAX_CONNECTIONS_PER_HOUR 1");
    driver.Click(IDC_DELETE);
    const Boxes boxes = driver.TakeBoxes();
    // 0 means no limit. It is restored before the comparisons, since a failing one would return
    // and leave the account limited for later tests.
    server.Execute("ALTER USER kivrano_tester@localhost WITH MAX_CONNECTIONS_PER_HOUR 0");

    QCOMPARE(boxes.size(), 2u);
    QCOMPARE(boxes[0], kDeleted);
    QCOMPARE(boxes[1].caption, std::string("Unable to connect to MySQL Server"));
    QVERIFY2(boxes[1].text.find("max_connections_per_hour") != std::string::npos, boxes[1].text.c_str());
    // The row is gone although the refresh failed. The list ends up empty and does not keep
    // showing entries that may be out of date.
    QCOMPARE(server.Rows().size(), 8u);
    QVERIFY(driver.ListEntries().empty());
    QVERIFY(driver.IsEnabled(IDC_SUBJECT));
    QCOMPARE(g_nEditMode, 0);
}

void TestDeleteSearch::searchMatchesStartOrEnd_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<Entries>("listed");

    QTest::newRow("start or end, not inside") << "abc" << Entries{"abc", "abcdef", "xyzabc"};
    QTest::newRow("apostrophe") << "O'Brien" << Entries{"Mr O'Brien", "O'Brien"};
    // An apostrophe is stored as a caret, so typing either one finds the same two subjects.
    QTest::newRow("caret twin") << "O^Brien" << Entries{"Mr O'Brien", "O'Brien"};
    QTest::newRow("backslash") << "\\" << Entries{"C:\\dir\\"};
    // Had the blanks been trimmed, this would list the same three subjects as the first row.
    QTest::newRow("blanks as typed") << " abc " << Entries{" abc "};
    // In a LIKE pattern, _ stands for exactly one character, so each subject with at least one
    // matches at its start. Of the nine, only the empty one is left out.
    QTest::newRow("underscore: every non-empty subject")
        << "_" << Entries{" abc ", "abc", "abcdef", "C:\\dir\\", "Mr O'Brien", "O'Brien", "xabcx", "xyzabc"};
    QTest::newRow("nothing matches") << "zzz" << Entries{};
}

void TestDeleteSearch::searchMatchesStartOrEnd()
{
    QFETCH(QString, search);
    QFETCH(Entries, listed);
    DialogDriver driver;
    driver.LogIn();
    driver.Type(IDC_SEARCHTEXT, search.toStdString());
    driver.Click(IDC_SEARCH);
    QCOMPARE(driver.TakeBoxes(), Boxes{});
    QCOMPARE(driver.ListEntries(), listed);
    // The box keeps the text as typed, not the stored form used for the query.
    QCOMPARE(driver.Text(IDC_SEARCHTEXT), search.toStdString());
    QCOMPARE(TestServer::Get().ConnectionsLeftOpen(), 0);
}

void TestDeleteSearch::searchInputChecks_data()
{
    QTest::addColumn<QString>("loginId");
    QTest::addColumn<QString>("search");
    QTest::addColumn<RecordedBox>("answer");
    // Both boxes are empty here, and the only message is the one for the login, so that check
    // comes first.
    QTest::newRow("login first") << "" << "" << Box("Please enter Login ID!", "Input Error!");
    QTest::newRow("empty search") << TestServer::kLoginId << ""
                                  << Box("Please enter a search string!", "Input Error!");
}

void TestDeleteSearch::searchInputChecks()
{
    QFETCH(QString, loginId);
    QFETCH(QString, search);
    QFETCH(RecordedBox, answer);
    DialogDriver driver;
    driver.LogIn();
    driver.Type(IDC_LOGINID, loginId.toStdString());
    driver.Type(IDC_SEARCHTEXT, search.toStdString());
    driver.Control(IDC_NOTES)->setFocus();
    driver.Click(IDC_SEARCH);
    QCOMPARE(driver.TakeBoxes(), Boxes{answer});
    // A refused search leaves the list as the login filled it.
    QCOMPARE(driver.ListEntries().size(), 9u);
}

void TestDeleteSearch::searchWithNoteOpen()
{
    DialogDriver driver;
    driver.LogIn();
    driver.DoubleClick("abcdef");
    driver.Type(IDC_SEARCHTEXT, "xyz");
    driver.Click(IDC_SEARCH);
    // The open note's own subject is no longer listed, but the note stays on show and its subject
    // stays locked.
    QCOMPARE(driver.ListEntries(), Entries{"xyzabc"});
    QCOMPARE(driver.ShownNote(), Subject("abcdef"));
    QVERIFY(!driver.IsEnabled(IDC_SUBJECT));
    QCOMPARE(g_nEditMode, 0);
}

void TestDeleteSearch::searchListsTheWholeTable()
{
    // With the nine from init this makes 30'009 rows. The pattern % matches any text, so the empty
    // subject is listed as well.
    TestServer::Get().AddGeneratedNotes(30'000, "bulk");
    DialogDriver driver;
    driver.LogIn();
    driver.Type(IDC_SEARCHTEXT, "%");
    driver.Click(IDC_SEARCH);
    const Entries listed = driver.ListEntries();
    QCOMPARE(listed.size(), 30'009u);
    // The comparison is a strict "less than", so neighbours that differ only in case may stand in
    // either order.
    QVERIFY(std::is_sorted(listed.begin(), listed.end(), [](const std::string& a, const std::string& b) {
        return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) < 0;
    }));
    // Every row once, decoded: a large result is read on several threads.
    Entries stored;
    for (const NoteRow& row : TestServer::Get().Rows())
        stored.push_back(*row.subject);
    Entries shown;
    for (const std::string& entry : listed)
        shown.push_back(StoredForm(entry));
    // Sorting both sides the same way takes the order out of the comparison. What remains are
    // lost, doubled or wrongly decoded entries, and each of those makes the lists differ.
    std::sort(stored.begin(), stored.end());
    std::sort(shown.begin(), shown.end());
    QCOMPARE(shown, stored);
}

QTEST_MAIN(TestDeleteSearch)
#include "test_delete_search.moc"
