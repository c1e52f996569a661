#include "platform/qt/edit/note_text_edit.h"

#include "platform/qt/edit/line_pieces.h"
#include "platform/qt/edit/line_cursor.h"
#include "platform/qt/edit/note_text_accessible.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <memory>

namespace {

// Inserts shown text, its lines separated by '\n', at the cursor, each long
// line as pieces; notes where the breaks between pieces went.
void InsertLines(QTextCursor& cursor, QStringView text, QList<int>* pieceBreaks = nullptr)
{
    bool firstLine = true;
    for (const QStringView line : text.tokenize(u'\n')) {
        if (!firstLine)
            cursor.insertBlock(QTextBlockFormat());
        firstLine = false;
        qsizetype start = 0;
        for (const qsizetype cut : LinePieceCuts(line)) {
            cursor.insertText(line.mid(start, cut - start).toString());
            InsertPieceBreak(cursor);
            if (pieceBreaks)
                pieceBreaks->push_back(cursor.position() - 1);
            start = cut;
        }
        cursor.insertText(line.mid(start).toString());
    }
}

EditKind KindOf(const QKeyEvent* event)
{
    if (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier))
        return EditKind::DeleteBackward;
    if (event->matches(QKeySequence::Delete))
        return EditKind::DeleteForward;
    const QString text = event->text();
    if (!text.isEmpty() && (text.front().isPrint() || text.front() == u'\t'))
        return EditKind::Typing;
    return EditKind::Other;
}

} // namespace

NoteTextEdit::Action::Action(NoteTextEdit& box) : m_box(box), m_outermost(box.m_actionDepth++ == 0)
{
    m_held.emplace();
}

NoteTextEdit::Action::~Action()
{
    if (m_outermost)
        m_box.Settle();
    m_held.reset();
    --m_box.m_actionDepth;
    if (m_outermost) {
        m_box.m_history.SealAction();
        m_box.TellOfCursor();
    }
}

NoteTextEdit::NoteTextEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    NoteTextAccessible::Install();
    // The box takes its steps from the note; the document's would hold
    // every cut between pieces too.
    document()->setUndoRedoEnabled(false);
    connect(document(), &QTextDocument::contentsChange, this, &NoteTextEdit::MirrorChange);
    // A scroll brings pieces into view whose rows are still to settle.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { const Action scrolled(*this); });
}

void NoteTextEdit::SetNoteText(const QString& note)
{
    const Action action(*this);
    const QString before = m_shown.text;
    m_shown = SplitLineBreaks(note);
    m_pieces.Clear();
    m_building = true;
    QTextDocument* doc = document();
    doc->clear();
    QTextCursor cursor(doc);
    QList<int> pieceBreaks;
    cursor.beginEditBlock();
    InsertLines(cursor, m_shown.text, &pieceBreaks);
    cursor.endEditBlock();
    for (const int pieceBreak : pieceBreaks)
        m_pieces.Append(pieceBreak);
    m_building = false;
    m_history.Clear();
    m_touched.clear();
    // As setPlainText leaves it: the start in view, nothing to undo.
    setTextCursor(QTextCursor(doc));
    TellTextChanged(this, 0, before, m_shown.text);
}

QString NoteTextEdit::NoteText() const
{
    return JoinLineBreaks(m_shown.text, m_shown.breaks);
}

void NoteTextEdit::ReplaceNoteText(const QString& note)
{
    const Action action(*this);
    const ShownLines lines = SplitLineBreaks(note);
    Apply(0, static_cast<int>(m_shown.text.size()), lines.text, lines.breaks);
}

void NoteTextEdit::ReplaceShown(int from, int to, const QString& text)
{
    const Action action(*this);
    Apply(from, to - from, SplitLineBreaks(text).text, {});
}

