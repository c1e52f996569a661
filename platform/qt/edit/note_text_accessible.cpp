/*
 * Answers Qt's accessibility queries for a notes box by translating between two coordinate
 * systems: positions in the box's document, and offsets into the text that ShownText() returns.
 * Install() registers a factory with Qt, which then builds one of these objects for a box on
 * request. It caches no text or cursor; queries ask the box afresh, so answers follow edits at
 * once. Reads by unit go through Boundaries() and then text(), while edits end in the box's
 * ReplaceShown(), which records them for undo like other changes.
 */
#include "platform/qt/edit/note_text_accessible.h"

#include "platform/qt/edit/note_text_edit.h"
#include "platform/qt/edit/line_cursor.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

QAccessibleInterface* CreateForNoteBox(const QString& className, QObject* object)
{
    // Qt tries an object's class name and then its base classes' names, so the name is what makes
    // the downcast valid. Null tells Qt to go on to other factories.
    if (className == QLatin1String("NoteTextEdit") && object && object->isWidgetType())
        return new NoteTextAccessible(static_cast<NoteTextEdit*>(object));
    return nullptr;
}

QString Escaped(QString value)
{
    // The backslash must come first: escaped later, it would double the backslashes just added. As
    // it is, a;b becomes a\;b.
    for (const QChar special : {u'\\', u':', u',', u'=', u';', u'"'})
        value.replace(special, QString(u'\\') + special);
    return value;
}

} // namespace

NoteTextAccessible::NoteTextAccessible(NoteTextEdit* box) : QAccessibleWidget(box, QAccessible::EditableText) {}

void NoteTextAccessible::Install()
{
    // Every box's constructor calls this; the static's initializer runs once per process, so the
    // factory is not installed again for a second box.
    static const bool installed = [] {
        QAccessible::installFactory(&CreateForNoteBox);
        return true;
    }();
    Q_UNUSED(installed);
}

NoteTextEdit* NoteTextAccessible::Box() const
{
    return static_cast<NoteTextEdit*>(widget());
}

void* NoteTextAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The casts matter because the result is a void pointer: each base of this object sits at its
    // own address, and the caller converts the result back without any adjustment.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State NoteTextAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.selectableText = true;
    state.multiLine = true;
    if (Box()->isReadOnly())
        state.readOnly = true;
    else
        state.editable = true;
    return state;
}

QString NoteTextAccessible::text(QAccessible::Text type) const
{
    if (type == QAccessible::Value)
        return Box()->ShownText();
    return QAccessibleWidget::text(type);
}

void NoteTextAccessible::setText(QAccessible::Text type, const QString& text)
{
    if (type != QAccessible::Value)
        QAccessibleWidget::setText(type, text);
    else if (!Box()->isReadOnly())
        Box()->ReplaceShown(0, characterCount(), text);
}

void NoteTextAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
    // The offsets come out in text order even when the user selected backwards, and both stay 0
    // for an index other than 0 or with nothing selected.
    const QTextCursor cursor = Box()->textCursor();
    if (selectionIndex != 0 || !cursor.hasSelection())
        return;
    *startOffset = Box()->ShownOffset(cursor.selectionStart());
    *endOffset = Box()->ShownOffset(cursor.selectionEnd());
}

int NoteTextAccessible::selectionCount() const
{
    return Box()->textCursor().hasSelection() ? 1 : 0;
}

void NoteTextAccessible::addSelection(int startOffset, int endOffset)
{
    // The box holds a single selection, so adding one replaces what was selected.
    setSelection(0, startOffset, endOffset);
}

void NoteTextAccessible::removeSelection(int selectionIndex)
{
    // Setting the cursor where it already stands drops the anchor and so the selection, without
    // moving the caret.
    if (selectionIndex == 0)
        setCursorPosition(cursorPosition());
}

void NoteTextAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0)
        Box()->SelectShown(startOffset, endOffset);
}

int NoteTextAccessible::cursorPosition() const
{
    return Box()->ShownOffset(Box()->textCursor().position());
}

void NoteTextAccessible::setCursorPosition(int position)
{
    Box()->SelectShown(position, position);
}

QString NoteTextAccessible::text(int startOffset, int endOffset) const
{
    const QString& shown = Box()->ShownText();
    startOffset = std::clamp(startOffset, 0, characterCount());
    // The end is clamped against the start already clamped, so a reversed range is empty, not
    // negative: 5 to 2 in ten characters gives 5 to 5.
    endOffset = std::clamp(endOffset, startOffset, characterCount());
    return shown.mid(startOffset, endOffset - startOffset);
}

