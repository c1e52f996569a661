#include "dialog_driver.h"
#include "note_shapes.h"
#include "test_server.h"

#include "platform/qt/edit/line_pieces.h"
#include "platform/qt/edit/note_text_edit.h"

#include <QElapsedTimer>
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
    void piecesStayOutOfTheNote();
};

void TestLargeNotes::openEditSave_data()
{
    QTest::addColumn<Shape>("shape");
    QTest::addColumn<std::size_t>("size");
    for (const Shape shape : {Shape::NoBreak, Shape::Words, Shape::ShortLines, Shape::MixedScripts}) {
        QTest::addRow("%s, 1 MB", NameOf(shape)) << shape << kMegabyte;
        QTest::addRow("%s, column's limit", NameOf(shape)) << shape << kColumnLimit;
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

// A long line is kept as pieces, and typing that grows a piece cuts it
// again; the note reads back whole.
void TestLargeNotes::piecesStayOutOfTheNote()
{
    DialogDriver driver;
    auto* notes = qobject_cast<NoteTextEdit*>(driver.Control(IDC_NOTES));
    QVERIFY(notes);
    const QString line = QString(20'000, u'x');
    notes->SetNoteText(line + "\r\nsecond");
    QVERIFY2(notes->document()->blockCount() > 2, "the long line was not cut");
    QCOMPARE(notes->NoteText(), line + "\r\nsecond");

    const QString full(2 * kLinePieceLength - 10, u'y');
    notes->SetNoteText(full);
    notes->setFocus();
    QTest::keyClick(notes, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(notes, QString(100, u'z'));
    QVERIFY2(notes->document()->blockCount() > 1, "the grown line was not cut");
    for (QTextBlock block = notes->document()->firstBlock(); block.isValid(); block = block.next())
        QVERIFY(block.length() <= 2 * kLinePieceLength);
    QCOMPARE(notes->NoteText(), full + QString(100, u'z'));
    // One run of typing, whatever the pieces did meanwhile.
    QTest::keyClick(notes, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(notes->NoteText(), full);
}

QTEST_MAIN(TestLargeNotes)
#include "test_large_notes.moc"
