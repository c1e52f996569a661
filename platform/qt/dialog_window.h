#pragma once
#include "platform/qt/layer_internals.h"

// The Qt side of a dialog.

#include <QDialog>

class CWnd;
struct DialogTemplate;

// Hands its keys, paint requests and system commands to the window object
// it stands for.
class DialogWindow : public QDialog {
    Q_OBJECT

public:
    DialogWindow(CWnd& owner, const DialogTemplate& dialogTemplate, QWidget* parent);

    // Ends the window's run for good: the next close is not a request.
    void Finish(int result);
    void PopUpSystemMenu(const QPoint& globalPos);
    void setVisible(bool visible) override;

protected:
    void childEvent(QChildEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void PopUpFocusedMenu();
    void PopUpSystemMenuByKey();

    CWnd& m_owner;
    bool m_finishing = false;
    bool m_showing = false;
};
