#include "platform/qt/edit/line_cursor.h"

#include <QTextBlockFormat>
#include <QTextDocument>

#include <algorithm>

namespace {

// Characters of context kept on each side of a move: Qt's word and
// character boundaries look only a few characters around.
constexpr qsizetype kContext = 64;

} // namespace

int MoveInLine(QStringView line, int position, QTextCursor::MoveOperation operation,
               Qt::LayoutDirection direction)
{
    for (qsizetype reach = 4 * kContext;; reach *= 4) {
        const qsizetype start = std::max<qsizetype>(0, position - reach);
        const qsizetype end = std::min(line.size(), position + reach);
        // No layout is made for a document nobody asked to lay out: the
        // cursor goes by the characters' attributes alone.
        QTextDocument document;
        QTextCursor cursor(&document);
        QTextBlockFormat format;
        format.setLayoutDirection(direction);
        cursor.setBlockFormat(format);
        cursor.insertText(line.sliced(start, end - start).toString());
        cursor.setPosition(static_cast<int>(position - start));
        cursor.movePosition(operation);
        const qsizetype moved = start + cursor.position();
        const bool nearCutStart = start > 0 && moved - start < kContext;
        const bool nearCutEnd = end < line.size() && end - moved < kContext;
        if (!nearCutStart && !nearCutEnd)
            return static_cast<int>(moved);
    }
}
