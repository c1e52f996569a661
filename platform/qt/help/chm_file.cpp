#include "platform/qt/help/chm_file.h"

#include "platform/qt/help/help_text.h"

#include <chm_lib.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QtEndian>

#include <algorithm>

namespace {

// A damaged directory can claim any length; help pages are far smaller.
constexpr LONGUINT64 kMaxObjectSize = 64 * 1024 * 1024;

// The /#SYSTEM entries read here.
constexpr quint16 kSystemDefaultTopic = 2;
constexpr quint16 kSystemTitle = 3;

// Only stored files resolve; folders do not count.
bool Resolve(chmFile* handle, const QString& objectPath, chmUnitInfo& unit)
{
    const QByteArray name = objectPath.toUtf8();
    if (!objectPath.startsWith(u'/') || objectPath.endsWith(u'/') || name.size() >= CHM_MAX_PATHLEN
        || name.contains('\0'))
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
    return Resolve(m_handle.get(), objectPath, unit);
}

std::optional<QByteArray> ChmFile::Read(const QString& objectPath) const
{
    chmUnitInfo unit{};
    if (!Resolve(m_handle.get(), objectPath, unit) || unit.length > kMaxObjectSize)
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
                named = DecodeHelpText(value).trimmed();
            else if (code == kSystemTitle)
                m_title = DecodeHelpText(value).trimmed();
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
