#include "platform/qt/dialog_window.h"

#include "platform/menu.h"
#include "platform/qt/dialog_units.h"
#include "platform/resources.h"
#include "platform/wnd.h"

#include <QAbstractScrollArea>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>

#include <algorithm>

namespace {

Qt::WindowFlags FlagsFor(unsigned style, bool owned)
{
    // An owned dialog rides on its owner; an unowned one gets its own
    // taskbar entry.
    Qt::WindowFlags flags = owned && !(style & WS_EX_APPWINDOW) ? Qt::Dialog : Qt::Window;
    flags |= Qt::CustomizeWindowHint;
    if (style & WS_CAPTION)
        flags |= Qt::WindowTitleHint;
    if (style & WS_SYSMENU)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style & WS_MINIMIZEBOX)
        flags |= Qt::WindowMinimizeButtonHint;
    return flags;
}

// An entry's text may end in a tab and its key, which a screen reader
// would read as part of the entry's name; as the entry's shortcut, the
// menu shows it in the same place and a screen reader reads it apart.
void ShowKeysApart(QMenu& menu)
{
    for (QAction* action : menu.actions()) {
        const QString text = action->text();
        if (!text.contains(u'\t'))
            continue;
        action->setText(text.section(u'\t', 0, 0));
        action->setShortcut(QKeySequence(text.section(u'\t', 1), QKeySequence::NativeText));
        // Shown, not bound: the box or the window does the work of the key.
        action->setShortcutContext(Qt::WidgetShortcut);
    }
}

} // namespace

DialogWindow::DialogWindow(CWnd& owner, const DialogTemplate& dialogTemplate, QWidget* parent)
    : QDialog(parent, FlagsFor(dialogTemplate.style, parent != nullptr)), m_owner(owner)
{
    setObjectName(QString::number(dialogTemplate.id));
    setWindowTitle(QString::fromUtf8(dialogTemplate.caption));
    setFont(DialogFont(dialogTemplate));
    const DialogUnits units(font());
    setFixedSize(units.ToPixels(0, 0, dialogTemplate.cx, dialogTemplate.cy).size());
    setSizeGripEnabled(false);

    if (dialogTemplate.style & WS_SYSMENU) {
        // Window managers mostly keep Alt+Space for their own menu, and
        // Alt+F4 for their own Close; without one both are the program's.
        auto* systemMenuKey = new QShortcut(Qt::ALT | Qt::Key_Space, this);
        connect(systemMenuKey, &QShortcut::activated, this, &DialogWindow::PopUpSystemMenuByKey);
        auto* closeKey = new QShortcut(Qt::ALT | Qt::Key_F4, this);
        connect(closeKey, &QShortcut::activated, this, [this] { m_owner.OnSysCommand(SC_CLOSE, 0); });
    }
    // Shift+F10 asks the focused control for its menu, as the menu key
    // does; a control with none of its own passes the request on to this
    // window, whose menu it then opens.
    auto* menuKey = new QShortcut(Qt::SHIFT | Qt::Key_F10, this);
    connect(menuKey, &QShortcut::activated, this, &DialogWindow::PopUpFocusedMenu);
}

void DialogWindow::Finish(int result)
{
    m_finishing = true;
    done(result);
}

// At the caret, or at the control's corner, as Qt places the menu key's.
void DialogWindow::PopUpFocusedMenu()
{
    QWidget* focused = focusWidget() ? focusWidget() : this;
    const QPoint at = focused->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent request(QContextMenuEvent::Keyboard, at, focused->mapToGlobal(at));
    QCoreApplication::sendEvent(focused, &request);
}

// Under the top left corner of the window, where the title bar's menu is.
void DialogWindow::PopUpSystemMenuByKey()
{
    PopUpSystemMenu(mapToGlobal(QPoint(0, 0)));
}

