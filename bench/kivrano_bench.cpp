// Kivrano against the bare client library: each command on the real dialog
// next to the same database work done straight on MySQL++, as medians of
// interleaved runs, printed as one table with a verdict per target. Run by
// bench/run.sh, which gives it a throwaway server; a missed target is
// printed, not an error.

#include "bare_client.h"
#include "bench_data.h"
#include "bench_table.h"
#include "bench_util.h"
#include "dialog_driver.h"
#include "plain_notes_window.h"
#include "test_server.h"

#include "commands/note_statements.h"
#include "commands/note_text.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QTest>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>

namespace {

constexpr int kSingleNoteRuns = 30;
constexpr int kSearchRuns = 7;
constexpr int kStartRuns = 10;
constexpr int kClientRuns = 5;

constexpr double kSingleNoteTarget = 1.15;
constexpr double kPlainTarget = 1.10;
constexpr double kSearchTarget = 1.3;
constexpr double kGrowthTarget = 3.3;
constexpr double kBytesPerSubjectTarget = 200;

const BareLogin kLogin{TestServer::kLoginId, TestServer::kPassword};

// The searches run once more under a language's collation.
constexpr const char* kCollatedLocale = "de_DE.UTF-8";

// About a kilobyte, with the apostrophes and backslashes that make storing
// and showing a note do real work.
std::string MeetingNotes(const std::string& change)
{
    std::string text;
    for (int point = 1; point <= 12; ++point)
        text += "Point " + std::to_string(point) + ": Kim's team keeps the plan; costs in C:\\budget\\q2 checked"
            + change + ".\n";
    return text;
}

// Notes as typed and shown; the table holds their stored form.
const BareNote kOpened{"2026-03-14", "Quarterly review with O'Brien", "budget, hiring, q2", MeetingNotes(""),
                       "follow up in May"};
const BareNote kEdited{kOpened.date, kOpened.subject, kOpened.keywords, MeetingNotes(" again"), kOpened.remarks};
const BareNote kNew{"2026-05-01", "Lunch with Dana's team", "lunch, team", "Table for six at noon; Dana's treat.",
                    "booked"};
const BareNote kDoomed{"2026-01-02", "Kim's old draft", "old", "Nothing worth keeping.", "delete me"};

NoteRow Typed(const BareNote& note)
{
    return Note(note.date.str(), note.subject.str(), note.keywords.str(), note.notes.str(), note.remarks.str());
}

NoteRow Stored(const BareNote& note)
{
    return Typed(Encoded(note));
}

// Untimed table changes that put it back where every run starts from.
void AdminInsert(const BareNote& note)
{
    const BareNote stored = Encoded(note);
    TestServer::Get().Execute(
        InsertNoteStatement(stored.date, stored.subject, stored.keywords, stored.notes, stored.remarks));
}

void AdminDelete(const BareNote& note)
{
    TestServer::Get().Execute(DeleteNoteStatement(EncodeNoteText(note.subject)));
}

void AdminRestore(const BareNote& note)
{
    const BareNote stored = Encoded(note);
    TestServer::Get().Execute(
        UpdateNoteStatement(stored.date, stored.keywords, stored.notes, stored.remarks, stored.subject));
}

// Leaves nothing queued and nothing unpainted, with the window active, as
// a user's window is when clicked. Qt paints a typed text a few
// milliseconds later, on a timer, and the pressed button's immediate
// repaint would take that paint along if it were still due: a user's click
// comes long after the typing has been painted.
void SettleWindow(QWidget* window)
{
    if (!window->isActiveWindow()) {
        window->activateWindow();
        Require(QTest::qWaitForWindowActive(window), "a window did not become active");
    }
    Drain();
    window->repaint();
    Drain();
}

void ExpectTexts(const std::vector<std::string>& shown, const std::vector<std::string>& texts, const std::string& what)
{
    bool same = shown.size() == texts.size();
    for (std::size_t index = 0; same && index < texts.size(); ++index)
        same = shown[index].ends_with(": " + texts[index]);
    if (!same) {
        std::string message = what + " showed other message boxes than expected:";
        for (const std::string& box : shown)
            message += "\n  " + box;
        Fail(message);
    }
}

// What a double-click delivers: press, release, press, double-click,
// release. Qt's item views open an entry on the double-click only when the
// press before it was on the same entry.
void DoubleClick(QWidget* viewport, QPoint where)
{
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, where);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, where);
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, where);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, where);
}

