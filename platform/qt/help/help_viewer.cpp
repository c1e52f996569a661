#include "platform/qt/help/help_viewer.h"

#include "platform/qt/help/help_browser.h"
#include "platform/qt/window_placement.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>

namespace {

const QString kDefaultTitle = QStringLiteral("Kivrano Help");

} // namespace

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

    // Without a window manager there is no title bar to close help by.
    auto* close = new QShortcut(QKeySequence::Close, this);
    connect(close, &QShortcut::activated, this, &QWidget::close);

    resize(640, 480);
}

void HelpViewer::ShowHelp(std::unique_ptr<ChmFile> file, const QWidget* over)
{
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

bool HelpViewer::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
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
