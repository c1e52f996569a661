#include "platform/qt/edit/line_pieces.h"

#include <QTextBoundaryFinder>

namespace {

// The last boundary of this kind in [earliest, latest] of text, or -1.
qsizetype LastBoundary(QTextBoundaryFinder::BoundaryType type, QStringView text, qsizetype earliest,
                       qsizetype latest)
{
    QTextBoundaryFinder finder(type, text.data(), text.size());
    finder.setPosition(latest);
    const qsizetype boundary = finder.isAtBoundary() ? latest : finder.toPreviousBoundary();
    return boundary >= earliest ? boundary : -1;
}

} // namespace

QList<qsizetype> LinePieceCuts(QStringView line)
{
    QList<qsizetype> cuts;
    qsizetype start = 0;
    while (line.size() - start > kLinePieceLength) {
        // One character beyond the piece, which decides whether a break
        // may fall right before it.
        const QStringView window = line.mid(start, kLinePieceLength + 1);
        qsizetype cut = LastBoundary(QTextBoundaryFinder::Line, window, kLinePieceLength / 2, kLinePieceLength);
        if (cut < 0)
            cut = LastBoundary(QTextBoundaryFinder::Grapheme, window, 1, kLinePieceLength);
        // A grapheme as long as a piece: cut it, but never inside a surrogate pair.
        if (cut < 0)
            cut = window.at(kLinePieceLength).isLowSurrogate() ? kLinePieceLength - 1 : kLinePieceLength;
        start += cut;
        cuts.push_back(start);
    }
    return cuts;
}