// How a command is started: by the mouse, as a user would, which includes
// what Qt does for the click itself (repainting the pressed button and the
// widgets losing focus to it); or by calling the handler through the
// dialog's command dispatch, which shows the handler's own share.
enum class Trigger { Mouse, Handler };

// The real dialog, driven through its widgets. Each step does its set-up
// untimed and times from the click to the end of the handler, plus making
// the list take in its pending entries, which the handler leaves queued.
class Program {
public:
    Program() { m_driver.SetObserveConnections(false); }

    QWidget* Window() { return m_driver.Dialog().GetWidget(); }

    double LogIn(Trigger trigger)
    {
        if (m_driver.IsEnabled(IDC_LOGOUT))
            m_driver.Click(IDC_LOGOUT);
        m_driver.Type(IDC_LOGINID, kLogin.loginId);
        m_driver.Type(IDC_PASSWORD, kLogin.password);
        return TimedCommand(IDC_LOGIN, trigger, {}, 20, "login");
    }

    double Open(Trigger trigger)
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

    double SaveNew(Trigger trigger)
    {
        m_driver.Click(IDC_CLEAR);
        m_driver.TypeNote(Typed(kNew));
        const double ms = TimedCommand(IDC_SAVE, trigger, {"Record Added!"}, 20, "save of a new note");
        AdminDelete(kNew);
        return ms;
    }

    double SaveOpened(Trigger trigger)
    {
        AdminRestore(kOpened);
        DoubleClick(View()->viewport(), PointAt(kOpened.subject));
        Require(m_driver.Text(IDC_NOTES) == kOpened.notes.str(), "the note to save did not open");
        m_driver.Type(IDC_NOTES, kEdited.notes.str());
        return TimedCommand(IDC_SAVE, trigger, {"Record Updated!"}, 20, "save of an opened note");
    }

    double Delete(Trigger trigger)
    {
        AdminInsert(kDoomed);
        m_driver.Type(IDC_SEARCHTEXT, kDoomed.subject.str());
        m_driver.Click(IDC_SEARCH);
        Require(m_driver.Select(kDoomed.subject.str()), "the note to delete is not listed");
        return TimedCommand(IDC_DELETE, trigger, {"Record Deleted!"}, 20, "delete");
    }

    double Search(const SearchSet& set, Trigger trigger)
    {
        m_driver.Click(IDC_RELOAD);
        m_driver.Type(IDC_SEARCHTEXT, set.typed);
        const double ms = TimedCommand(IDC_SEARCH, trigger, {}, set.expected, "search");
        // What the view still does once the handler is done, for the record.
        const Clock::time_point start = Clock::now();
        Drain();
        m_lastLayoutMs = MillisecondsSince(start);
        return ms;
    }

    // Of the last timed command: the list's merge, and the view's layout
    // after a search (outside the timing).
    double LastMergeMs() const { return m_lastMergeMs; }
    double LastLayoutMs() const { return m_lastLayoutMs; }

private:
    CListBox& List() { return m_driver.Dialog().m_listSubjects; }
    QListView* View() const { return qobject_cast<QListView*>(m_driver.Control(IDC_SUBJECTLIST)); }

    double TimedCommand(int button, Trigger trigger, const std::vector<std::string>& boxes, int listed,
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
    void SettleFor(Trigger trigger)
    {
        if (trigger == Trigger::Mouse)
            SettleWindow(m_driver.Dialog().GetWidget());
    }

    // Selects the entry, listing afresh when it is not there, and gives the
    // point a double-click on it goes to.
    QPoint PointAt(const CString& entry)
    {
        if (!m_driver.Select(entry.str())) {
            m_driver.Click(IDC_RELOAD);
            Require(m_driver.Select(entry.str()), "'" + entry.str() + "' is not listed");
        }
        Drain();
        QListView* view = View();
        return view->visualRect(view->currentIndex()).center();
    }

    void ExpectBoxes(const std::vector<std::string>& texts, const std::string& what)
    {
        std::vector<std::string> shown;
        for (const RecordedBox& box : m_driver.TakeBoxes())
            shown.push_back(box.caption + ": " + box.text);
        ExpectTexts(shown, texts, what);
    }

    DialogDriver m_driver;
    double m_lastMergeMs = 0;
    double m_lastLayoutMs = 0;
};

// The same window written straight on Qt Widgets, driven the same way: its
// buttons clicked with the mouse, its list double-clicked, message boxes
// answered at once.
class PlainProgram {
public:
    PlainProgram()
        : m_window([this](QMessageBox::Icon, const QString& caption, const QString& text) {
              m_boxes.push_back((caption + QStringLiteral(": ") + text).toStdString());
          })
    {
        m_window.show();
    }

