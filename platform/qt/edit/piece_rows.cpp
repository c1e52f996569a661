#include "platform/qt/edit/piece_rows.h"

#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <optional>

namespace {

// Characters past a row's end that decide whether it may end there.
constexpr int kRowContext = 16;

QTextBlock PieceEndingAt(const QTextDocument& document, int position)
{
    return document.findBlock(position);
}

// The direction of text's first strong character, as Qt finds a block's.
std::optional<Qt::LayoutDirection> FirstStrongDirection(QStringView text)
{
    for (const char32_t c : text.toUcs4()) {
        switch (QChar::direction(c)) {
        case QChar::DirL:
            return Qt::LeftToRight;
        case QChar::DirR:
        case QChar::DirAL:
            return Qt::RightToLeft;
        default:
            break;
        }
    }
    return std::nullopt;
}

// A plain box lays a line out in the direction of its first strong
// character, else left to right.
Qt::LayoutDirection LineDirection(const QTextBlock& piece)
{
    for (QTextBlock block = LineStart(piece);; block = block.next()) {
        if (const auto direction = FirstStrongDirection(block.text()))
            return *direction;
        if (!ContinuesLine(block.next()))
            return Qt::LeftToRight;
    }
}

} // namespace

bool PieceRows::Settle(const QTextBlock& first, const QTextBlock& last)
{
    const int begin = m_breaks.IndexFrom(first.position() - 1);
    const int end = m_breaks.IndexFrom(last.position() + last.length());
    for (int index = begin; index < end; ++index) {
        if (m_breaks.RowAt(index) == PieceBreaks::Row::Unchecked && SettleWithLine(index))
            return true;
    }
    return false;
}

bool PieceRows::SettleWithLine(int index)
{
    if (!StartSettled(index)) {
        int oldest = OldestUnchecked(index);
        if (oldest < 0) {
            // Too far into the line to lay it out from its start: the rows
            // are laid out from kReach pieces back instead. Wrapping words
            // soon comes back to the line's own rows from there, and only
            // the row before that cut may end early.
            if (Keep(index - kReach))
                return true;
            oldest = index - kReach + 1;
        }
        for (int earlier = oldest; earlier < index; ++earlier) {
            if (m_breaks.RowAt(earlier) == PieceBreaks::Row::Unchecked && Align(earlier))
                return true;
        }
    }
    return Align(index);
}

// Whether the piece ending at this cut begins where a row begins.
bool PieceRows::StartSettled(int index) const
{
    const QTextBlock piece = PieceEndingAt(*m_edit.document(), m_breaks.PositionAt(index));
    return !ContinuesLine(piece) || m_breaks.RowAt(index - 1) != PieceBreaks::Row::Unchecked;
}

// The first of the unchecked cuts before this one in its line, or -1 when
// there are more than kReach of them.
int PieceRows::OldestUnchecked(int index) const
{
    int oldest = index - 1;
    for (int count = 1; count <= kReach; ++count, --oldest) {
        if (StartSettled(oldest))
            return oldest;
    }
    return -1;
}

// Puts the cut where the row holding the piece's last row ends in the whole
// line; returns whether it moved.
bool PieceRows::Align(int index)
{
    QTextDocument& document = *m_edit.document();
    const int cut = m_breaks.PositionAt(index);
    const QTextBlock piece = PieceEndingAt(document, cut);
    const QTextBlock next = piece.next();
    qobject_cast<QPlainTextDocumentLayout*>(document.documentLayout())->ensureBlockLayout(piece);
    const QTextLayout* layout = piece.layout();
    const int rowStart = layout->lineCount() > 0 ? layout->lineAt(layout->lineCount() - 1).textStart() : 0;
    const QString head = piece.text().mid(rowStart);

    // The row with as much of what follows in the line as it could hold.
    int rowLength = 0;
    for (int wanted = 256;; wanted *= 4) {
        QString text = head;
        bool lineEnded = true;
        for (QTextBlock later = next; ContinuesLine(later); later = later.next()) {
            text += later.text();
            if (text.size() - head.size() >= wanted) {
                lineEnded = !ContinuesLine(later.next());
                break;
            }
        }
        rowLength = RowLength(piece, text);
        if (lineEnded || rowLength + kRowContext <= text.size())
            break;
    }
    // Where the row ends, as a position in the document as it is.
    int target = piece.position() + rowStart + rowLength;
    if (rowLength > head.size()) {
        int into = rowLength - static_cast<int>(head.size());
        QTextBlock later = next;
        while (into >= later.length() - 1 && ContinuesLine(later.next())) {
            into -= later.length() - 1;
            later = later.next();
        }
        if (later != next || into >= later.length() - 1) {
            // The next piece fits in the row whole: it joins this one.
            QTextCursor cursor(&document);
            cursor.setPosition(cut);
            cursor.deleteChar();
            return true;
        }
        target = next.position() + into;
    }
    target = InLineDirection(piece, cut, target);
    if (target == cut) {
        m_breaks.SetRow(index, PieceBreaks::Row::Aligned);
        return false;
    }
    MoveBreak(cut, target, PieceBreaks::Row::Aligned);
    return true;
}

