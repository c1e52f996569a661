/*
 * Turns a plain F1 press in a dialog into a help command for the main window. The filter sits on
 * the application object, so it sees the key before the focused widget does; whatever fails one of
 * its tests goes on as usual.
 */
#include "platform/qt/help_key_filter.h"

#include "platform/cmd_target.h"
#include "platform/qt/dialog_window.h"
#include "platform/win_app.h"
#include "platform/wnd.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

namespace {

class HelpKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        // Other modifier bits, such as the keypad's, are masked off and do not stop F1.
        const auto modifiers = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (key->key() != Qt::Key_F1 || modifiers != Qt::NoModifier || key->isAutoRepeat())
            return QObject::eventFilter(watched, event);
        if (!qobject_cast<DialogWindow*>(QApplication::activeWindow()))
            return QObject::eventFilter(watched, event);
        // Each press arrives once per widget up the chain; act on the first.
        if (watched != QApplication::focusWidget() && watched != QApplication::activeWindow())
            return QObject::eventFilter(watched, event);
        if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd)
            app->m_pMainWnd->OnCommand(ID_HELP, CN_COMMAND);
        // Swallowed even with no main window, so the press climbs no further.
        return true;
    }
};

} // namespace

void InstallHelpKeyFilter()
{
    // The application owns the filter; the pointer clears itself when that is destroyed.
    static QPointer<HelpKeyFilter> filter;
    if (filter)
        return;
    filter = new HelpKeyFilter(qApp);
    qApp->installEventFilter(filter);
}
