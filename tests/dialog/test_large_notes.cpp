#include "dialog_driver.h"
#include "test_server.h"

#include "platform/qt/edit/note_text_edit.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScrollBar>
#include <QTextBlock>
#include <QTest>

#include <functional>
#include <string>

namespace {

// The Notes column's limit, in bytes.
constexpr std::size_t kColumnLimit = 16'777'215;
constexpr std::size_t kMegabyte = 1 << 20;

// Far beyond what each step takes, far below the minutes a frozen box takes.
constexpr qint64 kFreezeMilliseconds = 30'000;

// The first size bytes of UTF-8 text, less the character cut in two.
std::string Cut(std::string text, std::size_t size)
{
    while (size < text.size() && (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80)
        --size;
    text.resize(std::min(size, text.size()));
    return text;
}

// The words (each ending in its separator), repeated up to size bytes.
std::string Filled(std::initializer_list<const char*> words, std::size_t size)
{
    std::string text;
    text.reserve(size + 64);
    while (text.size() < size)
        for (const char* word : words)
            text += word;
    return Cut(std::move(text), size);
}

enum class Shape { NoBreak, Words, ShortLines, MixedScripts };

std::string NoteOfShape(Shape shape, std::size_t size)
{
    switch (shape) {
    case Shape::NoBreak: // a pasted key or hex dump
        return Filled({"0123456789abcdef"}, size);
    case Shape::Words:
        return Filled({"lorem ", "ipsum ", "it's ", "a ", "C:\\path ", "dolor ", "sit ", "amet, "}, size);
    case Shape::ShortLines: // a pasted log
        return Filled({"2026-12-22 10:00:00 service started\n", "retrying in 5 s\n"}, size);
    case Shape::MixedScripts:
        return Filled({"naïve ", "日本語の文章", "עברית ", "العربية ", "русский ", "😀👨‍👩‍👧 ", "e\xCC\x81 "}, size);
    }
    return {};
}

// Runs a step and fails the test when it took long enough to be a freeze.
void WithinBound(const char* step, const std::function<void()>& run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    QCoreApplication::processEvents();
    const qint64 elapsed = timer.elapsed();
    QVERIFY2(elapsed < kFreezeMilliseconds,
             qPrintable(QStringLiteral("%1 took %2 ms").arg(QLatin1String(step)).arg(elapsed)));
}

} // namespace

class TestLargeNotes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void openEditSave_data();
    void openEditSave();
    void piecesReadCopyAndEditAsOneLine();
};

void TestLargeNotes::openEditSave_data()
{
    QTest::addColumn<Shape>("shape");
    QTest::addColumn<std::size_t>("size");
    const std::pair<const char*, Shape> shapes[] = {{"no break", Shape::NoBreak},
                                                    {"words", Shape::Words},
                                                    {"short lines", Shape::ShortLines},
                                                    {"mixed scripts", Shape::MixedScripts}};
    for (const auto& [name, shape] : shapes) {
        QTest::addRow("%s, 1 MB", name) << shape << kMegabyte;
        QTest::addRow("%s, column's limit", name) << shape << kColumnLimit;
    }
}

