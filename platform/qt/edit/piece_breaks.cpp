/*
 * Keeps the breaks ascending by document position, the order both binary searches rely on; Append
 * does not sort, so its caller must add in order. A break's index is the number of breaks before
 * it, which is how document positions turn into shown offsets and back.
 */
#include "platform/qt/edit/piece_breaks.h"

#include <algorithm>

void PieceBreaks::Clear()
{
    m_breaks.clear();
}

void PieceBreaks::Append(int position)
{
    m_breaks.push_back({position, Row::Unchecked});
}

void PieceBreaks::Insert(int position)
{
    m_breaks.insert(IndexFrom(position), {position, Row::Unchecked});
}

int PieceBreaks::Replace(int from, int removed, int added)
{
    const auto first = m_breaks.begin() + IndexFrom(from);
    const auto last = m_breaks.begin() + IndexFrom(from + removed);
    const int forgotten = static_cast<int>(last - first);
    // Done before the erase, which would invalidate last. With breaks at 10, 20 and 30,
    // Replace(15, 10, 3) forgets 20, moves 30 to 23 and returns 1.
    for (auto later = last; later != m_breaks.end(); ++later)
        later->position += added - removed;
    m_breaks.erase(first, last);
    return forgotten;
}

void PieceBreaks::UncheckAll()
{
    for (Break& pieceBreak : m_breaks)
        pieceBreak.row = Row::Unchecked;
}

int PieceBreaks::IndexFrom(int position) const
{
    const auto found = std::lower_bound(m_breaks.begin(), m_breaks.end(), position,
                                        [](const Break& pieceBreak, int p) { return pieceBreak.position < p; });
    return static_cast<int>(found - m_breaks.begin());
}

int PieceBreaks::IndexAt(int position) const
{
    const int index = IndexFrom(position);
    return index < Count() && m_breaks[index].position == position ? index : -1;
}

int PieceBreaks::Position(int shownOffset, bool atPieceEnd) const
{
    // The break at index i is at shown offset position - i, ascending.
    int low = 0;
    int high = Count();
    while (low < high) {
        const int middle = (low + high) / 2;
        // With breaks at 10 and 21 these offsets are 10 and 20, so shown offset 10 gives position
        // 11, or 10 with atPieceEnd.
        const int breakOffset = m_breaks[middle].position - middle;
        if (breakOffset < shownOffset || (!atPieceEnd && breakOffset == shownOffset))
            low = middle + 1;
        else
            high = middle;
    }
    return shownOffset + low;
}
