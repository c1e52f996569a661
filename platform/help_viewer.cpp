#include "platform/help_viewer.h"

#include <chm_lib.h>

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringDecoder>
#include <QStringList>
#include <QStyle>
#include <QTextDocument>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>
#include <QtEndian>

#include <algorithm>
#include <array>

namespace {

const QString kScheme = QStringLiteral("chm");
const QString kDefaultTitle = QStringLiteral("Kivrano Help");

// A damaged directory can claim any length; help pages are far smaller.
constexpr LONGUINT64 kMaxObjectSize = 64 * 1024 * 1024;

// The /#SYSTEM entries read here.
constexpr quint16 kSystemDefaultTopic = 2;
constexpr quint16 kSystemTitle = 3;

// Windows-1252 at 0x80..0x9F, where Latin-1 has control codes; its five
// unassigned bytes keep their Latin-1 meaning.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Help files of that era hold UTF-8 or the Western Windows code page; bytes
// that are not valid UTF-8 are read as the latter.
QString DecodeText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    text.resize(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<uchar>(bytes[i]);
        text[i] = byte >= 0x80 && byte < 0xA0 ? QChar(kWindows1252High[byte - 0x80]) : QChar(byte);
    }
    return text;
}

// A page that names its character set, or starts with a byte order mark, is
// read in it when Qt knows it.
QString DecodePage(const QByteArray& bytes)
{
    const bool declared = bytes.left(1024).toLower().contains("charset") || bytes.startsWith("\xEF\xBB\xBF")
                          || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    if (declared) {
        QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
        if (decoder.isValid())
            return decoder(bytes);
    }
    return DecodeText(bytes);
}

bool Resolve(chmFile* handle, const QString& objectPath, chmUnitInfo& unit)
{
    const QByteArray name = objectPath.toUtf8();
    if (!objectPath.startsWith(u'/') || name.size() >= CHM_MAX_PATHLEN || name.contains('\0'))
        return false;
    return chm_resolve_object(handle, name.constData(), &unit) == CHM_RESOLVE_SUCCESS;
}

bool IsPageName(const QString& path)
{
    return path.endsWith(QLatin1String(".html"), Qt::CaseInsensitive)
           || path.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive);
}

int CollectRootPage(chmFile*, chmUnitInfo* unit, void* context)
{
    const QString path = QString::fromUtf8(unit->path);
    if (path.lastIndexOf(u'/') == 0 && IsPageName(path))
        static_cast<QStringList*>(context)->append(path);
    return CHM_ENUMERATOR_CONTINUE;
}

} // namespace

void ChmFile::Closer::operator()(chmFile* handle) const
{
    chm_close(handle);
}

ChmFile::ChmFile(chmFile* handle, const QString& path) : m_handle(handle)
{
    const QFileInfo info(path);
    m_canonicalPath = info.canonicalFilePath();
    m_size = info.size();
    m_modified = info.lastModified().toMSecsSinceEpoch();
}

ChmFile::~ChmFile() = default;

std::unique_ptr<ChmFile> ChmFile::Open(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return nullptr;
    chmFile* handle = chm_open(QFile::encodeName(path).constData());
    if (!handle)
        return nullptr;
    std::unique_ptr<ChmFile> file(new ChmFile(handle, path));
    file->ReadSystemFile();
    return file;
}

bool ChmFile::IsSameFileAs(const ChmFile& other) const
{
    return !m_canonicalPath.isEmpty() && m_canonicalPath == other.m_canonicalPath && m_size == other.m_size
           && m_modified == other.m_modified;
}

bool ChmFile::Contains(const QString& objectPath) const
{
    chmUnitInfo unit{};
    return !objectPath.endsWith(u'/') && Resolve(m_handle.get(), objectPath, unit);
}

std::optional<QByteArray> ChmFile::Read(const QString& objectPath) const
{
    chmUnitInfo unit{};
    if (objectPath.endsWith(u'/') || !Resolve(m_handle.get(), objectPath, unit) || unit.length > kMaxObjectSize)
        return std::nullopt;
    QByteArray bytes(static_cast<qsizetype>(unit.length), Qt::Uninitialized);
    if (unit.length == 0)
        return bytes;
    const LONGINT64 read = chm_retrieve_object(m_handle.get(), &unit, reinterpret_cast<unsigned char*>(bytes.data()),
                                               0, static_cast<LONGINT64>(unit.length));
    if (read != static_cast<LONGINT64>(unit.length))
        return std::nullopt;
    return bytes;
}

