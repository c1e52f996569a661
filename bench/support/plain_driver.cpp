/*
 * Drives a plain Qt window through the benchmark's steps and times each one. A step prepares the
 * window and the data, starts the clock, triggers the action, stops the clock and only then checks
 * the outcome, so neither set-up nor checks enter the figure. The window hands its message boxes
 * to a callback that stores them in m_boxes; the checks take and empty that list, so a box left
 * over from one step fails a later one.
 */
#include "plain_driver.h"

#include "bench_util.h"
#include "window_driving.h"

#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <utility>

namespace {

// Replaces the box's text as typing would.
void Type(QWidget* box, const std::string& text)
{
    // Inserting over the selection replaces the old text; on any other kind of widget nothing
    // happens.
    const QString typed = QString::fromStdString(text);
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        line->selectAll();
        line->insert(typed);
    } else if (auto* multiLine = qobject_cast<QPlainTextEdit*>(box)) {
        multiLine->selectAll();
        multiLine->insertPlainText(typed);
    }
}

} // namespace

// m_boxes is constructed after m_window, so the window must not call this back from its own
// constructor.
PlainDriver::PlainDriver()
    : m_window([this](QMessageBox::Icon, const QString& caption, const QString& text) {
          m_boxes.push_back((caption + QStringLiteral(": ") + text).toStdString());
      })
{
    m_window.show();
}

double PlainDriver::LogIn(Trigger trigger)
{
    // An earlier turn leaves the window logged in, and the login is measured from the logged-out
    // state.
    if (m_window.logout->isEnabled())
        QTest::mouseClick(m_window.logout, Qt::LeftButton);
    Type(m_window.loginId, kLogin.loginId);
    Type(m_window.password, kLogin.password);
    return TimedClick(m_window.login, trigger, {}, 20, "the plain login");
}

double PlainDriver::Open(Trigger trigger)
{
    // Also makes the entry current, which the handler-only branch relies on: it emits the signal
    // with currentIndex().
    const QPoint where = PointAt(kOpened.subject);
    if (trigger == Trigger::Mouse)
        SettleWindow(&m_window);
    const Clock::time_point start = Clock::now();
    if (trigger == Trigger::Mouse)
        DoubleClick(m_window.subjects->viewport(), where);
    else
        Q_EMIT m_window.subjects->doubleClicked(m_window.subjects->currentIndex());
    const double ms = MillisecondsSince(start);
    ExpectTexts(std::exchange(m_boxes, {}), {}, "the plain open");
    Require(m_window.notes->toPlainText().toStdString() == kOpened.notes.str(), "the plain open showed another note");
    return ms;
}

double PlainDriver::SaveNew(Trigger trigger)
{
    QTest::mouseClick(m_window.clear, Qt::LeftButton);
    TypeNote(kNew);
    const double ms = TimedClick(m_window.save, trigger, {"Record Added!"}, 20, "the plain save of a new note");
    // Runs after the clock has stopped; the note has to go before the next turn can add it as new.
    AdminDelete(kNew);
    return ms;
}

double PlainDriver::SaveOpened(Trigger trigger)
{
    // An earlier turn saved other notes into this entry; unless they are put back, the check after
    // opening fails.
    AdminRestore(kOpened);
    DoubleClick(m_window.subjects->viewport(), PointAt(kOpened.subject));
    Require(m_window.notes->toPlainText().toStdString() == kOpened.notes.str(), "the plain note to save did not open");
    Type(m_window.notes, kEdited.notes.str());
    return TimedClick(m_window.save, trigger, {"Record Updated!"}, 20, "the plain save of an opened note");
}

double PlainDriver::Delete(Trigger trigger)
{
    AdminInsert(kDoomed);
    Type(m_window.searchText, kDoomed.subject.str());
    QTest::mouseClick(m_window.search, Qt::LeftButton);
    // Called for the selection it makes; the point is not needed, since a button is clicked.
    PointAt(kDoomed.subject);
    return TimedClick(m_window.remove, trigger, {"Record Deleted!"}, 20, "the plain delete");
}

double PlainDriver::Search(const SearchSet& set, Trigger trigger)
{
    // Replaces what the previous search left listed, so that each search starts from the same
    // list.
    QTest::mouseClick(m_window.reload, Qt::LeftButton);
    Type(m_window.searchText, set.typed);
    return TimedClick(m_window.search, trigger, {}, set.expected, "the plain search");
}

void PlainDriver::TypeNote(const BareNote& note)
{
    Type(m_window.date, note.date.str());
    Type(m_window.subject, note.subject.str());
    Type(m_window.keywords, note.keywords.str());
    Type(m_window.notes, note.notes.str());
    Type(m_window.remarks, note.remarks.str());
}

double PlainDriver::TimedClick(QPushButton* button, Trigger trigger, const std::vector<std::string>& boxes,
                               int listed, const char* what)
{
    // As the program's handler alone, the slot alone starts unsettled.
    if (trigger == Trigger::Mouse)
        SettleWindow(&m_window);
    // A box shown during the set-up ends the run here instead of being taken for one of the
    // command's.
    ExpectTexts(std::exchange(m_boxes, {}), {}, "the plain set-up");
    const Clock::time_point start = Clock::now();
    if (trigger == Trigger::Mouse)
        QTest::mouseClick(button, Qt::LeftButton);
    else
        button->click();
    // Counted before the clock stops, so the time includes the list taking in its entries.
    const int count = m_window.subjects->model()->rowCount();
    const double ms = MillisecondsSince(start);
    ExpectTexts(std::exchange(m_boxes, {}), boxes, what);
    Require(count == listed, std::string(what) + " listed " + std::to_string(count) + " subjects, not "
                                 + std::to_string(listed));
    return ms;
}

// Selects the entry, listing afresh when it is not there, and gives the
// point a double-click on it goes to.
QPoint PlainDriver::PointAt(const CString& entry)
{
    const QString wanted = QString::fromStdString(entry.str());
    auto find = [&] { return m_window.subjects->model()->match(m_window.subjects->model()->index(0, 0),
                                                               Qt::DisplayRole, wanted, 1, Qt::MatchExactly); };
    QModelIndexList found = find();
    if (found.isEmpty()) {
        QTest::mouseClick(m_window.reload, Qt::LeftButton);
        found = find();
        Require(!found.isEmpty(), "'" + entry.str() + "' is not listed in the plain window");
    }
    // visualRect is in viewport coordinates, so the entry is scrolled into view and pending layout
    // drained before it is read; a later scroll or reload makes the point stale.
    m_window.subjects->scrollTo(found.first());
    m_window.subjects->setCurrentIndex(found.first());
    Drain();
    return m_window.subjects->visualRect(found.first()).center();
}