std::pair<int, int> NoteTextAccessible::Boundaries(int offset, QAccessible::TextBoundaryType type) const
{
    NoteTextEdit* box = Box();
    const QString& shown = box->ShownText();
    const int count = characterCount();
    offset = std::clamp(offset, 0, count);
    const auto [lineStart, lineEnd] = box->LineAt(offset);
    // Words, characters and sentences are sought in the whole line, not in one block of the
    // document, so a cut between pieces never ends a unit.
    const QStringView line = QStringView(shown).sliced(lineStart, lineEnd - lineStart);
    const Qt::LayoutDirection direction = box->LineDirection(offset);
    switch (type) {
    case QAccessible::CharBoundary:
        // At a line's end the character is the line break itself: in "ab\ncd", offset 2 gives 2 to
        // 3. At the end of the text the range is empty.
        if (offset == lineEnd)
            return {offset, std::min(offset + 1, count)};
        return {offset, lineStart + MoveInLine(line, offset - lineStart, QTextCursor::NextCharacter, direction)};
    case QAccessible::WordBoundary: {
        const int start = lineStart + MoveInLine(line, offset - lineStart, QTextCursor::StartOfWord, direction);
        return {start, lineStart + MoveInLine(line, start - lineStart, QTextCursor::EndOfWord, direction)};
    }
    case QAccessible::SentenceBoundary: {
        // As Qt's own boxes find it in their paragraph.
        QTextBoundaryFinder finder(QTextBoundaryFinder::Sentence, line);
        finder.setPosition(offset - lineStart);
        qsizetype previous = offset - lineStart;
        // An offset already at a sentence's start stays there; stepping back would report the
        // sentence before. The finder returns -1 when it has no boundary, and the line's own start
        // or end then serves.
        if (!(finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem))
            previous = finder.toPreviousBoundary();
        const qsizetype next = finder.toNextBoundary();
        return {previous < 0 ? lineStart : lineStart + static_cast<int>(previous),
                next < 0 ? lineEnd : lineStart + static_cast<int>(next)};
    }
    case QAccessible::LineBoundary:
        // Rows depend on layout, so this query may move piece breaks in the document before it
        // answers; the note's text stays as it was.
        return box->RowAt(offset);
    case QAccessible::ParagraphBoundary:
        return {lineStart, lineEnd};
    case QAccessible::NoBoundary:
        break;
    }
    return {0, count};
}

QString NoteTextAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const
{
    const int first = Boundaries(offset, boundaryType).first;
    // The unit before is the one around the character just ahead of this unit's start. For
    // paragraphs in "ab\ncd", offset 4 lies in 3 to 5, so offset 2 is looked up and gives 0 to 2.
    // A unit starting at 0 has none before it, hence the empty range.
    const auto [start, end] = first > 0 ? Boundaries(first - 1, boundaryType) : std::pair(0, 0);
    *startOffset = start;
    *endOffset = end;
    return text(start, end);
}

QString NoteTextAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const
{
    const auto [start, end] = Boundaries(Boundaries(offset, boundaryType).second, boundaryType);
    *startOffset = start;
    *endOffset = end;
    return text(start, end);
}

QString NoteTextAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                         int* endOffset) const
{
    const auto [start, end] = Boundaries(offset, boundaryType);
    *startOffset = start;
    *endOffset = end;
    return text(start, end);
}

int NoteTextAccessible::characterCount() const
{
    return static_cast<int>(Box()->ShownText().size());
}

QRect NoteTextAccessible::characterRect(int offset) const
{
    // In screen coordinates; empty for an offset outside the text or in a block out of view.
    return Box()->CharacterRect(offset);
}

int NoteTextAccessible::offsetAtPoint(const QPoint& point) const
{
    NoteTextEdit* box = Box();
    // Qt hands over a screen point, while cursorForPosition() expects viewport coordinates.
    return box->ShownOffset(box->cursorForPosition(box->viewport()->mapFromGlobal(point)).position());
}

void NoteTextAccessible::scrollToSubstring(int, int)
{
    // As Qt's own plain text box: the box scrolls to its cursor only.
}

QString NoteTextAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    NoteTextEdit* box = Box();
    // The offset just past the last character is accepted, since a caret can stand there.
    if (offset < 0 || offset > characterCount()) {
        *startOffset = *endOffset = -1;
        return {};
    }
    // The font is the box's and the same throughout; only the writing direction can differ, and it
    // is set per line, so a run of equal attributes is reported as one line.
    std::tie(*startOffset, *endOffset) = box->LineAt(offset);
    const QFont font = box->font();
    QString attributes = QStringLiteral("font-family:\"%1\";font-size:%2pt;font-weight:%3;font-style:%4;")
                             .arg(Escaped(font.family()))
                             .arg(font.pointSize())
                             .arg(QLatin1String(font.weight() > QFont::Normal ? "bold" : "normal"))
                             .arg(QLatin1String(font.italic() ? "italic" : "normal"));
    if (box->LineDirection(offset) == Qt::RightToLeft)
        attributes += QLatin1String("writing-mode:rl;");
    return attributes;
}

void NoteTextAccessible::deleteText(int startOffset, int endOffset)
{
    // Deleting and inserting are replacements with an empty text or an empty range, so both share
    // the read-only check and the clamping there.
    replaceText(startOffset, endOffset, QString());
}

void NoteTextAccessible::insertText(int offset, const QString& text)
{
    replaceText(offset, offset, text);
}

void NoteTextAccessible::replaceText(int startOffset, int endOffset, const QString& text)
{
    if (Box()->isReadOnly())
        return;
    // ReplaceShown() takes its offsets as given, so they are brought into range here: 8 to 20 in
    // ten characters replaces 8 to 10.
    startOffset = std::clamp(startOffset, 0, characterCount());
    endOffset = std::clamp(endOffset, startOffset, characterCount());
    Box()->ReplaceShown(startOffset, endOffset, text);
}
