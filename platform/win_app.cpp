#include "platform/win_app.h"

#include "platform/qt/qt_bridge.h"

#include <QApplication>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <span>

namespace {

CWinApp* g_app = nullptr;

template <typename Entry>
const Entry* FindById(std::span<const Entry> table, UINT id)
{
    for (const Entry& entry : table)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

// A Wayland session may name Qt's Wayland platform for every program, and
// without Debian's qt6-wayland Qt would then give up at once. X11, which a
// Wayland session offers through XWayland, still shows the window.
void FallBackToX11()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.startsWith("wayland") && !platform.contains(';'))
        qputenv("QT_QPA_PLATFORM", platform + ";xcb");
}

QtMessageHandler g_qtMessages = nullptr;

// Qt ends a program whose display it cannot reach with an abort and advice
// to reinstall; a desktop program says what is wrong and fails plainly.
void EndWithoutDisplay(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        g_qtMessages(type, context, message);
        return;
    }
    std::fputs("kivrano: no window can be opened: no display answers (see DISPLAY, WAYLAND_DISPLAY "
               "and QT_QPA_PLATFORM)\n",
               stderr);
    std::_Exit(1);
}

// A GTK platform theme (QT_QPA_PLATFORMTHEME=gtk3) starts GTK inside the
// program, and GTK its own accessibility bridge, which registers a second,
// empty application beside the one Qt's bridge serves: screen readers would
// meet the program twice. The program shows no GTK window, so the bridge
// stays out; it reads this as GTK starts, when the theme loads.
void KeepGtkAccessibilityOut()
{
    qputenv("NO_AT_BRIDGE", "1");
}

} // namespace

CWinApp::CWinApp(const ResourceTable& resources) : m_resources(resources)
{
    g_app = this;
}

CWinApp::~CWinApp()
{
    if (g_app == this)
        g_app = nullptr;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

HICON CWinApp::LoadIcon(UINT id) const
{
    // Icons are built once per run; QApplication must exist by then.
    static std::map<UINT, std::unique_ptr<IconHandle>> loaded;
    if (auto found = loaded.find(id); found != loaded.end())
        return found->second.get();
    const IconResource* resource = FindIconResource(id);
    if (!resource)
        return nullptr;
    auto handle = std::make_unique<IconHandle>();
    for (const char* const* image : resource->images)
        handle->icon.addPixmap(QPixmap(image));
    return loaded.emplace(id, std::move(handle)).first->second.get();
}

CWinApp* AfxGetApp()
{
    return g_app;
}

int AfxWinMain(int argc, char** argv)
{
    FallBackToX11();
    KeepGtkAccessibilityOut();
    g_qtMessages = qInstallMessageHandler(EndWithoutDisplay);
    QApplication application(argc, argv);
    qInstallMessageHandler(g_qtMessages);
    if (CWinApp* app = AfxGetApp())
        app->InitInstance();
    return 0;
}

BOOL Enable3dControlsStatic()
{
    return TRUE;
}

const DialogTemplate* FindDialogTemplate(UINT id)
{
    if (!g_app)
        return nullptr;
    for (const DialogTemplate* dialog : g_app->Resources().dialogs)
        if (dialog->id == id)
            return dialog;
    return nullptr;
}

const char* FindStringResource(UINT id)
{
    const StringResource* found = g_app ? FindById(g_app->Resources().strings, id) : nullptr;
    return found ? found->text : nullptr;
}

// Here, beside the table it reads, so that a program using CString alone
// does not link the application object.
BOOL CString::LoadString(UINT id)
{
    const char* text = FindStringResource(id);
    m_text = text ? text : "";
    return text != nullptr;
}

const IconResource* FindIconResource(UINT id)
{
    return g_app ? FindById(g_app->Resources().icons, id) : nullptr;
}
