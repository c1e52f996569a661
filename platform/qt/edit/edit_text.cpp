#include "platform/qt/edit/edit_text.h"

#include "platform/qt/edit/note_text_edit.h"
#include "platform/qt/qt_bridge.h"

#include <QLineEdit>

#include <string>
#include <unordered_map>

namespace {

// The bytes each box was last given. Kept here rather than as a dynamic
// property, whose lookup by name walks the box's whole property table at
// every exchange; an entry goes with its box.
std::unordered_map<const QWidget*, std::string>& GivenTexts()
{
    static std::unordered_map<const QWidget*, std::string> given;
    return given;
}

bool ShowsUnedited(const QWidget* edit, const std::string& given)
{
    // A screen reader writes a line box's text without a keystroke, which
    // the box does not count as an edit; what it shows tells.
    if (const auto* line = qobject_cast<const QLineEdit*>(edit))
        return !line->isModified() && line->text() == ToQString(CString(given));
    if (const auto* multiLine = qobject_cast<const NoteTextEdit*>(edit))
        return !multiLine->IsEdited();
    return false;
}

} // namespace

CString GetEditText(const QWidget* edit)
{
    const auto given = GivenTexts().find(edit);
    if (given != GivenTexts().end() && ShowsUnedited(edit, given->second))
        return CString(given->second);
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
        line->setModified(false);
    } else if (auto* multiLine = qobject_cast<NoteTextEdit*>(edit)) {
        if (multiLine->NoteText() != shown)
            multiLine->SetNoteText(shown);
        multiLine->MarkUnedited();
    } else {
        return;
    }
    const auto [given, added] = GivenTexts().try_emplace(edit);
    if (added)
        QObject::connect(edit, &QObject::destroyed, edit, [edit] { GivenTexts().erase(edit); });
    given->second = text.str();
}
