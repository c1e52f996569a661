#include "platform/qt/edit/note_text_edit.h"

#include "platform/qt/edit/line_pieces.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

// Set on a block that continues the line of the block before it.
constexpr int kContinuesLine = QTextFormat::UserProperty + 1;

bool ContinuesLine(const QTextBlock& block)
{
    return block.isValid() && block.blockFormat().boolProperty(kContinuesLine);
}

QTextBlockFormat PieceFormat()
{
    QTextBlockFormat format;
    format.setProperty(kContinuesLine, true);
    return format;
}

// Inserts lines separated by '\n' at the cursor, each long one as pieces.
void InsertLines(QTextCursor& cursor, QStringView text)
{
    bool firstLine = true;
    for (QStringView line : text.tokenize(u'\n')) {
        if (!firstLine)
            cursor.insertBlock(QTextBlockFormat());
        firstLine = false;
        qsizetype start = 0;
        for (qsizetype cut : LinePieceCuts(line)) {
            cursor.insertText(line.mid(start, cut - start).toString());
            cursor.insertBlock(PieceFormat());
            start = cut;
        }
        cursor.insertText(line.mid(start).toString());
    }
}

bool IsOneOf(const QKeyEvent* event, std::initializer_list<QKeySequence::StandardKey> keys)
{
    return std::any_of(keys.begin(), keys.end(), [event](QKeySequence::StandardKey key) { return event->matches(key); });
}

} // namespace

NoteTextEdit::NoteTextEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    // Typing can grow a piece: cut it again once it is twice its length.
    connect(document(), &QTextDocument::contentsChange, this, [this](int from, int, int added) {
        const int number = document()->findBlock(from + added).blockNumber();
        if (document()->findBlockByNumber(number).length() > 2 * kLinePieceLength)
            QMetaObject::invokeMethod(this, [this, number] { CutIfGrown(number); }, Qt::QueuedConnection);
    });
}

void NoteTextEdit::SetNoteText(const QString& text)
{
    QTextDocument* doc = document();
    doc->setUndoRedoEnabled(false);
    doc->clear();
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    InsertLines(cursor, text);
    cursor.endEditBlock();
    doc->setUndoRedoEnabled(true);
    // As setPlainText leaves it: the start in view, nothing to undo.
    setTextCursor(QTextCursor(doc));
    doc->setModified(false);
}

QString NoteTextEdit::NoteText() const
{
    // The document's buffer in one copy: far quicker on thousands of blocks
    // than a cursor's selection, taken a fragment at a time.
    return JoinedLines(document()->toRawText(), 0);
}

QString NoteTextEdit::TextBetween(int from, int to) const
{
    QTextCursor range(document());
    range.setPosition(from);
    range.setPosition(to, QTextCursor::KeepAnchor);
    return JoinedLines(range.selectedText(), from);
}

QString NoteTextEdit::JoinedLines(QStringView raw, int from) const
{
    QString text;
    text.reserve(raw.size());
    QTextBlock block = document()->findBlock(from);
    // Where raw holds the separator ending block; lengths, unlike
    // positions, are had without a walk of the document's tree.
    qsizetype end = block.position() + block.length() - 1 - from;
    qsizetype start = 0;
    for (block = block.next(); block.isValid() && end < raw.size(); block = block.next()) {
        text += raw.sliced(start, end - start);
        if (!ContinuesLine(block))
            text += u'\n';
        start = end + 1;
        end += block.length();
    }
    text += raw.sliced(start);
    return text;
}

void NoteTextEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::InsertParagraphSeparator)) {
        // A line break of its own, never one more piece of the line it cuts.
        QTextCursor cursor = textCursor();
        cursor.insertBlock(QTextBlockFormat());
        setTextCursor(cursor);
        ensureCursorVisible();
        return;
    }
    // Tab moves the focus, as in any dialog; Ctrl+Tab types a tab.
    if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::ControlModifier) {
        insertPlainText(QStringLiteral("\t"));
        return;
    }
    StepOverPieceBreak(event);
    QPlainTextEdit::keyPressEvent(event);
}

void NoteTextEdit::StepOverPieceBreak(const QKeyEvent* event)
{
    QTextCursor cursor = textCursor();
    const bool rightToLeft = cursor.block().textDirection() == Qt::RightToLeft;
    // Arrows move on screen: in a right-to-left line, Left goes forward.
    const bool rightKey = IsOneOf(event, {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar,
                                          QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord});
    const bool leftKey = IsOneOf(event, {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar,
                                         QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord});
    const bool deleteKey = !cursor.hasSelection() && IsOneOf(event, {QKeySequence::Delete, QKeySequence::DeleteEndOfWord});
    const bool backspaceKey = !cursor.hasSelection()
        && (event->key() == Qt::Key_Backspace || event->matches(QKeySequence::DeleteStartOfWord));
    const bool forward = deleteKey || (rightToLeft ? leftKey : rightKey);
    const bool backward = backspaceKey || (rightToLeft ? rightKey : leftKey);
    const QTextCursor::MoveMode mode =
        IsOneOf(event, {QKeySequence::SelectNextChar, QKeySequence::SelectNextWord, QKeySequence::SelectPreviousChar,
                        QKeySequence::SelectPreviousWord})
        ? QTextCursor::KeepAnchor
        : QTextCursor::MoveAnchor;
    bool moved = false;
    while (forward && cursor.atBlockEnd() && ContinuesLine(cursor.block().next())) {
        cursor.setPosition(cursor.position() + 1, mode);
        moved = true;
    }
    while (backward && cursor.atBlockStart() && ContinuesLine(cursor.block())) {
        cursor.setPosition(cursor.position() - 1, mode);
        moved = true;
    }
    if (moved)
        setTextCursor(cursor);
}

QMimeData* NoteTextEdit::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    auto* data = new QMimeData;
    data->setText(TextBetween(cursor.selectionStart(), cursor.selectionEnd()));
    return data;
}

void NoteTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (!source->hasText())
        return;
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    InsertLines(cursor, source->text());
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

void NoteTextEdit::CutIfGrown(int blockNumber)
{
    const QTextBlock block = document()->findBlockByNumber(blockNumber);
    if (block.length() <= 2 * kLinePieceLength)
        return;
    const QList<qsizetype> cuts = LinePieceCuts(block.text());
    QTextCursor cursor(document());
    // Part of the edit that grew it, so one undo takes back both.
    cursor.joinPreviousEditBlock();
    for (auto cut = cuts.crbegin(); cut != cuts.crend(); ++cut) {
        cursor.setPosition(block.position() + static_cast<int>(*cut));
        cursor.insertBlock(PieceFormat());
    }
    cursor.endEditBlock();
}
