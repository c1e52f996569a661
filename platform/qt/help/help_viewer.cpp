#include "platform/qt/help/help_viewer.h"

#include "platform/qt/help/help_browser.h"
#include "platform/qt/window_placement.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QShortcut>
#include <QToolBar>
#include <QWindow>

namespace {

const QString kDefaultTitle = QStringLiteral("Kivrano Help");

} // namespace

HelpViewer::HelpViewer()
{
    setObjectName(QStringLiteral("helpViewer"));
    setWindowTitle(kDefaultTitle);
    // The bar stays where it is: there is no menu to hide it by.
    setContextMenuPolicy(Qt::NoContextMenu);

    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("helpToolBar"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    addToolBar(bar);
    m_back = AddPageButton(*bar, QStyle::SP_ArrowBack, tr("Back"), QKeySequence::Back);
    m_back->setObjectName(QStringLiteral("helpBack"));
    m_forward = AddPageButton(*bar, QStyle::SP_ArrowForward, tr("Forward"), QKeySequence::Forward);
    m_forward->setObjectName(QStringLiteral("helpForward"));

    m_browser = new HelpBrowser(this);
    setCentralWidget(m_browser);

    connect(m_back, &QAction::triggered, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QAction::triggered, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QAction::setEnabled);

    // Without a window manager there is no title bar to close help by, nor
    // one that takes Alt+F4.
    QList<QKeySequence> closeKeys = QKeySequence::keyBindings(QKeySequence::Close);
    closeKeys.append(QKeySequence(Qt::ALT | Qt::Key_F4));
    auto* close = new QShortcut(this);
    close->setKeys(closeKeys);
    connect(close, &QShortcut::activated, this, &QWidget::close);

    resize(640, 480);
}

// A tool bar's buttons take no focus of their own; these are tab stops, so
// that the keyboard reaches them as it reaches the page, and they name
// their key, which a screen reader reads out with them.
QAction* HelpViewer::AddPageButton(QToolBar& bar, QStyle::StandardPixmap icon, const QString& text,
                                   QKeySequence::StandardKey key)
{
    QAction* action = bar.addAction(style()->standardIcon(icon), text);
    action->setShortcuts(key);
    action->setToolTip(tr("%1 (%2)").arg(text, action->shortcut().toString(QKeySequence::NativeText)));
    action->setEnabled(false);
    bar.widgetForAction(action)->setFocusPolicy(Qt::TabFocus);
    return action;
}

void HelpViewer::ShowHelp(std::unique_ptr<ChmFile> file, const QWidget* over)
{
    if (QWidget* active = QApplication::activeWindow(); active && active != this)
        m_cameFrom = active;
    setWindowTitle(file->Title().isEmpty() ? kDefaultTitle : file->Title());
    m_browser->ShowFile(std::move(file));
    m_browser->setFocus(Qt::OtherFocusReason);

    // Settled before it shows, so it never starts out blocked.
    create();
    StayUsableBesideModal();
    // Once open it stays where the user put it; it is only raised.
    if (over && !isVisible())
        PlaceBeside(*over);
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

// Without this, a window manager would put help wherever it puts new
// windows, and with none it would open in the screen's corner. Beside
// `over`, the notes window stays in view to try what help says; the frame
// stays on the screen `over` is on. Help's own frame is known once it has
// been shown; until then, `over`'s stands for it, though help's can be
// deeper, since help can be resized.
void HelpViewer::PlaceBeside(const QWidget& over)
{
    const QMargins frame = m_frame.isNull() ? FrameMargins(over) : m_frame;
    const QRect outer = BesideOrOver(size().grownBy(frame), over.frameGeometry(), over.screen()->availableGeometry());
    setGeometry(outer.marginsRemoved(frame));
    if (m_frame.isNull())
        SettleWhenFramed(*this);
}

void HelpViewer::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    // Without a window manager nothing else hands the keyboard back to
    // where F1 was pressed, and typing would go nowhere.
    if (event->isAccepted() && isActiveWindow() && m_cameFrom && m_cameFrom->isVisible())
        m_cameFrom->activateWindow();
}

bool HelpViewer::event(QEvent* event)
{
    const bool handled = QMainWindow::event(event);
    switch (event->type()) {
    case QEvent::WindowBlocked:
        // A modal dialog is being shown while help is up: step out of its
        // way at once, so that no click meant for help is lost.
        StayUsableBesideModal();
        break;
    case QEvent::WindowActivate:
        // Framed by now, if a window manager frames it; a hidden window's
        // frame is gone, and the next is the same.
        m_frame = FrameMargins(*this);
        break;
    default:
        break;
    }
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
