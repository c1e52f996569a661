#include "platform/dialog_builder.h"

#include "platform/dialog.h"
#include "platform/dialog_units.h"
#include "platform/dialog_window.h"
#include "platform/frame_style.h"
#include "platform/gdi.h"
#include "platform/list_box_widget.h"
#include "platform/menu.h"
#include "platform/note_text_edit.h"
#include "platform/qt/keyboard_move.h"
#include "platform/qt_bridge.h"
#include "platform/resources.h"
#include "platform/win_app.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <QFontMetrics>

#include <algorithm>
#include <limits>

namespace {

QWidget* CreateEditBox(const ControlTemplate& control, QWidget* parent)
{
    if (control.style & ES_MULTILINE) {
        auto* edit = new NoteTextEdit(parent);
        edit->setTabChangesFocus(true);
        edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        edit->setVerticalScrollBarPolicy((control.style & WS_VSCROLL) ? Qt::ScrollBarAlwaysOn
                                                                      : Qt::ScrollBarAlwaysOff);
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        if (!(control.style & WS_BORDER))
            edit->setFrameShape(QFrame::NoFrame);
        return edit;
    }
    auto* edit = new QLineEdit(parent);
    // The box has no limit of its own; Qt's default would cut long text.
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setFrame(control.style & WS_BORDER);
    if (control.style & ES_PASSWORD)
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}

QWidget* CreatePushButton(const ControlTemplate& control, QWidget* parent, CDialog& owner)
{
    auto* button = new QPushButton(QString::fromUtf8(control.caption), parent);
    const bool isDefault = control.style & BS_DEFPUSHBUTTON;
    button->setAutoDefault(isDefault);
    button->setDefault(isDefault);
    const UINT id = static_cast<UINT>(control.id);
    QObject::connect(button, &QPushButton::clicked, parent, [&owner, id] { owner.OnCommand(id, BN_CLICKED); });
    return button;
}

QWidget* CreateListBox(const ControlTemplate& control, QWidget* parent, CDialog& owner)
{
    auto* list = new ListBoxWidget(parent);
    list->setVerticalScrollBarPolicy((control.style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollBarPolicy((control.style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded
                                                                    : Qt::ScrollBarAlwaysOff);
    if (!(control.style & WS_BORDER))
        list->setFrameShape(QFrame::NoFrame);
    if (control.style & LBS_NOTIFY) {
        const UINT id = static_cast<UINT>(control.id);
        list->onDoubleClick = [&owner, id] { owner.OnCommand(id, LBN_DBLCLK); };
    }
    return list;
}

QWidget* CreateStaticText(const ControlTemplate& control, QWidget* parent)
{
    auto* label = new QLabel(QString::fromUtf8(control.caption), parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

QWidget* CreateIcon(const ControlTemplate& control, QWidget* parent)
{
    auto* label = new QLabel(parent);
    const HICON icon = AfxGetApp() ? AfxGetApp()->LoadIcon(control.iconId) : nullptr;
    if (icon)
        label->setPixmap(icon->icon.pixmap(32, 32));
    return label;
}

QWidget* CreateGroupBox(QWidget* parent)
{
    auto* frame = new QGroupBox(parent);
    // A frame is drawn behind the controls it surrounds and takes no clicks.
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    return frame;
}

QWidget* CreateControl(const ControlTemplate& control, QWidget* parent, CDialog& owner)
{
    switch (control.kind) {
    case ControlKind::EditBox:
        return CreateEditBox(control, parent);
    case ControlKind::PushButton:
        return CreatePushButton(control, parent, owner);
    case ControlKind::SortedListBox:
        return CreateListBox(control, parent, owner);
    case ControlKind::StaticText:
        return CreateStaticText(control, parent);
    case ControlKind::Icon:
        return CreateIcon(control, parent);
    case ControlKind::GroupBox:
        return CreateGroupBox(parent);
    }
    return nullptr;
}

Qt::FocusPolicy FocusPolicyOf(const ControlTemplate& control)
{
    switch (control.kind) {
    case ControlKind::EditBox:
    case ControlKind::PushButton:
    case ControlKind::SortedListBox:
        return (control.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus;
    default:
        return Qt::NoFocus;
    }
}

// The smallest size that shows all of the label's text, wrapped as it
// wraps: the narrowest width up to the widest that keeps its height, else
// the widest and the height the text then needs, up to the tallest.
QSize FittingSize(const QLabel* label, int widest, int tallest)
{
    const QFontMetrics metrics = label->fontMetrics();
    const QSize size = label->size();
    const auto heightAt = [&](int width) {
        const QRect text = metrics.boundingRect(QRect(0, 0, width, tallest), Qt::TextWordWrap, label->text());
        return text.width() <= width ? text.height() : tallest + 1;
    };
    for (int width = size.width(); width < widest; ++width)
        if (heightAt(width) <= size.height())
            return QSize(width, size.height());
    return QSize(std::max(widest, size.width()), std::clamp(heightAt(widest), size.height(), tallest));
}

// The room a label may grow into: inside the innermost group box around it
// (or the dialog), sideways up to the nearest control on its row, down to
// the nearest control below, clear of each by a pixel.
QRect FreeRoom(const QWidget* label, const QRect& dialogArea)
{
    constexpr int clearance = 2;
    const QRect rect = label->geometry();
    const auto siblings = label->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    QRect area = dialogArea;
    for (const QWidget* other : siblings) {
        if (other != label && qobject_cast<const QGroupBox*>(other) && other->geometry().contains(rect)
            && area.contains(other->geometry()))
            area = other->geometry();
    }
    QRect room = area.adjusted(clearance, clearance, -clearance, -clearance);
    for (const QWidget* other : siblings) {
        const QRect box = other->geometry();
        if (other == label || qobject_cast<const QGroupBox*>(other) || box.bottom() < rect.top() || box.top() > rect.bottom())
            continue;
        if (box.left() > rect.right())
            room.setRight(std::min(room.right(), box.left() - clearance));
        else if (box.right() < rect.left())
            room.setLeft(std::max(room.left(), box.right() + clearance));
    }
    for (const QWidget* other : siblings) {
        const QRect box = other->geometry();
        if (other != label && !qobject_cast<const QGroupBox*>(other) && box.top() > rect.bottom()
            && box.right() >= room.left() && box.left() <= room.right())
            room.setBottom(std::min(room.bottom(), box.top() - clearance));
    }
    return room;
}

// The desktop's font can be wider than the one the template was laid out
// in. A label that would be cut grows into the free room beside it, to the
// right first and then to the left, and takes more lines below when a line
// cannot hold it, rather than lose its end. A label that needs more lines
// anyway keeps its left edge, in line with the labels above it.
void FitStaticText(QLabel* label, const QRect& dialogArea)
{
    const QRect rect = label->geometry();
    const QRect room = FreeRoom(label, dialogArea);
    const int tallest = std::max(room.bottom(), rect.bottom()) - rect.top() + 1;
    QSize needed = FittingSize(label, room.right() - std::min(room.left(), rect.left()) + 1, tallest);
    if (needed.height() > rect.height())
        needed = FittingSize(label, std::max(room.right(), rect.right()) - rect.left() + 1, tallest);
    const int missing = needed.width() - rect.width();
    const int toRight = std::clamp(room.right() - rect.right(), 0, std::max(missing, 0));
    const int toLeft = std::clamp(rect.left() - room.left(), 0, std::max(missing - toRight, 0));
    label->setGeometry(rect.adjusted(-toLeft, 0, toRight, needed.height() - rect.height()));
}

} // namespace

void BuildDialogControls(DialogWindow& window, CDialog& owner, const DialogTemplate& dialogTemplate)
{
    const DialogUnits units(window.font());
    for (const ControlTemplate& control : dialogTemplate.controls) {
        QWidget* widget = CreateControl(control, &window, owner);
        widget->setObjectName(control.id == IDC_STATIC ? QStringLiteral("static") : QString::number(control.id));
        if (control.accessibleName)
            widget->setAccessibleName(QString::fromUtf8(control.accessibleName));
        widget->setFocusPolicy(FocusPolicyOf(control));
        widget->setStyle(CrispFrameStyle());
        widget->setGeometry(units.ToPixels(control.x, control.y, control.cx, control.cy));
        if (control.kind == ControlKind::GroupBox)
            widget->lower();
        if (control.kind == ControlKind::Icon)
            widget->resize(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
    }
    // Labels fit once every control is in place, so that they grow around
    // their neighbours.
    const QRect dialogArea = units.ToPixels(0, 0, dialogTemplate.cx, dialogTemplate.cy);
    for (QLabel* label : window.findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (!label->text().isEmpty())
            FitStaticText(label, dialogArea);
}

CMenu StandardSystemMenu(unsigned style)
{
    const bool minimizable = style & WS_MINIMIZEBOX;
    CMenu menu;
    if (minimizable)
        menu.AppendMenu(MF_STRING | MF_GRAYED, SC_RESTORE, "&Restore");
    // Where only the compositor places windows, the program cannot move one.
    menu.AppendMenu(MF_STRING | (CanPlaceWindows() ? 0 : MF_GRAYED), SC_MOVE, "&Move");
    if (minimizable) {
        // The frame is fixed and there is no maximise box.
        menu.AppendMenu(MF_STRING | MF_GRAYED, SC_SIZE, "&Size");
        menu.AppendMenu(MF_STRING, SC_MINIMIZE, "Mi&nimize");
        menu.AppendMenu(MF_STRING | MF_GRAYED, SC_MAXIMIZE, "Ma&ximize");
    }
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    return menu;
}
