#pragma once

#include "platform/qt/layer_internals.h"

// What assistive tools read of a notes box, for the layer's own sources
// only.

#include <QAccessibleWidget>

class NoteTextEdit;

// The text interface of a notes box over the note itself: its text and
// every offset count the note's characters, each line break one, and none
// of the piece breaks of the box's document. Lines are the box's rows,
// words and characters Qt's own, as a plain text box reports them.
class NoteTextAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit NoteTextAccessible(NoteTextEdit* box);
    // Installed once, before the first box is asked for.
    static void Install();

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text type, const QString& text) override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                            int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    NoteTextEdit* Box() const;
    // The start and end of the unit of this kind around offset, as Qt's
    // own text boxes find them.
    std::pair<int, int> Boundaries(int offset, QAccessible::TextBoundaryType type) const;
};