// The real dialog opens the note, takes keys at both ends, scrolls, saves:
// each step in bounded time, and the table then holds exactly the text.
void TestLargeNotes::openEditSave()
{
    QFETCH(Shape, shape);
    QFETCH(std::size_t, size);
    const std::string text = NoteOfShape(shape, size);
    // Room for the keys typed below.
    const std::string stored = StoredForm(Cut(text, text.size() - 16));
    TestServer& server = TestServer::Get();
    server.ResetRows({Note("2026-12-22", "large", "k", stored, "r")});

    DialogDriver driver;
    driver.LogIn();
    auto* notes = qobject_cast<NoteTextEdit*>(driver.Control(IDC_NOTES));
    QVERIFY(notes);
    WithinBound("open", [&] { driver.DoubleClick("large"); });
    QCOMPARE(driver.TakeBoxes(), Boxes{});
    notes->setFocus();
    WithinBound("typing at the end", [&] {
        QTest::keyClick(notes, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(notes, " end!");
        QTest::keyClick(notes, Qt::Key_Backspace);
    });
    WithinBound("scrolling", [&] {
        QScrollBar* bar = notes->verticalScrollBar();
        bar->setValue(bar->maximum() / 2);
        notes->viewport()->repaint();
        QTest::keyClick(notes, Qt::Key_PageDown);
    });
    WithinBound("typing at the start", [&] {
        QTest::keyClick(notes, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClicks(notes, "start ");
    });
    WithinBound("save", [&] { driver.Click(IDC_SAVE); });
    QCOMPARE(driver.TakeBoxes(), Boxes{kUpdated});

    const std::vector<NoteRow> rows = server.Rows();
    QCOMPARE(rows.size(), std::size_t(1));
    // Compared whole but reported short: the texts are megabytes.
    const std::string expected = "start " + stored + " end";
    QVERIFY2(rows[0].notes == expected, "the saved note differs from the text opened and typed");
}

// Where a long line is cut into pieces nothing of the line may show: the
// text reads back whole, a copy across a cut holds no line break, Enter,
// Backspace, Delete and the arrows act on characters, not on the cuts.
void TestLargeNotes::piecesReadCopyAndEditAsOneLine()
{
    DialogDriver driver;
    auto* notes = qobject_cast<NoteTextEdit*>(driver.Control(IDC_NOTES));
    QVERIFY(notes);
    const QString line = QString(20'000, u'x');
    notes->SetNoteText(line + "\nsecond");
    QVERIFY2(notes->document()->blockCount() > 2, "the long line was not cut");
    QCOMPARE(notes->NoteText(), line + "\nsecond");

    // The first cut, from its piece's end.
    const QTextBlock first = notes->document()->firstBlock();
    const int cut = first.position() + first.length() - 1;
    QTextCursor cursor = notes->textCursor();
    notes->setFocus();

    cursor.setPosition(cut - 1);
    cursor.setPosition(cut + 2, QTextCursor::KeepAnchor);
    notes->setTextCursor(cursor);
    notes->copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("xx"));
    // Across the line's end, from within its last piece: the break stays.
    const int lineEnd = notes->document()->lastBlock().position() - 1;
    cursor.setPosition(lineEnd - 2);
    cursor.setPosition(lineEnd + 3, QTextCursor::KeepAnchor);
    notes->setTextCursor(cursor);
    notes->copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("xx\nse"));

    cursor.setPosition(cut);
    notes->setTextCursor(cursor);
    QTest::keyClick(notes, Qt::Key_Right);
    QTest::keyClicks(notes, "R");
    QCOMPARE(notes->NoteText(), line.left(cut + 1) + "R" + line.mid(cut + 1) + "\nsecond");

    notes->SetNoteText(line);
    cursor = notes->textCursor();
    cursor.setPosition(cut + 1);
    notes->setTextCursor(cursor);
    QTest::keyClick(notes, Qt::Key_Backspace);
    QCOMPARE(notes->NoteText(), QString(line.size() - 1, u'x'));

    notes->SetNoteText(QString(cut, u'x') + "ab" + line.mid(cut + 2));
    cursor = notes->textCursor();
    cursor.setPosition(cut);
    notes->setTextCursor(cursor);
    QTest::keyClick(notes, Qt::Key_Delete);
    QCOMPARE(notes->NoteText(), QString(cut, u'x') + "b" + line.mid(cut + 2));

    // Enter inside a later piece starts a line; the piece's own start does not.
    notes->SetNoteText(line);
    cursor = notes->textCursor();
    cursor.setPosition(cut + 1 + 10);
    notes->setTextCursor(cursor);
    QTest::keyClick(notes, Qt::Key_Return);
    QTest::keyClick(notes, Qt::Key_Left);
    QTest::keyClick(notes, Qt::Key_Left);
    QTest::keyClicks(notes, "L");
    QCOMPARE(notes->NoteText(), line.left(cut + 9) + "L" + line.mid(cut + 9, 1) + "\n" + line.mid(cut + 10));

    // A line grown by typing is cut again.
    notes->SetNoteText(QString());
    notes->insertPlainText(line);
    QTRY_VERIFY(notes->document()->blockCount() > 2);
    QCOMPARE(notes->NoteText(), line);

    // A long paste is cut too, and undone in one step.
    notes->SetNoteText("ab");
    cursor = notes->textCursor();
    cursor.setPosition(1);
    notes->setTextCursor(cursor);
    QGuiApplication::clipboard()->setText(line);
    notes->paste();
    QVERIFY(notes->document()->blockCount() > 2);
    QCOMPARE(notes->NoteText(), "a" + line + "b");
    notes->undo();
    QCOMPARE(notes->NoteText(), QStringLiteral("ab"));
}

QTEST_MAIN(TestLargeNotes)
#include "test_large_notes.moc"
