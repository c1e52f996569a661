#pragma once

// The real dialog, driven through its widgets. Each step does its set-up
// untimed and gives the milliseconds from the click to the end of the
// handler, plus making the list take in the entries the handler leaves
// queued.

#include "bench_data.h"
#include "dialog_driver.h"
#include "window_driving.h"

#include <QPoint>

#include <string>
#include <vector>

class QListView;

// Where a search's clock stops: once the list holds every entry, or once
// the window has repainted with them shown, as a user sees them.
enum class SearchEnd { Held, Shown };

class ProgramDriver {
public:
    ProgramDriver();

    QWidget* Window();

    double LogIn(Trigger trigger);
    double Open(Trigger trigger);
    double SaveNew(Trigger trigger);
    double SaveOpened(Trigger trigger);
    double Delete(Trigger trigger);
    double Search(const SearchSet& set, Trigger trigger, SearchEnd end = SearchEnd::Held);

    // Of the last timed command: the list's merge, and the view's layout
    // and repaint after a search (outside the timing unless it ends Shown).
    double LastMergeMs() const { return m_lastMergeMs; }
    double LastLayoutMs() const { return m_lastLayoutMs; }

private:
    CListBox& List();
    QListView* View() const;

    double TimedCommand(int button, Trigger trigger, const std::vector<std::string>& boxes, int listed,
                        const char* what);
    void SettleFor(Trigger trigger);
    QPoint PointAt(const CString& entry);
    void ExpectBoxes(const std::vector<std::string>& texts, const std::string& what);

    DialogDriver m_driver;
    double m_lastMergeMs = 0;
    double m_lastLayoutMs = 0;
};
