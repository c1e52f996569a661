#include "platform/message_box.h"

#include "platform/qt/show_message_box.h"
#include "platform/qt/window_placement.h"

#include <QMessageBox>

namespace {

MessageBoxHook& Hook()
{
    static MessageBoxHook hook;
    return hook;
}

QMessageBox::Icon IconFor(UINT type)
{
    switch (type & 0xF0) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    default:
        return QMessageBox::NoIcon;
    }
}

// Qt centres a box over its owner and keeps it on the owner's screen, but
// for the frame's right and bottom edges; placed here, it opens whole on
// that screen.
class OwnedMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        // The box has its size once Qt has laid it out for showing.
        QMessageBox::showEvent(event);
        setGeometry(CentredOver(size(), parentWidget()));
        SettleWhenFramed(*this);
    }
};

} // namespace

void SetMessageBoxHook(MessageBoxHook hook)
{
    Hook() = std::move(hook);
}

int ShowMessageBox(QWidget* owner, const std::string& text, const std::string& caption, UINT type)
{
    if (Hook())
        return Hook()({text, caption, type});

    OwnedMessageBox box(IconFor(type), QString::fromStdString(caption), QString::fromStdString(text),
                        QMessageBox::Ok, owner);
    // Server error texts are shown as they come, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
    box.exec();
    // Without a window manager nothing else hands the owner the keyboard
    // back, and typing would go nowhere.
    if (owner)
        owner->activateWindow();
    return IDOK;
}
