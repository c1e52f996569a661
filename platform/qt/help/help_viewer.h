#pragma once
#include "platform/qt/layer_internals.h"

// The help window.

#include "platform/qt/help/chm_file.h"

#include <QKeySequence>
#include <QMainWindow>
#include <QPointer>
#include <QStyle>

#include <memory>

class HelpBrowser;
class QAction;
class QToolBar;

// The help window: a Back/Forward bar over the pages. It has no owner and
// stays usable while a modal dialog runs. A main window, so that a screen
// reader meets it as a frame named by its title.
class HelpViewer : public QMainWindow {
    Q_OBJECT

public:
    HelpViewer();

    // Shows the file's default topic and brings the window to the front;
    // when it opens, it opens beside `over` where the screen has room.
    void ShowHelp(std::unique_ptr<ChmFile> file, const QWidget* over);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QAction* AddPageButton(QToolBar& bar, QStyle::StandardPixmap icon, const QString& text,
                           QKeySequence::StandardKey key);
    void PlaceBeside(const QWidget& over);
    void StayUsableBesideModal();

    // The frame a window manager gave help when last it was up; none before.
    QMargins m_frame;
    // The window F1 was pressed in, which gets the keyboard back.
    QPointer<QWidget> m_cameFrom;
    HelpBrowser* m_browser;
    QAction* m_back;
    QAction* m_forward;
};
