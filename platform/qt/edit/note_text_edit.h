#pragma once
#include "platform/qt/layer_internals.h"

// The widget of a multi-line edit box.

#include "platform/qt/edit/line_breaks.h"
#include "platform/qt/edit/note_edit_history.h"
#include "platform/qt/edit/note_text_events.h"
#include "platform/qt/edit/piece_breaks.h"
#include "platform/qt/edit/piece_rows.h"

#include <QPlainTextEdit>

#include <optional>
#include <utility>
#include <vector>

// Qt lays out a block of its document whole, so a pasted megabyte on one
// line would freeze the box on every keystroke, and for minutes when the
// line has no break opportunity. This box keeps each long line as pieces,
// blocks of a few thousand characters each, so Qt lays out only the pieces
// in view and the one being edited. Nothing else sees the pieces: the box
// keeps the note itself beside its document and takes its undo steps from
// it, moves each cut to where the line's row ends anyway, walks words
// across the cuts, and tells assistive tools of the note, not the document.
class NoteTextEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit NoteTextEdit(QWidget* parent);

    // The note as stored: every line break as it came.
    void SetNoteText(const QString& note);
    QString NoteText() const;
    // Replaces the whole note as an edit of the user's, keeping its breaks.
    void ReplaceNoteText(const QString& note);
    // Whether the user changed the note since it was set or marked unedited.
    bool IsEdited() const { return m_history.IsModified(); }
    void MarkUnedited() { m_history.MarkUnmodified(); }

    // The note as shown and read out: each line break one '\n'. Its offsets
    // are shown offsets; document positions also count the piece breaks.
    const QString& ShownText() const { return m_shown.text; }
    int ShownOffset(int position) const { return m_pieces.ShownOffset(position); }
    // Replaces shown text from from to to as the user would, in one undo
    // step; its line breaks take the note's kind.
    void ReplaceShown(int from, int to, const QString& text);
    void SelectShown(int anchor, int position);
    // The row as the box shows it, the line between two breaks, and that
    // line's direction, around a shown offset.
    std::pair<int, int> RowAt(int offset);
    std::pair<int, int> LineAt(int offset) const;
    Qt::LayoutDirection LineDirection(int offset) const;
    // Where the character at offset shows on screen; empty when out of view.
    QRect CharacterRect(int offset) const;

public Q_SLOTS:
    void UndoEdit();
    void RedoEdit();

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // One action of the user's or the program's: Qt's own text events are
    // held back meanwhile, and when the outermost one ends the box settles
    // its pieces and tells of the cursor.
    class Action {
    public:
        explicit Action(NoteTextEdit& box);
        ~Action();
        Action(const Action&) = delete;
        Action& operator=(const Action&) = delete;

    private:
        NoteTextEdit& m_box;
        bool m_outermost;
        std::optional<HeldTextEvents> m_held;
    };

    void MirrorChange(int from, int removed, int added);
    std::vector<LineBreak> InsertedBreaks(qsizetype count, qsizetype breaksBefore,
                                          const std::vector<LineBreak>& removed);
    void Apply(int offset, int count, const QString& text, const std::vector<LineBreak>& breaks);
    void Replay(const QList<NoteChange>& changes, bool undo);

    void Settle();
    void TidyTouchedLines();
    void SplitIfGrown(const QTextBlock& block);
    void JoinIfEmpty(const QTextBlock& block);
    std::pair<QTextBlock, QTextBlock> BlocksInView() const;
    bool CanSettleRows() const;
    void SettleRowsInView();
    void SettleRowsAt(int offset);
    bool KeepCursorOffPieceEnds();
    void TellOfCursor();

    void StepOverPieceBreak(const QKeyEvent* event);
    void MoveByWord(QTextCursor::MoveOperation operation, QTextCursor::MoveMode mode);
    void DeleteWord(QTextCursor::MoveOperation operation);
    int WordMoved(int offset, QTextCursor::MoveOperation operation) const;
    int EndOfRow(const QTextCursor& atRowEnd) const;

    ShownLines m_shown;
    PieceBreaks m_pieces;
    PieceRows m_rows{*this, m_pieces};
    NoteEditHistory m_history;
    EditKind m_editKind = EditKind::Other;
    // Where changes of the note were made in this action, for the settling.
    QList<QTextCursor> m_touched;
    // Kinds for the line breaks that the next change brings, when it is not
    // the user's: a note being set, an undo.
    std::vector<LineBreak> m_pendingBreaks;
    bool m_building = false;
    bool m_replaying = false;
    int m_actionDepth = 0;
    int m_toldAnchor = 0;
    int m_toldPosition = 0;
};
