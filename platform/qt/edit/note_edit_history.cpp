/*
 * Keeps edits as a list of steps, of which the first m_done are in the text; undo and redo move
 * that count and return the changes for the caller to apply. m_clean is the count at which the
 * text was last marked unmodified. An edit that carries on the last step joins it while that step
 * is open, so a run of typing is undone at once.
 */
#include "platform/qt/edit/note_edit_history.h"

void NoteEditHistory::Clear()
{
    m_steps.clear();
    m_done = 0;
    m_clean = 0;
}

void NoteEditHistory::Record(const NoteChange& change, EditKind kind)
{
    if (m_done == m_steps.size() && m_done > 0) {
        Step& last = m_steps.back();
        if (last.open && Extends(last, change, kind)) {
            NoteChange& previous = last.changes.back();
            switch (kind) {
            case EditKind::Typing:
                previous.inserted += change.inserted;
                break;
            case EditKind::DeleteBackward:
                // Backspacing at 5 and then at 4 leaves one change at offset 4, so the newly
                // removed text goes in front.
                previous.offset = change.offset;
                previous.removed.prepend(change.removed);
                previous.removedBreaks.insert(previous.removedBreaks.begin(), change.removedBreaks.begin(),
                                              change.removedBreaks.end());
                break;
            case EditKind::DeleteForward:
                previous.removed += change.removed;
                previous.removedBreaks.insert(previous.removedBreaks.end(), change.removedBreaks.begin(),
                                              change.removedBreaks.end());
                break;
            case EditKind::Other:
                last.changes.push_back(change);
                break;
            }
            return;
        }
    }
    Seal();
    // A new edit drops the undone steps. If the unmodified state lay among them it can't be
    // reached again, and -1 matches no count.
    m_steps.resize(m_done);
    if (m_clean > m_done)
        m_clean = -1;
    m_steps.push_back({{change}, kind, true});
    ++m_done;
}

bool NoteEditHistory::Extends(const Step& step, const NoteChange& change, EditKind kind) const
{
    if (kind != step.kind)
        return false;
    const NoteChange& previous = step.changes.back();
    switch (kind) {
    // After "a" typed at 5, only an insertion at 6 carries on. One that replaces text or holds a
    // line break starts a new step.
    case EditKind::Typing:
        return change.removed.isEmpty() && change.insertedBreaks.empty()
            && change.offset == previous.offset + previous.inserted.size();
    case EditKind::DeleteBackward:
        return change.inserted.isEmpty() && previous.inserted.isEmpty()
            && change.offset + change.removed.size() == previous.offset;
    case EditKind::DeleteForward:
        return change.inserted.isEmpty() && previous.inserted.isEmpty() && change.offset == previous.offset;
    // Changes of this kind gather in one step wherever they fall, until SealAction ends it.
    case EditKind::Other:
        return true;
    }
    return false;
}

void NoteEditHistory::Seal()
{
    if (!m_steps.isEmpty())
        m_steps.back().open = false;
}

void NoteEditHistory::SealAction()
{
    if (!m_steps.isEmpty() && m_steps.back().kind == EditKind::Other)
        Seal();
}

QList<NoteChange> NoteEditHistory::Undo()
{
    Seal();
    if (!CanUndo())
        return {};
    // The changes come in the order they were made, so the caller has to take them back from last
    // to first.
    return m_steps[--m_done].changes;
}

QList<NoteChange> NoteEditHistory::Redo()
{
    Seal();
    if (!CanRedo())
        return {};
    return m_steps[m_done++].changes;
}

void NoteEditHistory::MarkUnmodified()
{
    // Were the step left open, further typing would join it and change the text while m_done still
    // equalled m_clean.
    Seal();
    m_clean = m_done;
}
