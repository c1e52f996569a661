/*
 * Compares the text of each SQL statement builder with the whole statement written out, so a
 * changed space, quote or column order fails. Qt Test runs texts once for each row of texts_data,
 * and builtAtFullLength covers lengths too long to write out. No server is involved: the
 * statements are only built, never run.
 */
#include "commands/note_statements.h"

#include <QTest>

class TestNoteStatements : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void texts_data();
    void texts();
    void builtAtFullLength();
};

void TestNoteStatements::texts_data()
{
    QTest::addColumn<QByteArray>("built");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("list") << QByteArray(kListSubjectsStatement)
                          << QByteArray("SELECT Subject FROM kivrano_info LIMIT 20");
    // The pattern finds subjects that begin or end with the text, not those with it only in the
    // middle. The caret shows that the builder takes text already in its stored form.
    QTest::newRow("search") << QByteArray::fromStdString(SearchSubjectsStatement("O^Brien"))
                            << QByteArray("SELECT Subject FROM kivrano_info WHERE Subject LIKE 'O^Brien%' OR "
                                          "Subject LIKE '%O^Brien'");
    QTest::newRow("open") << QByteArray::fromStdString(OpenNoteStatement("a`b"))
                          << QByteArray("SELECT * FROM kivrano_info WHERE Subject='a`b';");
    QTest::newRow("exists") << QByteArray::fromStdString(SubjectExistsStatement("s"))
                            << QByteArray("SELECT Subject FROM kivrano_info WHERE Subject='s';");
    // Counted in characters: 191 two-byte ones still go through the index.
    std::string accents;
    // 191 characters here are 382 bytes, so a limit counted in bytes would give up the index too
    // early.
    for (int i = 0; i < 191; ++i)
        accents += "\xC3\xA9";
    QTest::newRow("exists, as long as the index reaches")
        << QByteArray::fromStdString(SubjectExistsStatement(CString(accents)))
        << QByteArray::fromStdString("SELECT Subject FROM kivrano_info WHERE Subject='" + accents + "';");
    // One more letter makes 192 characters. The empty USE INDEX () tells the server to use no
    // index and compare every row.
    QTest::newRow("exists, longer: every row")
        << QByteArray::fromStdString(SubjectExistsStatement(CString(accents + "e")))
        << QByteArray::fromStdString("SELECT Subject FROM kivrano_info USE INDEX () WHERE Subject='" + accents
                                     + "e';");
    QTest::newRow("insert") << QByteArray::fromStdString(InsertNoteStatement("d", "s", "k", "n", "r"))
                            << QByteArray("INSERT INTO kivrano_info (DateTaken,Subject,Keywords,Notes,Remarks) "
                                          "VALUES('d','s','k','n','r');");
    // The subject comes last here but second in the insert. A different letter for each argument
    // makes a swapped pair show.
    QTest::newRow("update") << QByteArray::fromStdString(UpdateNoteStatement("d", "k", "n", "r", "s"))
                            << QByteArray("UPDATE kivrano_info SET DateTaken='d', Keywords='k', Notes='n', "
                                          "Remarks='r' WHERE Subject='s';");
    QTest::newRow("delete") << QByteArray::fromStdString(DeleteNoteStatement("s"))
                            << QByteArray("DELETE FROM kivrano_info WHERE Subject='s';");
}

void TestNoteStatements::texts()
{
    QFETCH(QByteArray, built);
    QFETCH(QByteArray, expected);
    QCOMPARE(built, expected);
}

void TestNoteStatements::builtAtFullLength()
{
    // Lengths at which fixed buffers used to cut statements, and far beyond.
    for (const std::size_t length : {981u, 982u, 983u, 5000u, 2'000'000u}) {
        const std::string subject(length, 'x');
        const std::string statement = DeleteNoteStatement(subject);
        // 40 characters up to and including the opening quote, plus the closing quote and
        // semicolon, make 42.
        QCOMPARE(statement.size(), length + 42);
        QVERIFY(statement.ends_with(subject + "';"));
        // The 4 is the one-letter date, keywords, notes and remarks; the 91 is the fixed text with
        // its ten quotes.
        QCOMPARE(InsertNoteStatement("d", subject, "k", "n", "r").size(), length + 4 + 91);
    }
}

QTEST_APPLESS_MAIN(TestNoteStatements)
#include "test_note_statements.moc"
