#include "program_driver.h"

#include "bench_util.h"
#include "window_driving.h"

#include <QEvent>
#include <QListView>

namespace {

// Whether a widget has painted while this is watching it.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* widget) : m_widget(widget) { m_widget->installEventFilter(this); }
    ~PaintWatch() override { m_widget->removeEventFilter(this); }

    bool Painted() const { return m_painted; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        m_painted = m_painted || (watched == m_widget && event->type() == QEvent::Paint);
        return false;
    }

private:
    QWidget* m_widget;
    bool m_painted = false;
};

} // namespace

ProgramDriver::ProgramDriver()
{
    m_driver.SetObserveConnections(false);
}

QWidget* ProgramDriver::Window()
{
    return m_driver.Dialog().GetWidget();
}

double ProgramDriver::LogIn(Trigger trigger)
{
    if (m_driver.IsEnabled(IDC_LOGOUT))
        m_driver.Click(IDC_LOGOUT);
    m_driver.Type(IDC_LOGINID, kLogin.loginId);
    m_driver.Type(IDC_PASSWORD, kLogin.password);
    return TimedCommand(IDC_LOGIN, trigger, {}, 20, "login");
}

double ProgramDriver::Open(Trigger trigger)
{
    const QPoint where = PointAt(kOpened.subject);
    SettleFor(trigger);
    const Clock::time_point start = Clock::now();
    if (trigger == Trigger::Mouse)
        DoubleClick(View()->viewport(), where);
    else
        m_driver.Dialog().OnCommand(IDC_SUBJECTLIST, LBN_DBLCLK);
    const double ms = MillisecondsSince(start);
    ExpectBoxes({}, "open");
    Require(m_driver.ShownNote() == Typed(kOpened), "open showed another note");
    return ms;
}

double ProgramDriver::SaveNew(Trigger trigger)
{
    m_driver.Click(IDC_CLEAR);
    m_driver.TypeNote(Typed(kNew));
    const double ms = TimedCommand(IDC_SAVE, trigger, {"Record Added!"}, 20, "save of a new note");
    AdminDelete(kNew);
    return ms;
}

double ProgramDriver::SaveOpened(Trigger trigger)
{
    AdminRestore(kOpened);
    DoubleClick(View()->viewport(), PointAt(kOpened.subject));
    Require(m_driver.Text(IDC_NOTES) == kOpened.notes.str(), "the note to save did not open");
    m_driver.Type(IDC_NOTES, kEdited.notes.str());
    return TimedCommand(IDC_SAVE, trigger, {"Record Updated!"}, 20, "save of an opened note");
}

double ProgramDriver::Delete(Trigger trigger)
{
    AdminInsert(kDoomed);
    m_driver.Type(IDC_SEARCHTEXT, kDoomed.subject.str());
    m_driver.Click(IDC_SEARCH);
    Require(m_driver.Select(kDoomed.subject.str()), "the note to delete is not listed");
    return TimedCommand(IDC_DELETE, trigger, {"Record Deleted!"}, 20, "delete");
}

double ProgramDriver::Search(const SearchSet& set, Trigger trigger, SearchEnd end)
{
    m_driver.Click(IDC_RELOAD);
    m_driver.Type(IDC_SEARCHTEXT, set.typed);
    const double held = TimedCommand(IDC_SEARCH, trigger, {}, set.expected, "search");
    // What the view still does once the handler is done: its layout, then
    // the repaint that shows the entries, until nothing is left to do.
    const PaintWatch watch(View()->viewport());
    const Clock::time_point start = Clock::now();
    Drain();
    m_lastLayoutMs = MillisecondsSince(start);
    if (end == SearchEnd::Held)
        return held;
    Require(watch.Painted(), "the list did not repaint after the search");
    return held + m_lastLayoutMs;
}

CListBox& ProgramDriver::List()
{
    return m_driver.Dialog().m_listSubjects;
}

QListView* ProgramDriver::View() const
{
    return qobject_cast<QListView*>(m_driver.Control(IDC_SUBJECTLIST));
}

double ProgramDriver::TimedCommand(int button, Trigger trigger, const std::vector<std::string>& boxes, int listed,
                                   const char* what)
{
    SettleFor(trigger);
    ExpectBoxes({}, "the set-up");
    const Clock::time_point start = Clock::now();
    if (trigger == Trigger::Mouse)
        m_driver.Click(button);
    else
        m_driver.Dialog().OnCommand(static_cast<UINT>(button), BN_CLICKED);
    const Clock::time_point handled = Clock::now();
    const int count = List().GetCount();
    const double ms = MillisecondsSince(start);
    m_lastMergeMs = MillisecondsSince(handled);
    ExpectBoxes(boxes, what);
    Require(count == listed, std::string(what) + " listed " + std::to_string(count) + " subjects, not "
                                 + std::to_string(listed));
    return ms;
}

// A click needs the window settled, as a user's is. The handler alone
// paints nothing, so it starts as the bare client does, straight after
// the set-up's statements: a repaint first would leave the server idle
// for a few milliseconds that the bare side never waits.
void ProgramDriver::SettleFor(Trigger trigger)
{
    if (trigger == Trigger::Mouse)
        SettleWindow(m_driver.Dialog().GetWidget());
}

// Selects the entry, listing afresh when it is not there, and gives the
// point a double-click on it goes to.
QPoint ProgramDriver::PointAt(const CString& entry)
{
    if (!m_driver.Select(entry.str())) {
        m_driver.Click(IDC_RELOAD);
        Require(m_driver.Select(entry.str()), "'" + entry.str() + "' is not listed");
    }
    Drain();
    QListView* view = View();
    return view->visualRect(view->currentIndex()).center();
}

void ProgramDriver::ExpectBoxes(const std::vector<std::string>& texts, const std::string& what)
{
    std::vector<std::string> shown;
    for (const RecordedBox& box : m_driver.TakeBoxes())
        shown.push_back(box.caption + ": " + box.text);
    ExpectTexts(shown, texts, what);
}
