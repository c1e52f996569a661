#pragma once

// The same window written straight on Qt Widgets, driven as the program's
// is: its buttons clicked with the mouse, its list double-clicked, or its
// slot called alone as the program's handler is; message boxes answered at
// once. Each step does its set-up untimed and gives the milliseconds from
// the click until the list holds every entry.

#include "bench_data.h"
#include "plain_notes_window.h"
#include "window_driving.h"

#include <QPoint>

#include <string>
#include <vector>

class PlainDriver {
public:
    PlainDriver();

    QWidget* Window() { return &m_window; }

    double LogIn(Trigger trigger);
    double Open(Trigger trigger);
    double SaveNew(Trigger trigger);
    double SaveOpened(Trigger trigger);
    double Delete(Trigger trigger);
    double Search(const SearchSet& set, Trigger trigger);

private:
    void TypeNote(const BareNote& note);
    double TimedClick(QPushButton* button, Trigger trigger, const std::vector<std::string>& boxes, int listed,
                      const char* what);
    QPoint PointAt(const CString& entry);

    PlainNotesWindow m_window;
    std::vector<std::string> m_boxes;
};
