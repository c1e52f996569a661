/*
 * Makes one widget for each entry of a dialog template, with the entry's kind choosing the creator
 * and its style bits the details. What the kinds have in common (object name, focus policy, style,
 * geometry) is set in one loop afterwards. Buttons and list boxes report to the owner through
 * callbacks that hold it by reference, so the owner has to be there for as long as they can be
 * clicked. Labels get their final size in a second pass.
 */
#include "platform/qt/dialog_builder.h"

#include "platform/gdi.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/edit/note_text_edit.h"
#include "platform/qt/frame_style.h"
#include "platform/qt/label_fitting.h"
#include "platform/qt/list/list_box_widget.h"
#include "platform/qt/masked_text_events.h"
#include "platform/qt/qt_bridge.h"
#include "platform/resources.h"
#include "platform/win_app.h"
#include "platform/wnd.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <QFontMetrics>

#include <limits>

namespace {

QWidget* CreateEditBox(const ControlTemplate& control, QWidget* parent)
{
    if (control.style & ES_MULTILINE) {
        auto* edit = new NoteTextEdit(parent);
        edit->setTabChangesFocus(true);
        edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        // The style bit asks for a bar that is there even when the text fits; a list box with the
        // same bit shows its bar only when needed.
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
    if (control.style & ES_PASSWORD) {
        edit->setEchoMode(QLineEdit::Password);
        MaskPasswordTextEvents();
    }
    return edit;
}

QWidget* CreatePushButton(const ControlTemplate& control, QWidget* parent, CWnd& owner)
{
    auto* button = new QPushButton(QString::fromUtf8(control.caption), parent);
    const bool isDefault = control.style & BS_DEFPUSHBUTTON;
    // A button in a QDialog is auto-default unless told otherwise, and would become the default
    // while it has the focus. With that off, the template's default button keeps the mark that
    // DialogWindow looks for on Enter.
    button->setAutoDefault(isDefault);
    button->setDefault(isDefault);
    // Copied, since a click comes long after the reference to the control template has ended.
    const UINT id = static_cast<UINT>(control.id);
    QObject::connect(button, &QPushButton::clicked, parent, [&owner, id] { owner.OnCommand(id, BN_CLICKED); });
    return button;
}

QWidget* CreateListBox(const ControlTemplate& control, QWidget* parent, CWnd& owner)
{
    auto* list = new ListBoxWidget(parent);
    list->setVerticalScrollBarPolicy((control.style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollBarPolicy((control.style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded
                                                                    : Qt::ScrollBarAlwaysOff);
    if (!(control.style & WS_BORDER))
        list->setFrameShape(QFrame::NoFrame);
    // Without this bit the callback stays unset and the owner hears of no double-click.
    if (control.style & LBS_NOTIFY) {
        const UINT id = static_cast<UINT>(control.id);
        list->onDoubleClick = [&owner, id] { owner.OnCommand(id, LBN_DBLCLK); };
    }
    return list;
}

QWidget* CreateStaticText(const ControlTemplate& control, QWidget* parent)
{
    auto* label = new QLabel(QString::fromUtf8(control.caption), parent);
    // Left to itself, a QLabel guesses whether its text is rich text, and a caption that looks
    // like markup would not be shown as written.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

QWidget* CreateIcon(const ControlTemplate& control, QWidget* parent)
{
    auto* label = new QLabel(parent);
    const HICON icon = AfxGetApp() ? AfxGetApp()->LoadIcon(control.iconId) : nullptr;
    // With no program object or no such icon the label stays empty but keeps its place. Having no
    // text, it is also passed over when labels are fitted.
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

QWidget* CreateControl(const ControlTemplate& control, QWidget* parent, CWnd& owner)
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
        // Without the tab stop a control still takes the focus by a click; Tab just passes over
        // it.
        return (control.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus;
    default:
        return Qt::NoFocus;
    }
}

// The label's neighbours as they stand, and its text as its font wraps it.
void FitStaticText(QLabel* label, const QRect& dialogArea)
{
    // Group boxes are kept apart from the other neighbours, as a frame may surround the label.
    // Only siblings are looked at: their geometry is in the same parent's coordinates as the
    // label's own, so the rectangles compare directly.
    QList<QRect> frames;
    QList<QRect> controls;
    for (const QWidget* other : label->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (other != label)
            (qobject_cast<const QGroupBox*>(other) ? frames : controls).append(other->geometry());
    }
    const QFontMetrics metrics = label->fontMetrics();
    const QString text = label->text();
    // Measures the wrapped text for whatever box FitLabel tries. It holds metrics and text by
    // reference, so it is good only during that call.
    const auto bounds = [&](const QRect& box) { return metrics.boundingRect(box, Qt::TextWordWrap, text); };
    label->setGeometry(FitLabel(label->geometry(), bounds, frames, controls, dialogArea));
}

} // namespace

void BuildDialogControls(QWidget& window, CWnd& owner, const DialogTemplate& dialogTemplate)
{
    // The window must have its font by now, as DialogWindow's constructor sees to: every position
    // and size below scales with it.
    const DialogUnits units(window.font());
    for (const ControlTemplate& control : dialogTemplate.controls) {
        QWidget* widget = CreateControl(control, &window, owner);
        // Controls with IDC_STATIC share that id, so the name "static" does not single one out;
        // the others can be found by their number.
        widget->setObjectName(control.id == IDC_STATIC ? QStringLiteral("static") : QString::number(control.id));
        if (control.accessibleName)
            widget->setAccessibleName(QString::fromUtf8(control.accessibleName));
        widget->setFocusPolicy(FocusPolicyOf(control));
        widget->setStyle(CrispFrameStyle());
        widget->setGeometry(units.ToPixels(control.x, control.y, control.cx, control.cy));
        // A later sibling is stacked above earlier ones, so a frame that follows its controls in
        // the template would otherwise cover them.
        if (control.kind == ControlKind::GroupBox)
            widget->lower();
        // An icon takes only its position from the template; its size is the system's, whatever cx
        // and cy say.
        if (control.kind == ControlKind::Icon)
            widget->resize(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
    }
    // Labels fit once every control is in place, so that they grow around
    // their neighbours.
    const QRect dialogArea = units.ToPixels(0, 0, dialogTemplate.cx, dialogTemplate.cy);
    // Each label is fitted against the geometry of that moment, so one that has already grown
    // counts with its new size for those after it.
    for (QLabel* label : window.findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (!label->text().isEmpty())
            FitStaticText(label, dialogArea);
}
