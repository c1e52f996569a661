#include "platform/html_help.h"

#include "platform/qt/help/chm_file.h"
#include "platform/qt/help/help_viewer.h"
#include "platform/qt/qt_bridge.h"
#include "platform/win_app.h"
#include "platform/wnd.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace {

// A bare name is looked for next to the program, then where it is installed;
// a name with a folder in it is taken as it is.
QString LocateHelpFile(const char* name)
{
    const QString given = QString::fromUtf8(name);
    if (given.isEmpty() || given.contains(u'/'))
        return given;
    for (const QString& folder : {QCoreApplication::applicationDirPath(), QString::fromUtf8(KIVRANO_HELP_DIR)}) {
        const QString candidate = QDir(folder).filePath(given);
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return {};
}

// Made by the first help shown and kept for the rest of the run: closing
// the window only hides it.
HelpViewer* Viewer()
{
    static QPointer<HelpViewer> viewer;
    if (!viewer)
        viewer = new HelpViewer;
    return viewer;
}

} // namespace

HWND HtmlHelp(HWND, const char* pszFile, UINT uCommand, DWORD_PTR)
{
    // The caller does not own the window, so help stays up beside any dialog.
    // The program names no topic; the file's default topic is shown.
    if (uCommand != HH_DISPLAY_TOPIC || !pszFile || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    const QString path = LocateHelpFile(pszFile);
    if (path.isEmpty())
        return nullptr;
    // Nothing is shown until the file has proved to hold a page to show;
    // a failure is not remembered, so a file put in place later works.
    std::unique_ptr<ChmFile> file = ChmFile::Open(path);
    if (!file || file->DefaultTopic().isEmpty() || !file->Read(file->DefaultTopic()))
        return nullptr;
    // Help opens beside the program's window, where the user pressed F1.
    CWinApp* app = AfxGetApp();
    const QWidget* mainWindow = app && app->m_pMainWnd ? app->m_pMainWnd->GetWidget() : nullptr;
    HelpViewer* viewer = Viewer();
    viewer->ShowHelp(std::move(file), mainWindow);
    return ToHwnd(viewer);
}
