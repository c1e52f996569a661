#include "while_modal.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

bool WhileModal(const std::function<void()>& open, const std::function<void(QWidget*)>& answer)
{
    QWidget* before = QApplication::activeModalWidget();
    bool answered = false;
    QTimer poll;
    poll.callOnTimeout([&] {
        QPointer<QWidget> modal = QApplication::activeModalWidget();
        if (!modal || modal == before || !modal->isVisible())
            return;
        // Stopped first: answer may run an event loop of its own.
        poll.stop();
        answered = true;
        answer(modal);
        // A check that failed half-way returned before the window was closed.
        if (modal && modal->isVisible()) {
            if (auto* dialog = qobject_cast<QDialog*>(modal.data()))
                dialog->reject();
            else
                modal->close();
        }
    });
    poll.start(20);
    open();
    // A window that open only asked for still gets its second to show up.
    static_cast<void>(QTest::qWaitFor([&] { return answered; }, 1000));
    return answered;
}
