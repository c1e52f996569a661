#pragma once

#include "platform/qt/layer_internals.h"

// The notes box's undo and redo.

#include "platform/qt/edit/line_breaks.h"

#include <QList>
#include <QString>

#include <vector>

// A change of the note as shown: removed at offset replaced by inserted,
// each with the kinds of the line breaks it holds.
struct NoteChange {
    int offset = 0;
    QString removed;
    std::vector<LineBreak> removedBreaks;
    QString inserted;
    std::vector<LineBreak> insertedBreaks;
};

// What made a change, which decides whether it joins the step before it.
enum class EditKind { Typing, DeleteBackward, DeleteForward, Other };

// Steps of the note's own text, kept apart from how the box lays it out in
// its document: cutting lines into pieces is never a step. A step is what
// one Ctrl+Z takes back: a run of typing, of Backspace or of Delete, or
// everything one action of the user changed.
class NoteEditHistory {
public:
    void Clear();
    void Record(const NoteChange& change, EditKind kind);
    // The step being recorded takes no more changes, as after a save or
    // another kind of action.
    void Seal();
    // Seals the step unless it is a run that the next key may go on with.
    void SealAction();

    bool CanUndo() const { return m_done > 0; }
    bool CanRedo() const { return m_done < m_steps.size(); }
    // The changes of the step to take back, in the order they were made.
    QList<NoteChange> Undo();
    QList<NoteChange> Redo();

    bool IsModified() const { return m_done != m_clean; }
    void MarkUnmodified();

private:
    struct Step {
        QList<NoteChange> changes;
        EditKind kind;
        bool open;
    };
    bool Extends(const Step& step, const NoteChange& change, EditKind kind) const;

    QList<Step> m_steps;
    qsizetype m_done = 0;
    // Where the note was last unmodified; -1 once that state is gone.
    qsizetype m_clean = 0;
};
