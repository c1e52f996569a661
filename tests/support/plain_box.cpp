/*
 * Copies a notes box's look into a plain Qt box, and finds the place where the notes box first cut
 * its line, so that a test can compare both there.
 */
#include "plain_box.h"

#include "platform/qt/edit/note_text_edit.h"

#include <QTest>
#include <QTextBlock>

std::unique_ptr<QPlainTextEdit> PlainBoxLike(const NoteTextEdit* notesBox)
{
    auto box = std::make_unique<QPlainTextEdit>();
    box->setFont(notesBox->font());
    box->setFrameShape(notesBox->frameShape());
    box->setVerticalScrollBarPolicy(notesBox->verticalScrollBarPolicy());
    box->setHorizontalScrollBarPolicy(notesBox->horizontalScrollBarPolicy());
    box->setLineWrapMode(notesBox->lineWrapMode());
    box->setWordWrapMode(notesBox->wordWrapMode());
    box->setTabChangesFocus(notesBox->tabChangesFocus());
    box->resize(notesBox->size());
    box->show();
    if (!QTest::qWaitForWindowExposed(box.get()))
        qWarning("the plain box was not shown");
    return box;
}

int SettledCut(NoteTextEdit* notes)
{
    // The first cut is where the second block begins.
    QTextCursor cursor(notes->document()->firstBlock().next());
    notes->setTextCursor(cursor);
    notes->ensureCursorVisible();
    QCoreApplication::processEvents();
    // The block is looked up anew, since handling the events may have moved the cut.
    return notes->ShownOffset(notes->document()->firstBlock().next().position());
}
