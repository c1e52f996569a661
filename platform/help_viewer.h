#pragma once

// The help window and the compiled help file it reads, for the layer's own
// sources only.

#include <QByteArray>
#include <QString>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>

#include <memory>
#include <optional>

struct chmFile;
class QAction;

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

// Shows the pages of one help file; every link, picture and style sheet
// comes out of that file and nothing is fetched from anywhere else.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT

public:
    explicit HelpBrowser(QWidget* parent);

    // Goes to the file's default topic. The same file, unchanged, keeps its
    // history; another one starts over.
    void ShowFile(std::unique_ptr<ChmFile> file);

    QVariant loadResource(int type, const QUrl& name) override;

private:
    QUrl PageUrl(const QString& objectPath) const;
    void ShowPage(const QString& objectPath);
    void FollowLink(const QUrl& link);
    // The absolute, fragment-free object path a link or resource names, or
    // empty when it points outside the help file.
    QString ObjectPathOf(const QUrl& url) const;

    std::unique_ptr<ChmFile> m_file;
    int m_generation = 0;
};

// The help window: a Back/Forward bar over the pages. It has no owner and
// stays usable while a modal dialog runs.
class HelpViewer : public QWidget {
    Q_OBJECT

public:
    HelpViewer();

    // Shows the file's default topic and brings the window to the front.
    void ShowHelp(std::unique_ptr<ChmFile> file);

protected:
    bool event(QEvent* event) override;

private:
    void StayUsableBesideModal();

    HelpBrowser* m_browser;
    QAction* m_back;
    QAction* m_forward;
};
