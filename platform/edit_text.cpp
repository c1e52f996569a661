/*
 * Keeps the exact bytes given to an edit box in a dynamic property beside the text Qt shows, and
 * hands those bytes back while Qt's modified flag is clear. SetEditText shows the text, clears the
 * flag and stores the bytes; GetEditText checks the flag first and otherwise converts the shown
 * text.
 */
#include "platform/edit_text.h"

#include "platform/note_text_edit.h"
#include "platform/qt_bridge.h"

#include <QLineEdit>
#include <QTextDocument>

namespace {

constexpr const char* kGivenText = "kivranoGivenText";

bool IsUnedited(const QWidget* edit)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(edit))
        return !line->isModified();
    if (const auto* multiLine = qobject_cast<const NoteTextEdit*>(edit))
        return !multiLine->document()->isModified();
    return false;
}

} // namespace

CString GetEditText(const QWidget* edit)
{
    if (IsUnedited(edit)) {
        const QVariant given = edit->property(kGivenText);
        // Without stored bytes, as in a box SetEditText never filled, the shown text is used.
        if (given.isValid()) {
            const QByteArray bytes = given.toByteArray();
            return CString(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        }
    }
    if (const auto* line = qobject_cast<const QLineEdit*>(edit))
        return FromQString(line->text());
    if (const auto* multiLine = qobject_cast<const NoteTextEdit*>(edit))
        return FromQString(multiLine->NoteText());
    return {};
}

void SetEditText(QWidget* edit, const CString& text)
{
    const QString shown = ToQString(text);
    if (auto* line = qobject_cast<QLineEdit*>(edit)) {
        if (line->text() != shown)
            line->setText(shown);
        // Cleared even when the text already matched: after typing that ended at the same text the
        // flag could still be set, and the stored bytes would be ignored.
        line->setModified(false);
    } else if (auto* multiLine = qobject_cast<NoteTextEdit*>(edit)) {
        if (multiLine->NoteText() != shown)
            multiLine->SetNoteText(QString(shown).replace(QLatin1String("\r\n"), QLatin1String("\n")));
        multiLine->document()->setModified(false);
    } else {
        return;
    }
    edit->setProperty(kGivenText, QByteArray(text.str().data(), static_cast<qsizetype>(text.str().size())));
}
