#include "platform/qt/piece_rows.h"

#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

namespace {

// Characters past a row's end that decide whether it may end there.
constexpr int kRowContext = 16;

QTextBlock PieceEndingAt(const QTextDocument& document, int position)
{
    return document.findBlock(position);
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
        const int oldest = OldestUnchecked(index);
        if (oldest < 0) {
            m_breaks.SetRow(index, PieceBreaks::Row::Kept);
            return false;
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
    if (rowLength == head.size()) {
        m_breaks.SetRow(index, PieceBreaks::Row::Aligned);
        return false;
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
    QTextCursor cursor(&document);
    const QTextBlockFormat format = next.blockFormat();
    cursor.beginEditBlock();
    if (target > cut) {
        cursor.setPosition(target);
        cursor.insertBlock(format);
        cursor.block().setUserState(kPieceBlockState);
        cursor.setPosition(cut);
        cursor.deleteChar();
    } else {
        cursor.setPosition(target);
        cursor.insertBlock(format);
        cursor.block().setUserState(kPieceBlockState);
        cursor.setPosition(cut + 1);
        cursor.deleteChar();
    }
    cursor.endEditBlock();
    const int moved = m_breaks.IndexAt(target > cut ? target - 1 : target);
    m_breaks.SetRow(moved, PieceBreaks::Row::Aligned);
    if (moved + 1 < m_breaks.Count())
        m_breaks.SetRow(moved + 1, PieceBreaks::Row::Unchecked);
    return true;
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
