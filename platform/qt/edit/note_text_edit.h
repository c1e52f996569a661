#pragma once
#include "platform/qt/layer_internals.h"

// The widget of a multi-line edit box.

#include <QPlainTextEdit>

class QTextCursor;

// Qt lays out a block of its document whole, so a pasted megabyte on one
// line would freeze the box on every keystroke, and for minutes when the
// line has no break opportunity. This box keeps each long line as pieces,
// blocks of a few thousand characters each, so Qt lays out only the pieces
// in view and the one being edited. A piece wraps like the rest of its
// line; only where a piece ends, its last row may end early. Reading,
// copying, moving and deleting treat the pieces as one line.
class NoteTextEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit NoteTextEdit(QWidget* parent);

    // Lines separated by '\n'.
    void SetNoteText(const QString& text);
    QString NoteText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    QString TextBetween(int from, int to) const;
    // raw holds the document's text from position from on, each block's end a
    // paragraph separator: an end within a line goes, any other becomes '\n'.
    QString JoinedLines(QStringView raw, int from) const;
    // Moves the cursor across a break between pieces that the key would
    // otherwise take as a step or a character of its own.
    void StepOverPieceBreak(const QKeyEvent* event);
    void CutIfGrown(int blockNumber);
};
