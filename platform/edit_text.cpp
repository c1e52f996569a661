#include "platform/edit_text.h"

#include "platform/qt_bridge.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>

namespace {

constexpr const char* kGivenText = "kivranoGivenText";

bool IsUnedited(const QWidget* edit)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(edit))
        return !line->isModified();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(edit))
        return !plain->document()->isModified();
    return false;
}

QString MultiLineText(const QPlainTextEdit* plain)
{
    // toPlainText() would turn no-break spaces into spaces; the raw text
    // keeps them and marks each line break as a paragraph separator.
    QString text = plain->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

} // namespace

CString GetEditText(const QWidget* edit)
{
    if (IsUnedited(edit)) {
        const QVariant given = edit->property(kGivenText);
        if (given.isValid()) {
            const QByteArray bytes = given.toByteArray();
            return CString(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        }
    }
    if (const auto* line = qobject_cast<const QLineEdit*>(edit))
        return FromQString(line->text());
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(edit))
        return FromQString(MultiLineText(plain));
    return {};
}

void SetEditText(QWidget* edit, const CString& text)
{
    const QString shown = ToQString(text);
    if (auto* line = qobject_cast<QLineEdit*>(edit)) {
        if (line->text() != shown)
            line->setText(shown);
        line->setModified(false);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(edit)) {
        if (MultiLineText(plain) != shown)
            plain->setPlainText(QString(shown).replace(QLatin1String("\r\n"), QLatin1String("\n")));
        plain->document()->setModified(false);
    } else {
        return;
    }
    edit->setProperty(kGivenText, QByteArray(text.str().data(), static_cast<qsizetype>(text.str().size())));
}
