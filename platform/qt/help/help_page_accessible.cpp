/*
 * Gives assistive tools a text interface onto the help page. Qt asks the installed factory for an
 * object's interface, the factory builds one for a HelpBrowser, and callers reach its text methods
 * through interface_cast. It keeps no text, caret or selection of its own: the methods read and
 * set the browser's document and text cursor, so what is read out matches what is on screen.
 */
#include "platform/qt/help/help_page_accessible.h"

#include "platform/qt/help/help_browser.h"

#include <QAccessibleWidget>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

// Offsets are positions in the page's document, whose plain text has one
// character for each of them.
class HelpPageAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit HelpPageAccessible(HelpBrowser* page) : QAccessibleWidget(page, QAccessible::Document) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.multiLine = true;
        state.selectableText = true;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The class has two bases and the result is a bare void pointer, so the cast must pick the
        // text base's address here.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        const QTextCursor cursor = Page().textCursor();
        const bool selected = selectionIndex == 0 && cursor.hasSelection();
        *startOffset = selected ? cursor.selectionStart() : 0;
        *endOffset = selected ? cursor.selectionEnd() : 0;
    }

    int selectionCount() const override { return Page().textCursor().hasSelection() ? 1 : 0; }

    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }

    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex != 0)
            return;
        // textCursor() returns a copy, so the change shows only once it is set back. The caret
        // stays where it was.
        QTextCursor cursor = Page().textCursor();
        cursor.clearSelection();
        Page().setTextCursor(cursor);
    }

    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex != 0)
            return;
        // The start becomes the anchor and the end the caret, so 9 and 4 select backwards with the
        // caret at 4, while selection() reports 4 to 9.
        QTextCursor cursor = At(startOffset);
        cursor.setPosition(Clamped(endOffset), QTextCursor::KeepAnchor);
        Page().setTextCursor(cursor);
    }

    int cursorPosition() const override { return Page().textCursor().position(); }

    void setCursorPosition(int position) override { Page().setTextCursor(At(position)); }

    QString text(QAccessible::Text t) const override { return QAccessibleWidget::text(t); }

    QString text(int startOffset, int endOffset) const override
    {
        if (startOffset > endOffset)
            return {};
        return Page().document()->toPlainText().mid(startOffset, endOffset - startOffset);
    }

    // The document counts its closing paragraph separator too: a page reading "abc" counts 4 and
    // gives 3, an empty one gives 0.
    int characterCount() const override { return Page().document()->characterCount() - 1; }

    QRect characterRect(int offset) const override
    {
        // A caret's rectangle has no character width, so the next caret's left edge supplies it:
        // carets at 40 and 48 give a right edge of 47. Where the next caret is on another line or
        // not further right, the caret's own rectangle stands.
        QRect rect = Page().cursorRect(At(offset));
        const QRect next = Page().cursorRect(At(offset + 1));
        if (next.top() == rect.top() && next.left() > rect.left())
            rect.setRight(next.left() - 1);
        return rect.translated(Page().viewport()->mapToGlobal(QPoint(0, 0)));
    }

    int offsetAtPoint(const QPoint& point) const override
    {
        const QPoint inside = Page().viewport()->mapFromGlobal(point);
        if (!Page().viewport()->rect().contains(inside))
            return -1;
        return Page().cursorForPosition(inside).position();
    }

    void scrollToSubstring(int startIndex, int endIndex) override
    {
        const QRect wanted = Page().cursorRect(At(startIndex)).united(Page().cursorRect(At(endIndex)));
        // The rectangle is relative to the viewport, so adding its top brings the range to the
        // upper edge: at scroll value 100, a top of -30 scrolls to 70.
        if (!Page().viewport()->rect().contains(wanted))
            Page().verticalScrollBar()->setValue(Page().verticalScrollBar()->value() + wanted.top());
    }

    // One run of text without attributes of note.
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = offset < 0 || offset > characterCount() ? -1 : 0;
        *endOffset = *startOffset < 0 ? -1 : characterCount();
        return {};
    }

private:
    HelpBrowser& Page() const { return *static_cast<HelpBrowser*>(widget()); }

    // The upper bound is itself valid, being the caret position after the last character.
    int Clamped(int offset) const { return std::clamp(offset, 0, characterCount()); }

    QTextCursor At(int offset) const
    {
        QTextCursor cursor(Page().document());
        cursor.setPosition(Clamped(offset));
        return cursor;
    }
};

QAccessibleInterface* HelpPageFactory(const QString& className, QObject* object)
{
    // Qt tries class names from the object's own up through its bases; null leaves the others to
    // their usual interfaces.
    if (className == QLatin1String(HelpBrowser::staticMetaObject.className()))
        return new HelpPageAccessible(static_cast<HelpBrowser*>(object));
    return nullptr;
}

} // namespace

void PresentHelpPagesAsDocuments()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(HelpPageFactory);
}
