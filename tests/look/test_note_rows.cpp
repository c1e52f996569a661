// Where the notes box cuts a long line into pieces its rows end where a
// plain box of the same width ends them, on screen and in the text, at
// several widths; and after a jump far into a long line, few rows end
// early.
#include "rendered.h"

#include "dialog_driver.h"
#include "note_shapes.h"
#include "plain_box.h"

#include "platform/qt/edit/note_text_edit.h"
#include "platform/qt/edit/piece_rows.h"

#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <set>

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

// Where the rows in view that end before a plain box's wrapping would end
// them end: laid out on their own from where they start, they would take
// more. For a note on one line.
QList<int> EarlyRows(NoteTextEdit* notes, const QList<int>& starts)
{
    const QString& text = notes->ShownText();
    const qreal width = notes->viewport()->width() - 2 * notes->document()->documentMargin();
    QList<int> early;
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
            early.push_back(starts[i + 1]);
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
    void fewEarlyRowsAfterAJump();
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
    QCOMPARE(EarlyRows(notes, starts), QList<int>());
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

// Ctrl+End in a long line lands farther than the box lays out from the
// line's start: it lays the rows out from a few pieces back, so that
// scrolling back up meets at most one row that ends early in so many pieces.
void TestNoteRows::fewEarlyRowsAfterAJump()
{
    DialogDriver driver;
    auto* notes = qobject_cast<NoteTextEdit*>(driver.Control(IDC_NOTES));
    QVERIFY(notes);
    notes->SetNoteText(QString::fromStdString(NoteOfShape(Shape::Words, 1 << 18)));
    const int pieces = notes->document()->blockCount();
    notes->setFocus();
    QTest::keyClick(notes, Qt::Key_End, Qt::ControlModifier);
    std::set<int> early;
    for (int before = -1; notes->textCursor().position() != before;) {
        before = notes->textCursor().position();
        QTest::keyClick(notes, Qt::Key_PageUp);
        const QList<int> starts = RowStartsInView(notes);
        const std::size_t seen = early.size();
        for (const int start : EarlyRows(notes, starts))
            early.insert(start);
        if (early.size() > seen && seen == 0)
            KeepArtefact(Rendered(notes->viewport()), QStringLiteral("note-rows-after-a-jump"));
    }
    QVERIFY2(early.size() <= static_cast<std::size_t>(pieces / PieceRows::kReach + 1),
             qPrintable(QStringLiteral("%1 early rows in %2 pieces").arg(early.size()).arg(pieces)));
}

QTEST_MAIN(TestNoteRows)
#include "test_note_rows.moc"
