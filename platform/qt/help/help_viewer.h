#pragma once
#include "platform/qt/layer_internals.h"

// The help window.

#include "platform/qt/help/chm_file.h"

#include <QWidget>

#include <memory>

class HelpBrowser;
class QAction;

// The help window: a Back/Forward bar over the pages. It has no owner and
// stays usable while a modal dialog runs.
class HelpViewer : public QWidget {
    Q_OBJECT

public:
    HelpViewer();

    // Shows the file's default topic and brings the window to the front;
    // when it opens, it opens beside `over` where the screen has room.
    void ShowHelp(std::unique_ptr<ChmFile> file, const QWidget* over);

protected:
    bool event(QEvent* event) override;

private:
    void PlaceBeside(const QWidget& over);
    void StayUsableBesideModal();

    // The frame a window manager gave help when last it was up; none before.
    QMargins m_frame;
    HelpBrowser* m_browser;
    QAction* m_back;
    QAction* m_forward;
};