    QWidget* Window() { return &m_window; }

    double LogIn()
    {
        if (m_window.logout->isEnabled())
            QTest::mouseClick(m_window.logout, Qt::LeftButton);
        Type(m_window.loginId, kLogin.loginId);
        Type(m_window.password, kLogin.password);
        return TimedClick(m_window.login, {}, 20, "the plain login");
    }

    double Open()
    {
        const QPoint where = PointAt(kOpened.subject);
        SettleWindow(&m_window);
        const Clock::time_point start = Clock::now();
        DoubleClick(m_window.subjects->viewport(), where);
        const double ms = MillisecondsSince(start);
        ExpectTexts(std::exchange(m_boxes, {}), {}, "the plain open");
        Require(m_window.notes->toPlainText().toStdString() == kOpened.notes.str(), "the plain open showed another note");
        return ms;
    }

    double SaveNew()
    {
        QTest::mouseClick(m_window.clear, Qt::LeftButton);
        TypeNote(kNew);
        const double ms = TimedClick(m_window.save, {"Record Added!"}, 20, "the plain save of a new note");
        AdminDelete(kNew);
        return ms;
    }

    double SaveOpened()
    {
        AdminRestore(kOpened);
        DoubleClick(m_window.subjects->viewport(), PointAt(kOpened.subject));
        Require(m_window.notes->toPlainText().toStdString() == kOpened.notes.str(), "the plain note to save did not open");
        Type(m_window.notes, kEdited.notes.str());
        return TimedClick(m_window.save, {"Record Updated!"}, 20, "the plain save of an opened note");
    }

    double Delete()
    {
        AdminInsert(kDoomed);
        Type(m_window.searchText, kDoomed.subject.str());
        QTest::mouseClick(m_window.search, Qt::LeftButton);
        PointAt(kDoomed.subject);
        return TimedClick(m_window.remove, {"Record Deleted!"}, 20, "the plain delete");
    }

    double Search(const SearchSet& set)
    {
        QTest::mouseClick(m_window.reload, Qt::LeftButton);
        Type(m_window.searchText, set.typed);
        return TimedClick(m_window.search, {}, set.expected, "the plain search");
    }

private:
    // Replaces the box's text as typing would.
    static void Type(QWidget* box, const std::string& text)
    {
        const QString typed = QString::fromStdString(text);
        if (auto* line = qobject_cast<QLineEdit*>(box)) {
            line->selectAll();
            line->insert(typed);
        } else if (auto* multiLine = qobject_cast<QPlainTextEdit*>(box)) {
            multiLine->selectAll();
            multiLine->insertPlainText(typed);
        }
    }

    void TypeNote(const BareNote& note)
    {
        Type(m_window.date, note.date.str());
        Type(m_window.subject, note.subject.str());
        Type(m_window.keywords, note.keywords.str());
        Type(m_window.notes, note.notes.str());
        Type(m_window.remarks, note.remarks.str());
    }

    double TimedClick(QPushButton* button, const std::vector<std::string>& boxes, int listed, const char* what)
    {
        SettleWindow(&m_window);
        ExpectTexts(std::exchange(m_boxes, {}), {}, "the plain set-up");
        const Clock::time_point start = Clock::now();
        QTest::mouseClick(button, Qt::LeftButton);
        const int count = m_window.subjects->model()->rowCount();
        const double ms = MillisecondsSince(start);
        ExpectTexts(std::exchange(m_boxes, {}), boxes, what);
        Require(count == listed, std::string(what) + " listed " + std::to_string(count) + " subjects, not "
                                     + std::to_string(listed));
        return ms;
    }