// The default topic is the page /#SYSTEM names with entry code 2. A file
// that names one it does not hold has no default topic at all: showing some
// other page would hide the broken file. A file that names none starts at
// /index.html, else /index.htm, else the first page of its root folder in
// name order: the usual start pages of a help project.
void ChmFile::ReadSystemFile()
{
    QString named;
    if (const std::optional<QByteArray> system = Read(QStringLiteral("/#SYSTEM"))) {
        // A version word, then entries: code word, length word, that many
        // bytes; little-endian throughout.
        const auto* data = reinterpret_cast<const uchar*>(system->constData());
        const qsizetype size = system->size();
        qsizetype at = 4;
        while (at + 4 <= size) {
            const quint16 code = qFromLittleEndian<quint16>(data + at);
            const quint16 length = qFromLittleEndian<quint16>(data + at + 2);
            at += 4;
            if (length > size - at)
                break;
            QByteArray value(system->constData() + at, length);
            if (const qsizetype end = value.indexOf('\0'); end >= 0)
                value.truncate(end);
            if (code == kSystemDefaultTopic)
                named = DecodeText(value).trimmed();
            else if (code == kSystemTitle)
                m_title = DecodeText(value).trimmed();
            at += length;
        }
    }

    if (!named.isEmpty()) {
        QString path = named.section(u'#', 0, 0).replace(u'\\', u'/');
        path = QDir::cleanPath(path.startsWith(u'/') ? path : u'/' + path);
        if (Contains(path))
            m_defaultTopic = path;
        return;
    }
    for (const QString& path : {QStringLiteral("/index.html"), QStringLiteral("/index.htm")}) {
        if (Contains(path)) {
            m_defaultTopic = path;
            return;
        }
    }
    m_defaultTopic = FirstRootPage();
}

QString ChmFile::FirstRootPage() const
{
    QStringList pages;
    chm_enumerate(m_handle.get(), CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES, CollectRootPage, &pages);
    if (pages.isEmpty())
        return {};
    return *std::min_element(pages.cbegin(), pages.cend(), [](const QString& left, const QString& right) {
        return left.compare(right, Qt::CaseInsensitive) < 0;
    });
}

HelpBrowser::HelpBrowser(QWidget* parent) : QTextBrowser(parent)
{
    setObjectName(QStringLiteral("helpBrowser"));
    // Links are followed here, and only to pages of the file.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &HelpBrowser::FollowLink);
}

void HelpBrowser::ShowFile(std::unique_ptr<ChmFile> file)
{
    const QString topic = file->DefaultTopic();
    if (m_file && m_file->IsSameFileAs(*file)) {
        m_file = std::move(file);
        ShowPage(topic);
        return;
    }
    // Each file gets a host of its own, so no page, picture or style sheet
    // cached for the last one is taken for this one's, and its start page
    // loads even when the last file's had the same name.
    m_file = std::move(file);
    ++m_generation;
    ShowPage(topic);
    // The last file's pages are gone from history; only this one stays.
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
        return DecodePage(*bytes);
    case QTextDocument::StyleSheetResource:
        return DecodeText(*bytes);
    default:
        return *bytes;
    }
}

HelpViewer::HelpViewer() : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("helpViewer"));
    setWindowTitle(kDefaultTitle);

    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("helpToolBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_back = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), tr("Back"));
    m_back->setObjectName(QStringLiteral("helpBack"));
    m_back->setShortcuts(QKeySequence::Back);
    m_back->setEnabled(false);
    m_forward = bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), tr("Forward"));
    m_forward->setObjectName(QStringLiteral("helpForward"));
    m_forward->setShortcuts(QKeySequence::Forward);
    m_forward->setEnabled(false);

    m_browser = new HelpBrowser(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_browser);

    connect(m_back, &QAction::triggered, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QAction::triggered, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QAction::setEnabled);

    resize(640, 480);
}

void HelpViewer::ShowHelp(std::unique_ptr<ChmFile> file)
{
    setWindowTitle(file->Title().isEmpty() ? kDefaultTitle : file->Title());
    m_browser->ShowFile(std::move(file));
    m_browser->setFocus(Qt::OtherFocusReason);

    // Settled before it shows, so it never starts out blocked.
    create();
    StayUsableBesideModal();
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

bool HelpViewer::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // A modal dialog is being shown while help is up: step out of its way
    // at once, so that no click meant for help is lost.
    if (event->type() == QEvent::WindowBlocked)
        StayUsableBesideModal();
    return handled;
}

// While an application-modal dialog runs, Qt passes input only to it and to
// its transient children. Naming the dialog this window's transient parent
// keeps help usable beside it, as an unowned help window is. For a plain
// window the X11 backend sets no WM_TRANSIENT_FOR, so the window manager
// still treats it as a window of its own.
void HelpViewer::StayUsableBesideModal()
{
    QWindow* own = windowHandle();
    QWindow* modal = QGuiApplication::modalWindow();
    if (!own || !modal || modal == own || own->transientParent() == modal)
        return;
    // A box this window opened itself must keep blocking it.
    if (own->isAncestorOf(modal, QWindow::IncludeTransients))
        return;
    own->setTransientParent(modal);
}
