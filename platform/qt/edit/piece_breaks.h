#pragma once

#include "platform/qt/layer_internals.h"

// Where the notes box has cut its long lines, for the layer's own sources
// only.

#include <QList>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>

// The user state of a block that continues the line of the block before it.
// A state, not a format: a block that Qt splits off is a new line.
inline constexpr int kPieceBlockState = 1;

inline bool ContinuesLine(const QTextBlock& block)
{
    return block.isValid() && block.userState() == kPieceBlockState;
}

// The first piece of the line the block is a piece of.
inline QTextBlock LineStart(QTextBlock block)
{
    while (ContinuesLine(block))
        block = block.previous();
    return block;
}

// Cuts the line at the cursor: the block it starts continues the line.
inline void InsertPieceBreak(QTextCursor& cursor, const QTextBlockFormat& format = QTextBlockFormat())
{
    cursor.insertBlock(format);
    cursor.block().setUserState(kPieceBlockState);
}

// The document positions of the block separators that end a piece of a
// line rather than the line, ascending, each with what is known of the row
// before it. A shown offset counts the note's characters, each line break
// one; a document position also counts these separators.
class PieceBreaks {
public:
    enum class Row : quint8 {
        Unchecked,
        // Ends where the whole line's wrapping would end it.
        Aligned,
        // Left as it is: the view jumped too far into the line to lay out
        // everything before it.
        Kept,
    };

    void Clear();
    // While a document is being built, in ascending order.
    void Append(int position);
    void Insert(int position);
    // A change of the document that replaced removed positions from from on
    // with added ones: forgets the breaks in the removed part, moves the
    // later ones, and returns how many it forgot.
    int Replace(int from, int removed, int added);

    int Count() const { return static_cast<int>(m_breaks.size()); }
    int PositionAt(int index) const { return m_breaks[index].position; }
    Row RowAt(int index) const { return m_breaks[index].row; }
    void SetRow(int index, Row row) { m_breaks[index].row = row; }
    void UncheckAll();
    // The first break at or after position; Count() when there is none.
    int IndexFrom(int position) const;
    // The break at exactly position, or -1.
    int IndexAt(int position) const;

    int ShownOffset(int position) const { return position - IndexFrom(position); }
    // The position of a shown offset; at a piece's edge, the next piece's
    // start, or with atPieceEnd the end of the piece before it.
    int Position(int shownOffset, bool atPieceEnd = false) const;

private:
    struct Break {
        int position;
        Row row;
    };
    QList<Break> m_breaks;
};
