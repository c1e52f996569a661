#include "dialog_driver.h"
#include "note_shapes.h"
#include "test_server.h"

#include "platform/qt/edit/note_text_edit.h"

#include <QTest>

// A note keeps the line breaks it came with, byte for byte, through open,
// edit and save; a line break typed into it takes the kind of the break
// that ends its line, and a note with none gets CR LF. Rows as stored.
class TestLineBreaks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keptThroughOpenEditAndSave_data();
    void keptThroughOpenEditAndSave();

private:
    std::string SavedAfter(const std::string& stored, const std::function<void(NoteTextEdit*)>& edit);
};

void TestLineBreaks::keptThroughOpenEditAndSave_data()
{
    QTest::addColumn<QByteArray>("stored");
    // After a line is typed behind the first and "!" at the end.
    QTest::addColumn<QByteArray>("edited");
    QTest::newRow("LF") << QByteArray("one\ntwo\nthree") << QByteArray("one\nnew\ntwo\nthree!");
    QTest::newRow("CR LF, from a Windows desk") << QByteArray("one\r\ntwo\r\nthree")
                                                << QByteArray("one\r\nnew\r\ntwo\r\nthree!");
    QTest::newRow("lone CR") << QByteArray("one\rtwo\rthree") << QByteArray("one\rnew\rtwo\rthree!");
    QTest::newRow("U+2029") << QByteArray("one\u2029two\u2029three") << QByteArray("one\u2029new\u2029two\u2029three!");
    QTest::newRow("mixed: each line keeps its own") << QByteArray("one\r\ntwo\nthree\rfour")
                                                    << QByteArray("one\r\nnew\r\ntwo\nthree\rfour!");
    QTest::newRow("ending in a break") << QByteArray("one\r\ntwo\r\n") << QByteArray("one\r\nnew\r\ntwo\r\n!");
    QTest::newRow("empty lines") << QByteArray("\r\n\r\n") << QByteArray("\r\nnew\r\n\r\n!");
    QTest::newRow("no break yet: a new note's") << QByteArray("one") << QByteArray("one\r\nnew!");
    // A line separator, next line, vertical tab and form feed are characters
    // of a line to the box, not breaks of it.
    QTest::newRow("characters that are no break")
        << QByteArray("one\u2028a\x0B"
                      "b\x0C"
                      "c\u0085d\r\ntwo")
        << QByteArray("one\u2028a\x0B"
                      "b\x0C"
                      "c\u0085d\r\nnew\r\ntwo!");
    const QByteArray longLine = QByteArray::fromStdString(NoteOfShape(Shape::Words, 20'000));
    QTest::newRow("a long line in pieces") << longLine + "\r\nsecond" << longLine + "\r\nnew\r\nsecond!";
}

std::string TestLineBreaks::SavedAfter(const std::string& stored, const std::function<void(NoteTextEdit*)>& edit)
{
    TestServer& server = TestServer::Get();
    server.ResetRows({Note("2026-12-22", "breaks", "k", StoredForm(stored), "r")});
    DialogDriver driver;
    driver.LogIn();
    driver.DoubleClick("breaks");
    auto* notes = qobject_cast<NoteTextEdit*>(driver.Control(IDC_NOTES));
    notes->setFocus();
    edit(notes);
    driver.Click(IDC_SAVE);
    const Boxes boxes = driver.TakeBoxes();
    if (boxes != Boxes{kUpdated})
        qWarning("the save showed %zu boxes, the first %s", boxes.size(), boxes.empty() ? "-" : boxes[0].text.c_str());
    return server.Rows().at(0).notes.value_or("(NULL)");
}

void TestLineBreaks::keptThroughOpenEditAndSave()
{
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, edited);
    const std::string note = stored.toStdString();

    QCOMPARE(SavedAfter(note, [](NoteTextEdit*) {}), StoredForm(note));
    const std::string saved = SavedAfter(note, [](NoteTextEdit* notes) {
        const int firstLineEnd = notes->LineAt(0).second;
        notes->SelectShown(firstLineEnd, firstLineEnd);
        QTest::keyClick(notes, Qt::Key_Return);
        QTest::keyClicks(notes, "new");
        QTest::keyClick(notes, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(notes, "!");
    });
    // Compared whole, reported short: a note can be long.
    QVERIFY2(saved == StoredForm(edited.toStdString()),
             qPrintable(QStringLiteral("saved %1 bytes beginning \"%2\"")
                            .arg(saved.size())
                            .arg(QString::fromStdString(saved.substr(0, 40)).toHtmlEscaped())));
}

QTEST_MAIN(TestLineBreaks)
#include "test_line_breaks.moc"