void DialogWindow::PopUpSystemMenu(const QPoint& globalPos)
{
    CMenu* systemMenu = m_owner.GetSystemMenu(FALSE);
    if (!systemMenu)
        return;
    QMenu popup(this);
    popup.setObjectName(QStringLiteral("systemMenu"));
    popup.setAccessibleName(tr("Window menu"));
    for (const CMenu::Item& item : systemMenu->Items()) {
        if (item.flags & MF_SEPARATOR) {
            popup.addSeparator();
            continue;
        }
        QAction* action = popup.addAction(QString::fromUtf8(item.text.GetString()));
        action->setEnabled(!(item.flags & MF_GRAYED));
        action->setData(item.id);
    }
    ShowKeysApart(popup);
    if (QAction* chosen = popup.exec(globalPos))
        m_owner.OnSysCommand(chosen->data().toUInt(), 0);
}

// QDialog tells its focus widget that it has the focus as it shows, before
// the window system has made the window active. On a Wayland compositor
// with no seat the window never becomes active, and an empty line edit that
// believes it has the focus paints a cursor, for which Qt asks its Wayland
// input context which way the keyboard types: with no keyboard at all, Qt
// 6.4 crashes there. The focus widget hears of its focus when the window
// becomes active, as in any other window.
void DialogWindow::setVisible(bool visible)
{
    m_showing = visible;
    QDialog::setVisible(visible);
    m_showing = false;
}

void DialogWindow::childEvent(QChildEvent* event)
{
    if (event->added() && event->child()->isWidgetType())
        event->child()->installEventFilter(this);
    // A multi-line box's edit menu belongs to the part that shows the text.
    if (event->polished())
        if (auto* box = qobject_cast<QAbstractScrollArea*>(event->child()))
            box->viewport()->installEventFilter(this);
    QDialog::childEvent(event);
}

bool DialogWindow::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        if (m_showing && !isActiveWindow())
            return true;
        break;
    case QEvent::ChildPolished:
        // A menu of a control's own is a box's edit menu, which Qt makes
        // afresh each time with no name a screen reader could announce.
        if (auto* menu = qobject_cast<QMenu*>(static_cast<QChildEvent*>(event)->child())) {
            menu->setAccessibleName(tr("Edit menu"));
            ShowKeysApart(*menu);
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void DialogWindow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Enter presses the focused button, else the default button, else
        // it is the dialog's OK command.
        if (auto* focused = qobject_cast<QPushButton*>(focusWidget())) {
            focused->click();
            return;
        }
        for (QPushButton* button : findChildren<QPushButton*>()) {
            if (button->isDefault() && button->isEnabled()) {
                button->click();
                return;
            }
        }
        m_owner.OnCommand(IDOK, CN_COMMAND);
        return;
    }
    case Qt::Key_Escape:
        m_owner.OnCommand(IDCANCEL, CN_COMMAND);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void DialogWindow::closeEvent(QCloseEvent* event)
{
    if (m_finishing) {
        QDialog::closeEvent(event);
        return;
    }
    // The title bar's close button is the system menu's Close.
    event->ignore();
    m_owner.OnSysCommand(SC_CLOSE, 0);
}

void DialogWindow::paintEvent(QPaintEvent*)
{
    m_owner.OnPaint();
}

void DialogWindow::contextMenuEvent(QContextMenuEvent* event)
{
    // By key from a control with no menu of its own: where the key asked
    // for it, but on the control, as a list's entry can reach far past the
    // list's edge; from no control: at the window's corner.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        if (const QWidget* control = focusWidget()) {
            const QRect area(control->mapToGlobal(QPoint(0, 0)), control->size());
            const QPoint asked = event->globalPos();
            PopUpSystemMenu(QPoint(std::clamp(asked.x(), area.left(), area.right()),
                                   std::clamp(asked.y(), area.top(), area.bottom())));
        } else {
            PopUpSystemMenuByKey();
        }
        return;
    }
    QWidget* under = childAt(event->pos());
    if (under && !qobject_cast<QLabel*>(under) && !qobject_cast<QGroupBox*>(under)) {
        event->ignore();
        return;
    }
    PopUpSystemMenu(event->globalPos());
}
