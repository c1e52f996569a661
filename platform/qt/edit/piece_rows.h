#pragma once

#include "platform/qt/layer_internals.h"

// The rows of a notes box where its long lines are cut into pieces.

#include "platform/qt/edit/piece_breaks.h"

class QPlainTextEdit;

// Qt lays out each block on its own, so a piece's last row would end where
// the piece ends. This moves each cut to where a plain box of the same width
// would end the row anyway, so the rows are the whole line's. A piece's rows
// depend on where its row begins, and that on the whole line before it, so
// the cuts are settled from the line's start as pieces come into view. When
// the view lands more than kReach pieces past what is settled, the rows are
// laid out from kReach pieces back instead: greedy wrapping comes back to
// the line's own rows within a few, and the one row before that cut ends
// early. Each piece also begins in its line's direction, since Qt gives each
// block the direction of its own text.
class PieceRows {
public:
    static constexpr int kReach = 16;

    PieceRows(QPlainTextEdit& edit, PieceBreaks& breaks) : m_edit(edit), m_breaks(breaks) {}

    // Settles the cuts that begin or end the blocks first to last; stops at
    // the first cut it moves, since that may change what is in view, and
    // returns whether it moved one.
    bool Settle(const QTextBlock& first, const QTextBlock& last);

private:
    bool StartSettled(int index) const;
    int OldestUnchecked(int index) const;
    bool SettleWithLine(int index);
    bool Align(int index);
    bool Keep(int index);
    int InLineDirection(const QTextBlock& piece, int cut, int target) const;
    void MoveBreak(int cut, int target, PieceBreaks::Row row);
    int RowLength(const QTextBlock& piece, const QString& text) const;

    QPlainTextEdit& m_edit;
    PieceBreaks& m_breaks;
};