// The view landed too far into the line to lay out all before it: this
// cut stays where it is, the piece after it in the line's direction.
bool PieceRows::Keep(int index)
{
    const int cut = m_breaks.PositionAt(index);
    const QTextBlock piece = PieceEndingAt(*m_edit.document(), cut);
    qobject_cast<QPlainTextDocumentLayout*>(m_edit.document()->documentLayout())->ensureBlockLayout(piece);
    const int target = InLineDirection(piece, cut, cut);
    if (target == cut) {
        m_breaks.SetRow(index, PieceBreaks::Row::Kept);
        return false;
    }
    MoveBreak(cut, target, PieceBreaks::Row::Kept);
    return true;
}

// Qt lays each block out in the direction of its own first strong
// character, a piece too. So a cut goes at the last of the piece's row
// ends, up to target, after which the next piece begins in the line's
// direction; a piece that has none keeps target.
int PieceRows::InLineDirection(const QTextBlock& piece, int cut, int target) const
{
    const QTextBlock next = piece.next();
    const Qt::LayoutDirection line = LineDirection(piece);
    const auto beginsInLine = [&](int position) {
        const QString text = position > cut ? next.text().mid(position - next.position())
                                            : piece.text().mid(position - piece.position()) + next.text();
        return FirstStrongDirection(text).value_or(Qt::LeftToRight) == line;
    };
    if (beginsInLine(target))
        return target;
    const QTextLayout* layout = piece.layout();
    for (int row = layout->lineCount() - 1; row > 0; --row) {
        const int start = piece.position() + layout->lineAt(row).textStart();
        if (start < target && beginsInLine(start))
            return start;
    }
    return target;
}

// Moves the cut at cut to before the character now at target.
void PieceRows::MoveBreak(int cut, int target, PieceBreaks::Row row)
{
    QTextDocument& document = *m_edit.document();
    const QTextBlock next = document.findBlock(cut).next();
    QTextCursor cursor(&document);
    const QTextBlockFormat format = next.blockFormat();
    cursor.beginEditBlock();
    cursor.setPosition(target);
    InsertPieceBreak(cursor, format);
    // The old cut is where it was before a later target, one on after an earlier one.
    cursor.setPosition(target > cut ? cut : cut + 1);
    cursor.deleteChar();
    cursor.endEditBlock();
    const int moved = m_breaks.IndexAt(target > cut ? target - 1 : target);
    m_breaks.SetRow(moved, row);
    if (moved + 1 < m_breaks.Count())
        m_breaks.SetRow(moved + 1, PieceBreaks::Row::Unchecked);
}

// How many characters of text, which begins a row of this piece, the box's
// wrapping puts on that row.
int PieceRows::RowLength(const QTextBlock& piece, const QString& text) const
{
    const QTextDocument& document = *m_edit.document();
    QTextLayout layout(text, document.defaultFont(), m_edit.viewport());
    QTextOption option = document.defaultTextOption();
    option.setTextDirection(piece.textDirection());
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // As QPlainTextDocumentLayout gives each row: the width less the margins.
    line.setLineWidth(m_edit.viewport()->width() - 2 * document.documentMargin());
    layout.endLayout();
    return line.textLength();
}