    // Selects the entry, listing afresh when it is not there, and gives the
    // point a double-click on it goes to.
    QPoint PointAt(const CString& entry)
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
        m_window.subjects->scrollTo(found.first());
        m_window.subjects->setCurrentIndex(found.first());
        Drain();
        return m_window.subjects->visualRect(found.first()).center();
    }

    PlainNotesWindow m_window;
    std::vector<std::string> m_boxes;
};

// Whether two rectangles differ by no more than slack pixels on any edge.
bool Near(const QRect& a, const QRect& b, int slack)
{
    return std::abs(a.left() - b.left()) <= slack && std::abs(a.top() - b.top()) <= slack
        && std::abs(a.right() - b.right()) <= slack && std::abs(a.bottom() - b.bottom()) <= slack;
}

// The plain window must be the program's window, control for control: the
// same kinds, places, sizes and style, in the same order, the same font and
// size. A label may sit a few pixels off: the program fits each one into the room
// around it, the plain window only widens one that would be cut.
void RequireSameWindow(QWidget* program, QWidget* plain)
{
    constexpr int kLabelSlack = 4;
    Require(program->size() == plain->size() && program->font() == plain->font()
                && program->windowFlags() == plain->windowFlags() && program->windowTitle() == plain->windowTitle(),
            "the plain window's size, font, flags or title differ from the program's");
    const QList<QWidget*> ours = program->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    const QList<QWidget*> theirs = plain->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    Require(ours.size() == theirs.size(), "the plain window has another number of controls");
    for (qsizetype index = 0; index < ours.size(); ++index) {
        const QWidget* control = ours[index];
        const QWidget* twin = theirs[index];
        const bool label = qobject_cast<const QLabel*>(control) != nullptr;
        const bool placed = label ? Near(control->geometry(), twin->geometry(), kLabelSlack)
                                        && static_cast<const QLabel*>(control)->text() == static_cast<const QLabel*>(twin)->text()
                                  : control->geometry() == twin->geometry();
        Require(control->inherits(twin->metaObject()->className()) && placed && control->isEnabled() == twin->isEnabled()
                    && control->focusPolicy() == twin->focusPolicy() && control->style() == twin->style(),
                "control " + std::to_string(index) + " of the plain window differs from the program's");
    }
}

struct Timings {
    std::vector<double> program;
    std::vector<double> handler;
    std::vector<double> baseline;
    std::vector<double> plain;
};

// Rotates which side goes first, so drift and warm caches favour none; one
// untimed round first pays for first connections and lazy set-up.
Timings Measure(const std::string& name, int runs, const std::function<double(Trigger)>& program,
                const std::function<double()>& baseline, const std::function<double()>& plain)
{
    std::vector<std::function<double()>> sides = {[&] { return program(Trigger::Mouse); },
                                                  [&] { return program(Trigger::Handler); },
                                                  baseline, plain};
    const std::vector<std::string> labels = {"program", "handler", "bare", "plain Qt"};
    for (const auto& side : sides)
        side();
    const std::size_t count = sides.size();
    std::vector<std::vector<double>> samples(count);
    for (int run = 0; run < runs; ++run)
        for (std::size_t step = 0; step < count; ++step) {
            const std::size_t side = (static_cast<std::size_t>(run) + step) % count;
            samples[side].push_back(sides[side]());
        }
    if (std::getenv("KIVRANO_BENCH_SAMPLES")) {
        for (std::size_t side = 0; side < count; ++side) {
            std::fprintf(stderr, "  %s, %s:", name.c_str(), labels[side].c_str());
            for (double ms : samples[side])
                std::fprintf(stderr, " %.3f", ms);
            std::fprintf(stderr, "\n");
        }
    }
    return {samples[0], samples[1], samples[2], samples[3]};
}

void Progress(const std::string& what)
{
    std::fprintf(stderr, "kivrano_bench: %s\n", what.c_str());
}

// Medians of one side against another; judged when a target is given.
void Against(RatioTable& table, const std::string& name, const std::vector<double>& measured,
             const std::vector<double>& floor, double target = 0)
{
    if (target > 0)
        table.Judged(name, Median(measured), Median(floor), target);
    else
        table.Info(name, Median(measured), Median(floor), "");
}

