#include "platform/qt/help/help_browser.h"

#include "platform/qt/help/help_page_accessible.h"
#include "platform/qt/help/help_text.h"

#include <QDir>
#include <QTextDocument>

namespace {

const QString kScheme = QStringLiteral("chm");

} // namespace

HelpBrowser::HelpBrowser(QWidget* parent) : QTextBrowser(parent)
{
    setObjectName(QStringLiteral("helpBrowser"));
    // Links are followed here, and only to pages of the file.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &HelpBrowser::FollowLink);
    // A screen reader names the page by its title, as the window shows it.
    PresentHelpPagesAsDocuments();
    connect(this, &QTextBrowser::sourceChanged, this, [this] { setAccessibleName(documentTitle()); });
}

void HelpBrowser::ShowFile(std::unique_ptr<ChmFile> file)
{
    const bool sameFile = m_file && m_file->IsSameFileAs(*file);
    m_file = std::move(file);
    // Each file gets a host of its own, so no page, picture or style sheet
    // cached for the last one is taken for this one's, and its start page
    // loads even when the last file's had the same name.
    if (!sameFile)
        ++m_generation;
    ShowPage(m_file->DefaultTopic());
    // The last file's pages are gone from history; only this one stays.
    if (!sameFile)
        clearHistory();
}

QUrl HelpBrowser::PageUrl(const QString& objectPath) const
{
    QUrl url;
    url.setScheme(kScheme);
    url.setHost(QStringLiteral("file%1").arg(m_generation));
    url.setPath(objectPath);
    return url;
}

void HelpBrowser::ShowPage(const QString& objectPath)
{
    setSource(PageUrl(objectPath), QTextDocument::HtmlResource);
}

QString HelpBrowser::ObjectPathOf(const QUrl& url) const
{
    if (url.scheme() != kScheme || url.host() != PageUrl(QString()).host())
        return {};
    const QString path = QDir::cleanPath(url.path());
    return path.startsWith(u'/') ? path : QString();
}

void HelpBrowser::FollowLink(const QUrl& link)
{
    const QUrl target = link.isRelative() ? source().resolved(link) : link;
    const QString path = ObjectPathOf(target);
    // Anything but a page of this file, a web address say, does nothing.
    if (path.isEmpty() || !m_file || !m_file->Contains(path))
        return;
    setSource(target, QTextDocument::HtmlResource);
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name)
{
    const QUrl url = name.isRelative() ? document()->baseUrl().resolved(name) : name;
    // Inline data carries itself and touches no file.
    if (url.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0)
        return {};
    const QString path = ObjectPathOf(url);
    const std::optional<QByteArray> bytes = m_file && !path.isEmpty() ? m_file->Read(path) : std::nullopt;
    // Empty, not null: on a null answer the document would try the name as
    // a local file.
    if (!bytes)
        return QVariant(QByteArray());
    switch (type) {
    case QTextDocument::UnknownResource:
    case QTextDocument::HtmlResource:
        return DecodeHelpPage(*bytes);
    case QTextDocument::StyleSheetResource:
        return DecodeHelpText(*bytes);
    default:
        return *bytes;
    }
}