void NoteTextEdit::SelectShown(int anchor, int position)
{
    const Action action(*this);
    const int count = static_cast<int>(m_shown.text.size());
    QTextCursor cursor = textCursor();
    cursor.setPosition(m_pieces.Position(std::clamp(anchor, 0, count)));
    cursor.setPosition(m_pieces.Position(std::clamp(position, 0, count)), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

std::pair<int, int> NoteTextEdit::RowAt(int offset)
{
    const Action action(*this);
    SettleRowsAt(offset);
    QTextCursor cursor(document());
    cursor.setPosition(m_pieces.Position(offset));
    cursor.movePosition(QTextCursor::StartOfLine);
    const int start = ShownOffset(cursor.position());
    cursor.movePosition(QTextCursor::EndOfLine);
    return {start, ShownOffset(EndOfRow(cursor))};
}

std::pair<int, int> NoteTextEdit::LineAt(int offset) const
{
    const QString& shown = m_shown.text;
    offset = std::clamp(offset, 0, static_cast<int>(shown.size()));
    const int start = offset > 0 ? static_cast<int>(shown.lastIndexOf(u'\n', offset - 1)) + 1 : 0;
    const int end = static_cast<int>(shown.indexOf(u'\n', offset));
    return {start, end < 0 ? static_cast<int>(shown.size()) : end};
}

Qt::LayoutDirection NoteTextEdit::LineDirection(int offset) const
{
    return LineStart(document()->findBlock(m_pieces.Position(offset))).textDirection();
}

QRect NoteTextEdit::CharacterRect(int offset) const
{
    if (offset < 0 || offset >= m_shown.text.size())
        return {};
    QTextCursor cursor(document());
    cursor.setPosition(m_pieces.Position(offset));
    const auto [first, last] = BlocksInView();
    if (cursor.blockNumber() < first.blockNumber() || cursor.blockNumber() > last.blockNumber())
        return {};
    const QRect caret = cursorRect(cursor);
    const int length = m_shown.text.at(offset).isHighSurrogate() ? 2 : 1;
    const int width = fontMetrics().horizontalAdvance(m_shown.text.mid(offset, length));
    return {viewport()->mapToGlobal(caret.topLeft()), QSize(width, caret.height())};
}

void NoteTextEdit::UndoEdit()
{
    const Action action(*this);
    Replay(m_history.Undo(), true);
}

void NoteTextEdit::RedoEdit()
{
    const Action action(*this);
    Replay(m_history.Redo(), false);
}

// Applies the changes of a step, backwards to undo it, and leaves the
// cursor where Qt's own undo and redo do: after the text that came back.
void NoteTextEdit::Replay(const QList<NoteChange>& changes, bool undo)
{
    if (changes.isEmpty())
        return;
    m_replaying = true;
    int at = 0;
    for (qsizetype step = 0; step < changes.size(); ++step) {
        const NoteChange& change = changes[undo ? changes.size() - 1 - step : step];
        const QString& gone = undo ? change.inserted : change.removed;
        const QString& back = undo ? change.removed : change.inserted;
        Apply(change.offset, static_cast<int>(gone.size()), back, undo ? change.removedBreaks : change.insertedBreaks);
        at = change.offset + static_cast<int>(back.size());
    }
    m_replaying = false;
    SelectShown(at, at);
}

bool NoteTextEdit::event(QEvent* event)
{
    const Action action(*this);
    if (event->type() == QEvent::FontChange)
        m_pieces.UncheckAll();
    return QPlainTextEdit::event(event);
}

bool NoteTextEdit::viewportEvent(QEvent* event)
{
    const Action action(*this);
    if (event->type() == QEvent::Resize)
        m_pieces.UncheckAll();
    return QPlainTextEdit::viewportEvent(event);
}

// Mirrors a change of the document in the note: a change that only moved
// the cuts between pieces changes nothing of the note.
void NoteTextEdit::MirrorChange(int from, int removed, int added)
{
    if (m_building)
        return;
    QTextDocument* doc = document();
    // Qt counts the document's closing separator in some changes, on both sides.
    const int excess = from + added - (doc->characterCount() - 1);
    if (excess > 0) {
        added -= excess;
        removed -= excess;
    }
    const int shownFrom = m_pieces.ShownOffset(from);
    const int shownRemoved = removed - m_pieces.Replace(from, removed, added);

    // The block the change begins in kept its start, so whether it
    // continues a line is known; Qt may have merged another's state into it.
    const QTextBlock block = doc->findBlock(from);
    QTextBlock(block).setUserState(m_pieces.IndexAt(block.position() - 1) >= 0 ? kPieceBlockState : -1);
    QString inserted;
    for (QTextBlock part = block;; part = part.next()) {
        const int start = std::max(from, part.position());
        const int separator = part.position() + part.length() - 1;
        inserted += part.text().mid(start - part.position(), std::min(separator, from + added) - start);
        if (separator >= from + added)
            break;
        if (ContinuesLine(part.next()))
            m_pieces.Insert(separator);
        else
            inserted += u'\n';
    }
    if (QStringView(m_shown.text).sliced(shownFrom, shownRemoved) == inserted)
        return;

    const qsizetype breaksBefore = block.blockNumber() - m_pieces.IndexFrom(from);
    NoteChange change;
    change.offset = shownFrom;
    change.removed = m_shown.text.mid(shownFrom, shownRemoved);
    const auto removedBreaks = m_shown.breaks.begin() + breaksBefore;
    change.removedBreaks.assign(removedBreaks, removedBreaks + change.removed.count(u'\n'));
    change.inserted = inserted;
    change.insertedBreaks = InsertedBreaks(inserted.count(u'\n'), breaksBefore, change.removedBreaks);
    m_shown.text.replace(shownFrom, shownRemoved, inserted);
    const auto at = m_shown.breaks.erase(removedBreaks, removedBreaks + change.removedBreaks.size());
    m_shown.breaks.insert(at, change.insertedBreaks.begin(), change.insertedBreaks.end());

    if (!m_replaying)
        m_history.Record(change, m_editKind);
    // The piece's rows changed: where it ends may need another cut, and its
    // first row may let the row before it take more.
    const int after = m_pieces.IndexFrom(from + added);
    if (after < m_pieces.Count())
        m_pieces.SetRow(after, PieceBreaks::Row::Unchecked);
    if (const int before = m_pieces.IndexAt(block.position() - 1); before >= 0)
        m_pieces.SetRow(before, PieceBreaks::Row::Unchecked);
    m_touched.push_back(QTextCursor(block));
    QTextCursor end(doc);
    end.setPosition(from + added);
    m_touched.push_back(end);
    TellTextChanged(this, shownFrom, change.removed, change.inserted);
}

// The kinds of the line breaks a change brings: those it was given, or the
// kind of the break that ends the line it is made in, of the one before, or
// of one it removed; in a note with none, a new note's.
std::vector<LineBreak> NoteTextEdit::InsertedBreaks(qsizetype count, qsizetype breaksBefore,
                                                    const std::vector<LineBreak>& removed)
{
    if (static_cast<qsizetype>(m_pendingBreaks.size()) == count && count > 0)
        return std::exchange(m_pendingBreaks, {});
    LineBreak kind = kNewNoteLineBreak;
    const std::vector<LineBreak>& breaks = m_shown.breaks;
    const qsizetype after = breaksBefore + static_cast<qsizetype>(removed.size());
    if (after < static_cast<qsizetype>(breaks.size()))
        kind = breaks[after];
    else if (breaksBefore > 0)
        kind = breaks[breaksBefore - 1];
    else if (!removed.empty())
        kind = removed.front();
    return std::vector<LineBreak>(count, kind);
}

// Replaces count shown characters at offset with text, its line breaks of
// the given kinds, or the note's when none are given.
void NoteTextEdit::Apply(int offset, int count, const QString& text, const std::vector<LineBreak>& breaks)
{
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    cursor.setPosition(m_pieces.Position(offset));
    if (count > 0)
        cursor.setPosition(m_pieces.Position(offset + count, true), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    m_pendingBreaks = breaks;
    InsertLines(cursor, text);
    cursor.endEditBlock();
    m_pendingBreaks.clear();
}

void NoteTextEdit::Settle()
{
    TidyTouchedLines();
    do
        SettleRowsInView();
    while (KeepCursorOffPieceEnds());
}

void NoteTextEdit::TidyTouchedLines()
{
    const QList<QTextCursor> touched = std::exchange(m_touched, {});
    for (const QTextCursor& at : touched) {
        SplitIfGrown(at.block());
        JoinIfEmpty(at.block());
    }
}

// Typing and pasting grow a piece; cut it again once it is twice its length.
void NoteTextEdit::SplitIfGrown(const QTextBlock& block)
{
    if (block.length() <= 2 * kLinePieceLength)
        return;
    const QList<qsizetype> cuts = LinePieceCuts(block.text());
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    for (auto cut = cuts.crbegin(); cut != cuts.crend(); ++cut) {
        cursor.setPosition(block.position() + static_cast<int>(*cut));
        InsertPieceBreak(cursor);
    }
    cursor.endEditBlock();
}

// A piece left empty would show as an empty row.
void NoteTextEdit::JoinIfEmpty(const QTextBlock& block)
{
    if (block.length() > 1)
        return;
    QTextCursor cursor(document());
    cursor.setPosition(block.position());
    if (ContinuesLine(block))
        cursor.deletePreviousChar();
    else if (ContinuesLine(block.next()))
        cursor.deleteChar();
}

std::pair<QTextBlock, QTextBlock> NoteTextEdit::BlocksInView() const
{
    const QTextBlock first = firstVisibleBlock();
    QTextBlock last = first;
    qreal top = blockBoundingGeometry(first).translated(contentOffset()).top();
    for (QTextBlock block = first; block.isValid() && top <= viewport()->height(); block = block.next()) {
        last = block;
        top += blockBoundingRect(block).height();
    }
    return {first, last};
}

bool NoteTextEdit::CanSettleRows() const
{
    return m_pieces.Count() > 0 && isVisible() && viewport()->width() > 0;
}

// A cut that moves may change what is in view, so the view is looked at
// again after each.
void NoteTextEdit::SettleRowsInView()
{
    bool moved = CanSettleRows();
    while (moved) {
        const auto [first, last] = BlocksInView();
        moved = m_rows.Settle(first, last);
    }
}

void NoteTextEdit::SettleRowsAt(int offset)
{
    bool moved = CanSettleRows();
    while (moved) {
        const QTextBlock block = document()->findBlock(m_pieces.Position(offset));
        moved = m_rows.Settle(block, block);
    }
}

// At a cut the cursor shows at the next piece's start, where a plain box
// shows it: at the start of the next row.
bool NoteTextEdit::KeepCursorOffPieceEnds()
{
    QTextCursor cursor = textCursor();
    if (!cursor.atBlockEnd() || !ContinuesLine(cursor.block().next()))
        return false;
    cursor.setPosition(cursor.position() + 1,
                       cursor.hasSelection() ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    setTextCursor(cursor);
    return true;
}

void NoteTextEdit::TellOfCursor()
{
    const QTextCursor cursor = textCursor();
    const int anchor = ShownOffset(cursor.anchor());
    const int position = ShownOffset(cursor.position());
    if (anchor != position || m_toldAnchor != m_toldPosition) {
        if (anchor != m_toldAnchor || position != m_toldPosition)
            TellSelectionChanged(this, anchor, position);
    }
    if (position != m_toldPosition)
        TellCaretMoved(this, position);
    m_toldAnchor = anchor;
    m_toldPosition = position;
}

void NoteTextEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Undo)) {
        UndoEdit();
        return;
    }
    if (event->matches(QKeySequence::Redo)) {
        RedoEdit();
        return;
    }
    if (event->matches(QKeySequence::InsertParagraphSeparator) || event->matches(QKeySequence::InsertLineSeparator)) {
        // A line break of its own, never one more piece of the line it cuts.
        QTextCursor cursor = textCursor();
        cursor.beginEditBlock();
        cursor.removeSelectedText();
        cursor.insertBlock(QTextBlockFormat());
        cursor.endEditBlock();
        setTextCursor(cursor);
        return;
    }
    const struct {
        QKeySequence::StandardKey key;
        QTextCursor::MoveOperation operation;
        QTextCursor::MoveMode mode;
    } wordMoves[] = {
        {QKeySequence::MoveToNextWord, QTextCursor::WordRight, QTextCursor::MoveAnchor},
        {QKeySequence::MoveToPreviousWord, QTextCursor::WordLeft, QTextCursor::MoveAnchor},
        {QKeySequence::SelectNextWord, QTextCursor::WordRight, QTextCursor::KeepAnchor},
        {QKeySequence::SelectPreviousWord, QTextCursor::WordLeft, QTextCursor::KeepAnchor},
    };
    for (const auto& move : wordMoves) {
        if (event->matches(move.key)) {
            MoveByWord(move.operation, move.mode);
            return;
        }
    }
    if (event->matches(QKeySequence::DeleteEndOfWord) || event->matches(QKeySequence::DeleteStartOfWord)) {
        DeleteWord(event->matches(QKeySequence::DeleteEndOfWord) ? QTextCursor::NextWord : QTextCursor::PreviousWord);
        return;
    }
    // Tab moves the focus, as in any dialog; Ctrl+Tab types a tab.
    if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::ControlModifier) {
        insertPlainText(QStringLiteral("\t"));
        return;
    }
    StepOverPieceBreak(event);
    m_editKind = KindOf(event);
    QPlainTextEdit::keyPressEvent(event);
    m_editKind = EditKind::Other;
    const bool selecting = event->matches(QKeySequence::SelectEndOfLine);
    QTextCursor cursor = textCursor();
    if ((selecting || event->matches(QKeySequence::MoveToEndOfLine)) && EndOfRow(cursor) != cursor.position()) {
        cursor.setPosition(EndOfRow(cursor), selecting ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
        setTextCursor(cursor);
    }
}

// Backwards across a cut, the cursor first steps from the next piece's
// start to the piece's end, the same place in the note, so that the key
// acts on the character before it.
void NoteTextEdit::StepOverPieceBreak(const QKeyEvent* event)
{
    QTextCursor cursor = textCursor();
    if (!cursor.atBlockStart() || !ContinuesLine(cursor.block()))
        return;
    // Arrows move on screen: in a right-to-left line, Right goes back.
    const bool rightToLeft = cursor.block().textDirection() == Qt::RightToLeft;
    const bool select = event->matches(rightToLeft ? QKeySequence::SelectNextChar : QKeySequence::SelectPreviousChar);
    const bool back = select || event->matches(rightToLeft ? QKeySequence::MoveToNextChar : QKeySequence::MoveToPreviousChar)
        || (KindOf(event) == EditKind::DeleteBackward && !cursor.hasSelection());
    if (!back)
        return;
    cursor.setPosition(cursor.position() - 1, select ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    setTextCursor(cursor);
}

void NoteTextEdit::MoveByWord(QTextCursor::MoveOperation operation, QTextCursor::MoveMode mode)
{
    QTextCursor cursor = textCursor();
    cursor.setPosition(m_pieces.Position(WordMoved(ShownOffset(cursor.position()), operation)), mode);
    setTextCursor(cursor);
}

// Ctrl+Delete and Ctrl+Backspace, as Qt's box has them: the selection, or
// up to the next or previous word's start.
void NoteTextEdit::DeleteWord(QTextCursor::MoveOperation operation)
{
    const QTextCursor cursor = textCursor();
    int from = ShownOffset(cursor.selectionStart());
    int to = ShownOffset(cursor.selectionEnd());
    if (from == to)
        (operation == QTextCursor::NextWord ? to : from) = WordMoved(from, operation);
    ReplaceShown(from, to, QString());
}

// Where a word move from offset lands: Qt's own move, over the whole line.
int NoteTextEdit::WordMoved(int offset, QTextCursor::MoveOperation operation) const
{
    const auto [start, end] = LineAt(offset);
    const Qt::LayoutDirection direction = LineDirection(offset);
    // Qt walks words in the line's order: in a right-to-left line, right is back.
    const bool forward = operation == QTextCursor::NextWord
        || (operation == QTextCursor::WordRight && direction == Qt::LeftToRight)
        || (operation == QTextCursor::WordLeft && direction == Qt::RightToLeft);
    // At a line's end the move crosses its break, as Qt's does a block's.
    if (forward && offset == end)
        return std::min(end + 1, static_cast<int>(m_shown.text.size()));
    if (!forward && offset == start)
        return std::max(start - 1, 0);
    const QStringView line = QStringView(m_shown.text).sliced(start, end - start);
    return start + MoveInLine(line, offset - start, operation, direction);
}

// Qt ends a wrapped row before its last space; at a piece's last row it
// stands at a block's end, where it does not step back.
int NoteTextEdit::EndOfRow(const QTextCursor& atRowEnd) const
{
    const int position = atRowEnd.position();
    if (atRowEnd.atBlockEnd() && !atRowEnd.atBlockStart() && ContinuesLine(atRowEnd.block().next())
        && document()->characterAt(position - 1).isSpace())
        return position - 1;
    return position;
}

void NoteTextEdit::contextMenuEvent(QContextMenuEvent* event)
{
    const std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
    // The document keeps no steps; the box's own undo and redo stand in.
    const auto replace = [this, &menu](QAction* action, bool enabled, void (NoteTextEdit::*slot)()) {
        auto* own = new QAction(action->text(), menu.get());
        own->setObjectName(action->objectName());
        own->setEnabled(enabled);
        connect(own, &QAction::triggered, this, slot);
        menu->insertAction(action, own);
        menu->removeAction(action);
    };
    for (QAction* action : menu->actions()) {
        if (action->objectName() == QLatin1String("edit-undo"))
            replace(action, m_history.CanUndo(), &NoteTextEdit::UndoEdit);
        else if (action->objectName() == QLatin1String("edit-redo"))
            replace(action, m_history.CanRedo(), &NoteTextEdit::RedoEdit);
    }
    // Run while this event is handled, so that what the menu does is one
    // action of the box's.
    menu->exec(event->globalPos());
}

QMimeData* NoteTextEdit::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    const int start = ShownOffset(cursor.selectionStart());
    auto* data = new QMimeData;
    data->setText(m_shown.text.mid(start, ShownOffset(cursor.selectionEnd()) - start));
    return data;
}

void NoteTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (!source->hasText())
        return;
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    InsertLines(cursor, SplitLineBreaks(source->text()).text);
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}