// A single-note command: the program against the same window in plain Qt,
// its handler alone against the bare client, and, for the record, the
// program against the bare client.
void Command(RatioTable& table, const std::string& name, const Timings& timings)
{
    Against(table, name + ": program ÷ plain Qt", timings.program, timings.plain, kPlainTarget);
    Against(table, name + ": handler alone ÷ bare", timings.handler, timings.baseline, kSingleNoteTarget);
    Against(table, name + ": program ÷ bare", timings.program, timings.baseline);
}

// A search: the program against the bare client, judged when a target is
// given; its handler alone and the plain Qt window for the record.
void Ratio(RatioTable& table, const std::string& name, const Timings& timings, double target)
{
    Against(table, name + ": program ÷ bare", timings.program, timings.baseline, target);
    Against(table, name + ": handler alone ÷ bare", timings.handler, timings.baseline);
    Against(table, name + ": program ÷ plain Qt", timings.program, timings.plain);
}

std::string WithCommas(long long number)
{
    std::string digits = std::to_string(number);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), 1, ',');
    return digits;
}

std::map<std::string, long long> KeyValues(const std::string& text)
{
    std::map<std::string, long long> values;
    std::istringstream lines(text);
    std::string key;
    long long value = 0;
    while (lines >> key >> value)
        values[key] = value;
    return values;
}

long long SinceSpawn(const ChildRun& run, long long steadyNanoseconds)
{
    return steadyNanoseconds
        - std::chrono::duration_cast<std::chrono::nanoseconds>(run.spawned.time_since_epoch()).count();
}

// Start-up of one program, unchanged, with the first-window probe preloaded:
// milliseconds from spawning it to its application object, its first window
// shown and its first frame painted.
struct StartTimes {
    double application;
    double shown;
    double painted;
};

