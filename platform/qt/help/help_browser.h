#pragma once
#include "platform/qt/layer_internals.h"

// The pages of the help window.

#include "platform/qt/help/chm_file.h"

#include <QTextBrowser>
#include <QUrl>

#include <memory>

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
