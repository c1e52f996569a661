#pragma once
#include "platform/qt/layer_internals.h"

// A compiled help file read with chmlib.

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

struct chmFile;

// One compiled help (.chm) file, open for reading. Object paths are absolute
// inside the file ("/index.html"); chmlib matches them without regard to case.
class ChmFile {
public:
    // Null unless the file opens as a compiled help file.
    static std::unique_ptr<ChmFile> Open(const QString& path);
    ~ChmFile();
    ChmFile(const ChmFile&) = delete;
    ChmFile& operator=(const ChmFile&) = delete;

    // True for a stored file; folders do not count.
    bool Contains(const QString& objectPath) const;
    std::optional<QByteArray> Read(const QString& objectPath) const;

    // The start page's path, or empty when the file has none it holds.
    const QString& DefaultTopic() const { return m_defaultTopic; }
    // The title the help project gave, or empty.
    const QString& Title() const { return m_title; }
    // The same file on disk, unchanged since the other one was opened.
    bool IsSameFileAs(const ChmFile& other) const;

private:
    struct Closer {
        void operator()(chmFile* handle) const;
    };

    ChmFile(chmFile* handle, const QString& path);
    void ReadSystemFile();
    QString FirstRootPage() const;

    std::unique_ptr<chmFile, Closer> m_handle;
    QString m_defaultTopic;
    QString m_title;
    // Where the file is and which version of it this is.
    QString m_canonicalPath;
    qint64 m_size = 0;
    qint64 m_modified = 0;
};