StartTimes StartOnce(const std::string& program)
{
    const ChildRun run = RunChild({program}, {"QT_QPA_PLATFORM=offscreen", "LD_PRELOAD=" KIVRANO_BENCH_PROBE},
                                  3, false, 30);
    const std::map<std::string, long long> times = KeyValues(run.report);
    Require(run.exitedCleanly && times.count("application") && times.count("shown") && times.count("painted"),
            program + " showed no window within 30 s");
    return {SinceSpawn(run, times.at("application")) / 1e6, SinceSpawn(run, times.at("shown")) / 1e6,
            SinceSpawn(run, times.at("painted")) / 1e6};
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QuietOffscreenWarnings();
    const char* socket = RequireServerSocket();
    RatioTable table("measured", "floor");

    Progress("single-note commands on a table of 1,000 notes");
    FillSmallTable({Stored(kOpened)});
    Program program;
    PlainProgram plain;
    RequireSameWindow(program.Window(), plain.Window());
    const std::string login = "login and list of 20";
    Command(table, login, Measure(login, kSingleNoteRuns, [&](Trigger how) { return program.LogIn(how); }, [] {
        const Clock::time_point start = Clock::now();
        const std::vector<CString> subjects = BareListSubjects(kLogin);
        const double ms = MillisecondsSince(start);
        Require(subjects.size() == 20, "the bare listing did not list 20");
        return ms;
    }, [&] { return plain.LogIn(); }));
    const std::string open = "open a note";
    Command(table, open, Measure(open, kSingleNoteRuns, [&](Trigger how) { return program.Open(how); }, [] {
        BareNote note;
        const Clock::time_point start = Clock::now();
        const bool found = BareOpen(kLogin, kOpened.subject, note);
        const double ms = MillisecondsSince(start);
        Require(found && note.notes == kOpened.notes, "the bare open read another note");
        return ms;
    }, [&] { return plain.Open(); }));
    const std::string saveNew = "save a new note (check + insert)";
    Command(table, saveNew, Measure(saveNew, kSingleNoteRuns, [&](Trigger how) { return program.SaveNew(how); }, [] {
        std::vector<CString> relisted;
        const Clock::time_point start = Clock::now();
        const bool saved = BareSaveNew(kLogin, kNew, relisted);
        const double ms = MillisecondsSince(start);
        Require(saved && relisted.size() == 20, "the bare save of a new note failed");
        AdminDelete(kNew);
        return ms;
    }, [&] { return plain.SaveNew(); }));
    const std::string saveOpened = "save an opened note";
    Command(table, saveOpened, Measure(saveOpened, kSingleNoteRuns, [&](Trigger how) { return program.SaveOpened(how); }, [] {
        AdminRestore(kOpened);
        std::vector<CString> relisted;
        const Clock::time_point start = Clock::now();
        const unsigned long long matched = BareSaveOpened(kLogin, kEdited, relisted);
        const double ms = MillisecondsSince(start);
        Require(matched == 1 && relisted.size() == 20, "the bare update matched no note");
        return ms;
    }, [&] { return plain.SaveOpened(); }));
    const std::string remove = "delete a note";
    Command(table, remove, Measure(remove, kSingleNoteRuns, [&](Trigger how) { return program.Delete(how); }, [] {
        AdminInsert(kDoomed);
        std::vector<CString> relisted;
        const Clock::time_point start = Clock::now();
        BareDelete(kLogin, kDoomed.subject, relisted);
        const double ms = MillisecondsSince(start);
        Require(relisted.size() == 20, "the bare delete did not list 20 again");
        return ms;
    }, [&] { return plain.Delete(); }));

    Progress("filling a table of 300,000 notes");
    FillSearchTable();
    std::map<int, double> programSearch;
    std::vector<double> merges;
    std::vector<double> layouts;
    auto MeasureSearch = [&](const SearchSet& set, const std::string& name) {
        Progress(name);
        const bool largest = &set == &SearchSets().back();
        return Measure(name, kSearchRuns, [&](Trigger how) {
            const double ms = program.Search(set, how);
            if (largest && how == Trigger::Mouse) {
                merges.push_back(program.LastMergeMs());
                layouts.push_back(program.LastLayoutMs());
            }
            return ms;
        }, [&] {
            const Clock::time_point start = Clock::now();
            const std::vector<CString> subjects = BareSearch(kLogin, set.typed);
            const double ms = MillisecondsSince(start);
            Require(static_cast<int>(subjects.size()) == set.expected, "the bare search listed another count");
            return ms;
        }, [&] { return plain.Search(set); });
    };
    for (const SearchSet& set : SearchSets()) {
        const std::string name = "search returning " + WithCommas(set.expected) + " subjects";
        const bool largest = &set == &SearchSets().back();
        const Timings timings = MeasureSearch(set, name);
        programSearch[set.expected] = Median(timings.program);
        Ratio(table, name, timings, largest ? kSearchTarget : 0);
    }
    const double growth = programSearch.at(300'000) / programSearch.at(100'000);
    table.JudgedValue("program's search growth, 100,000 → 300,000", Ms(programSearch.at(300'000)), "", growth,
                      Fixed(growth, 2) + "×", kGrowthTarget, "≤ " + Fixed(kGrowthTarget, 1));
    table.Note("(info) of the 300,000 search: the list's merge (sort)", Ms(Median(merges)));
    table.Note("(info) then the view's layout, not timed above", Ms(Median(layouts)));

    // The list sorts by the user's locale: the same search with the keys of
    // a real collation rather than folded code points.
    const std::string runLocale = std::getenv("LC_ALL") ? std::getenv("LC_ALL") : "";
    setenv("LC_ALL", kCollatedLocale, 1);
    merges.clear();
    const std::string collatedName =
        "search returning " + WithCommas(SearchSets().back().expected) + " subjects, " + kCollatedLocale;
    Ratio(table, collatedName, MeasureSearch(SearchSets().back(), collatedName), kSearchTarget);
    table.Note(std::string("(info) of it: the list's merge (sort) by ") + kCollatedLocale, Ms(Median(merges)));
    setenv("LC_ALL", runLocale.c_str(), 1);

    Progress("heap cost of listing 300,000 subjects");
    const ChildRun memoryRun = RunChild({KIVRANO_BENCH_MEMORY_PROBE, SearchSets().back().typed,
                                         SearchSets().front().typed}, {}, 1, true, 180);
    const std::map<std::string, long long> memory = KeyValues(memoryRun.report);
    Require(memoryRun.exitedCleanly && memory.count("program_peak"), "the memory probe failed");
    const double rows = static_cast<double>(memory.at("rows"));
    auto PerRow = [&](const char* key) { return static_cast<double>(memory.at(key)) / rows; };
    const double textPerSubject = PerRow("text_bytes");
    // The program's peak heap over its search (handler, merge, the view's
    // layout) minus the heap the bare client holds for the stored result of
    // the same rows, per listed subject, minus the subject's own bytes: what
    // listing costs on top of the result every client must hold.
    const double beyondText = PerRow("program_peak") - PerRow("fetch_held") - textPerSubject;
    table.JudgedValue("peak heap per listed subject beyond the result and its text",
                      Fixed(PerRow("program_peak"), 0, " B/row"), Fixed(PerRow("fetch_held"), 0, " B/row held"),
                      beyondText, Fixed(beyondText, 0, " B"), kBytesPerSubjectTarget,
                      "≤ " + Fixed(kBytesPerSubjectTarget, 0) + " B");
    table.Note("(info) same, against the bare fetch's own peak", "", Fixed(PerRow("fetch_peak"), 0, " B/row peak"),
               Fixed(PerRow("program_peak") - PerRow("fetch_peak") - textPerSubject, 0, " B"));
    table.Note("(info) heap the list keeps per subject beyond its text",
               Fixed(PerRow("program_retained") - textPerSubject, 0, " B"));

    Progress("the mariadb client on the 300,000 search");
    const std::string largestStatement = SearchSubjectsStatement(EncodeNoteText(SearchSets().back().typed));
    std::vector<double> client;
    for (int run = 0; run <= kClientRuns; ++run) {
        const ChildRun clientRun = RunChild({"mariadb", "--no-defaults", std::string("--socket=") + socket,
                                             std::string("--user=") + kLogin.loginId,
                                             "--password=" + kLogin.password, "--default-character-set=utf8mb4",
                                             "-N", "-B", "MyData", "-e", largestStatement},
                                            {}, -1, true, 60);
        Require(clientRun.exitedCleanly, "the mariadb client failed");
        // The first run only warms the server's and the file cache.
        if (run > 0)
            client.push_back(std::chrono::duration<double, std::milli>(clientRun.ended - clientRun.spawned).count());
    }
    const double clientMs = Median(client);
    table.Note("(reference) mariadb -N -B -e, 300,000 search, to /dev/null", Ms(programSearch.at(300'000)),
               Ms(clientMs) + " (client)", Fixed(programSearch.at(300'000) / clientMs, 3));

    Progress("start-up, to the first window");
    StartOnce(KIVRANO_BENCH_PROGRAM);
    StartOnce(KIVRANO_BENCH_PLAIN_PROGRAM);
    Timings applicationStarted;
    Timings shown;
    Timings painted;
    for (int run = 0; run < kStartRuns; ++run) {
        const bool programFirst = run % 2 == 0;
        const StartTimes first = StartOnce(programFirst ? KIVRANO_BENCH_PROGRAM : KIVRANO_BENCH_PLAIN_PROGRAM);
        const StartTimes second = StartOnce(programFirst ? KIVRANO_BENCH_PLAIN_PROGRAM : KIVRANO_BENCH_PROGRAM);
        const StartTimes& ours = programFirst ? first : second;
        const StartTimes& theirs = programFirst ? second : first;
        applicationStarted.program.push_back(ours.application);
        applicationStarted.plain.push_back(theirs.application);
        shown.program.push_back(ours.shown);
        shown.plain.push_back(theirs.shown);
        painted.program.push_back(ours.painted);
        painted.plain.push_back(theirs.painted);
    }
    // Within 1.10 of the same window is within the 1.3 asked of start-up too.
    Against(table, "start-up to the first shown window ÷ the same window in plain Qt", shown.program, shown.plain,
            kPlainTarget);
    Against(table, "(info) of which: to the application object, ÷ plain Qt", applicationStarted.program,
            applicationStarted.plain);
    Against(table, "(info) start-up to the first painted frame, ÷ plain Qt", painted.program, painted.plain);

    std::printf("\nKivrano benchmarks: medians of %d runs per single-note command, %d per search, %d per start-up;\n"
                "program, handler and bare runs interleaved. Search table: 300,000 subjects of %s bytes on average.\n\n",
                kSingleNoteRuns, kSearchRuns, kStartRuns, Fixed(textPerSubject, 1).c_str());
    table.Print();
    return 0;
}
