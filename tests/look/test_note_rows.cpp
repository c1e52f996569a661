// Where the notes box cuts a long line into pieces its rows end where a
// plain box of the same width ends them, on screen and in the text, at
// several widths; and after a jump far into a long line, at most one row
// in view ends early, the one before where the view landed.
#include "rendered.h"

#include "dialog_driver.h"
#include "note_shapes.h"
#include "plain_box.h"

#include "platform/note_text_edit.h"

#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

namespace {

// Where each row wholly in view starts, as shown offsets, top to bottom.
QList<int> RowStartsInView(QPlainTextEdit* box)
{
    const auto* notes = qobject_cast<NoteTextEdit*>(box);
    QList<int> starts;
    for (int y = 0; y < box->viewport()->height(); ++y) {
        QTextCursor row = box->cursorForPosition(QPoint(box->viewport()->width() / 2, y));
        row.movePosition(QTextCursor::StartOfLine);
        const QRect rect = box->cursorRect(row);
        if (rect.top() < 0 || rect.bottom() > box->viewport()->height())
            continue;
        const int start = notes ? notes->ShownOffset(row.position()) : row.position();
        if (starts.isEmpty() || starts.back() != start)
            starts.push_back(start);
    }
    return starts;
}

// The rows in view, of a note on one line, that end before a plain box's
// wrapping would end them: laid out on their own from where they start,
// they would take more.
int EarlyRows(NoteTextEdit* notes, const QList<int>& starts)
{
    const QString& text = notes->ShownText();
    const qreal width = notes->viewport()->width() - 2 * notes->document()->documentMargin();
    int early = 0;
    for (qsizetype i = 0; i + 1 < starts.size(); ++i) {
        QTextLayout layout(text.mid(starts[i], 4 * (starts[i + 1] - starts[i]) + 64), notes->font(), notes->viewport());
        QTextOption option = notes->document()->defaultTextOption();
        option.setTextDirection(notes->LineDirection(starts[i]));
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(width);
        layout.endLayout();
        if (starts[i] + line.textLength() != starts[i + 1])
            ++early;
    }
    return early;
}

QImage SideBySide(const QImage& left, const QImage& right)
{
    QImage both(left.width() + right.width() + 8, std::max(left.height(), right.height()), QImage::Format_RGB32);
    both.fill(Qt::red);
    QPainter painter(&both);
    painter.drawImage(0, 0, left);
    painter.drawImage(left.width() + 8, 0, right);
    return both;
}

} // namespace

Q_DECLARE_METATYPE(Shape)

class TestNoteRows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rowsAsAPlainBoxAtACut_data();
    void rowsAsAPlainBoxAtACut();
    void oneEarlyRowAfterAJump();
};

void TestNoteRows::rowsAsAPlainBoxAtACut_data()
{
    QTest::addColumn<Shape>("shape");
    // The box's width as a share of the notes box's.
    QTest::addColumn<double>("widthShare");
    for (const Shape shape : {Shape::Words, Shape::NoBreak, Shape::MixedScripts, Shape::RightToLeft}) {
        for (const double share : {0.6, 1.0, 1.8})
            QTest::addRow("%s at %.1f of the width", NameOf(shape), share) << shape << share;
    }
}

void TestNoteRows::rowsAsAPlainBoxAtACut()
{
    QFETCH(Shape, shape);
    QFETCH(double, widthShare);
    const QString note = QString::fromStdString(NoteOfShape(shape, 30'000));
    DialogDriver driver;
    auto* notes = qobject_cast<NoteTextEdit*>(driver.Control(IDC_NOTES));
    QVERIFY(notes);
    notes->resize(static_cast<int>(notes->width() * widthShare), notes->height());
    const std::unique_ptr<QPlainTextEdit> plain = PlainBoxLike(notes);
    notes->SetNoteText(note);
    plain->setPlainText(note);

    // The second cut in the middle of the view, reached from the start.
    for (int page = 0; page < 200 && notes->document()->firstBlock().next().next().isValid(); ++page) {
        const QTextBlock second = notes->document()->firstBlock().next().next();
        QTextCursor cursor(second);
        notes->setTextCursor(cursor);
        notes->centerCursor();
        QCoreApplication::processEvents();
        if (notes->document()->firstBlock().next().next().position() == second.position())
            break;
    }
    const QList<int> starts = RowStartsInView(notes);
    QVERIFY(!starts.isEmpty());
    const QTextLayout* plainRows = plain->document()->firstBlock().layout();
    plain->verticalScrollBar()->setValue(plainRows->lineForTextPosition(starts.front()).lineNumber());
    QCoreApplication::processEvents();

    QCOMPARE(starts, RowStartsInView(plain.get()));
    QCOMPARE(EarlyRows(notes, starts), 0);
    const QImage ours = Rendered(notes->viewport());
    const QImage theirs = Rendered(plain->viewport());
    KeepArtefact(SideBySide(ours, theirs), QStringLiteral("note-rows-%1").arg(QTest::currentDataTag()));
    // Fallback fonts give rows of other scripts heights of fractions of a
    // pixel, so the two views may begin a pixel apart; and in a
    // right-to-left line Qt puts a piece's last row a space's width off, as
    // it counts a space that ends a block as text. Those rows compare as
    // text above.
    if (shape == Shape::Words || shape == Shape::NoBreak)
        QVERIFY2(ours == theirs, "the rows show otherwise than in a plain box");
}

// Ctrl+End in a line of a megabyte lands farther than the box lays out
// from the line's start: the rows below the landing place are full, and
// at most the row before it, seen on scrolling back, ends early.
void TestNoteRows::oneEarlyRowAfterAJump()
{
    DialogDriver driver;
    auto* notes = qobject_cast<NoteTextEdit*>(driver.Control(IDC_NOTES));
    QVERIFY(notes);
    notes->SetNoteText(QString::fromStdString(NoteOfShape(Shape::Words, 1 << 20)));
    notes->setFocus();
    QTest::keyClick(notes, Qt::Key_End, Qt::ControlModifier);
    // The piece the view landed in is laid out from where it starts.
    const int landed = RowStartsInView(notes).front();
    const int kept = notes->ShownOffset(notes->document()->findBlock(notes->DocumentPosition(landed)).position());
    for (int press = 0; press < 500 && RowStartsInView(notes).front() >= kept; ++press)
        QTest::keyClick(notes, Qt::Key_Up);
    const QList<int> starts = RowStartsInView(notes);
    KeepArtefact(Rendered(notes->viewport()), QStringLiteral("note-rows-after-a-jump"));
    QVERIFY(starts.front() < kept);
    QVERIFY(EarlyRows(notes, starts) <= 1);
}

QTEST_MAIN(TestNoteRows)
#include "test_note_rows.moc"
