// One desk of a fault run: the real notes dialog on one node (the socket
// MYSQL_UNIX_PORT names), adding, updating, deleting, opening and searching
// notes whose subjects every desk shares, for a bounded time, while the
// nemesis harms the servers. Every handler it runs goes into its history
// with what the desk was told, for the checker.
#include "commands/guarded_block.h"
#include "dialog_driver.h"
#include "fault_history.h"
#include "fault_note.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <random>
#include <thread>

namespace {

// Few enough that desks race on them, enough that adds often find room.
constexpr int kSubjects = 32;

long long Now()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

bool IsError(const Told& told)
{
    return told.caption == kConnectErrorCaption || told.caption == kDuplicateCheckErrorCaption
        || told.caption == kWriteErrorCaption || told.caption == "Error!";
}

class Desk {
public:
    Desk(int id, std::seed_seq& seed, std::ostream& history) : m_id(id), m_random(seed), m_history(history)
    {
        m_driver.SetObserveConnections(false);
    }

    // Logs in, trying again while the node is out.
    bool LogIn(long long until)
    {
        while (Now() < until) {
            m_driver.LogIn();
            if (m_driver.IsEnabled(IDC_SAVE))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return false;
    }

    void RunOne()
    {
        const int choice = Pick(100);
        if (choice < 30)
            Add();
        else if (choice < 55)
            Update();
        else if (choice < 70)
            Delete();
        else if (choice < 85)
            Open(Subject());
        else
            Search();
    }

private:
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_random); }

    // One of the shared subjects, each letter in either case: "nOTe's 07"
    // and "Note's 07" are one subject.
    std::string Subject()
    {
        const int number = Pick(kSubjects);
        std::string subject = "note's " + std::to_string(number / 10) + std::to_string(number % 10);
        for (char& c : subject)
            if (c >= 'a' && c <= 'z' && Pick(2))
                c = static_cast<char>(c - 'a' + 'A');
        return subject;
    }

    std::string NextToken() { return "d" + std::to_string(m_id) + "." + std::to_string(m_serial + 1); }

    // Clicks, records what the handler did and was told, and, as a user
    // reading an error would, waits a moment after one.
    template <typename Click>
    Command Run(CommandKind kind, const std::string& subject, const std::string& token, Click click)
    {
        Command command{m_id, ++m_serial, kind, subject, token, Now(), 0, {}, {}};
        // Begun: should the desk be killed before the click returns, the
        // command still counts as one that may have landed.
        Write(command);
        click();
        command.end = Now();
        for (const RecordedBox& box : m_driver.TakeBoxes())
            command.told.push_back({box.caption, box.text});
        if (kind == CommandKind::Search)
            command.shown = m_driver.ListEntries();
        if (kind == CommandKind::Open && command.told.empty())
            for (const int box : kNoteBoxes)
                command.shown.push_back(m_driver.Text(box));
        Write(command);
        if (std::any_of(command.told.begin(), command.told.end(), IsError))
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return command;
    }

    void Write(const Command& command)
    {
        WriteCommand(m_history, command);
        m_history.flush();
    }

    void Add()
    {
        const std::string subject = Subject();
        const std::string token = NextToken();
        m_driver.Click(IDC_CLEAR);
        m_driver.TypeNote(FaultNote(subject, token));
        Run(CommandKind::Add, subject, token, [&] { m_driver.Click(IDC_SAVE); });
    }

    // Searches for the subject and selects its entry; the entry as listed.
    std::optional<std::string> Find(const std::string& subject)
    {
        m_driver.Type(IDC_SEARCHTEXT, subject);
        const Command search = Run(CommandKind::Search, subject, {}, [&] { m_driver.Click(IDC_SEARCH); });
        for (const std::string& entry : search.shown)
            if (SubjectKey(entry) == SubjectKey(subject) && m_driver.Select(entry))
                return entry;
        return std::nullopt;
    }

    std::optional<std::string> Open(const std::string& subject)
    {
        const std::optional<std::string> entry = Find(subject);
        if (!entry)
            return std::nullopt;
        const Command open = Run(CommandKind::Open, *entry, {}, [&] { m_driver.DoubleClick(*entry); });
        if (!open.told.empty())
            return std::nullopt;
        return entry;
    }

    void Update()
    {
        const std::optional<std::string> entry = Open(Subject());
        if (!entry)
            return;
        const std::string token = NextToken();
        const NoteRow note = FaultNote(*entry, token);
        m_driver.Type(IDC_DATE, *note.date);
        m_driver.Type(IDC_KEYWORDS, *note.keywords);
        m_driver.Type(IDC_NOTES, *note.notes);
        m_driver.Type(IDC_REMARKS, *note.remarks);
        Run(CommandKind::Update, *entry, token, [&] { m_driver.Click(IDC_SAVE); });
    }

    void Delete()
    {
        const std::optional<std::string> entry = Find(Subject());
        if (entry)
            Run(CommandKind::Delete, *entry, {}, [&] { m_driver.Click(IDC_DELETE); });
    }

    // A search that lists several subjects: none may be there twice.
    void Search()
    {
        std::string text = Subject();
        text.pop_back();
        m_driver.Type(IDC_SEARCHTEXT, text);
        Run(CommandKind::Search, text, {}, [&] { m_driver.Click(IDC_SEARCH); });
    }

    const int m_id;
    std::mt19937 m_random;
    std::ostream& m_history;
    DialogDriver m_driver;
    int m_serial = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 5) {
        std::cerr << "usage: fault_desk DESK SEED SECONDS HISTORY\n";
        return 2;
    }
    const int id = std::atoi(argv[1]);
    const unsigned long long seed = std::strtoull(argv[2], nullptr, 10);
    const long long until = Now() + std::atoll(argv[3]) * 1'000'000;
    std::ofstream history(argv[4], std::ios::app);
    if (!history) {
        std::cerr << "fault_desk: cannot write " << argv[4] << "\n";
        return 1;
    }

    // Each desk its own sequence, the same for the same seed: the whole
    // seed and the desk's number go in, so no two runs or desks share one.
    std::seed_seq sequence{static_cast<unsigned>(seed), static_cast<unsigned>(seed >> 32), static_cast<unsigned>(id)};
    Desk desk(id, sequence, history);
    if (!desk.LogIn(until)) {
        std::cerr << "fault_desk " << id << ": could not log in\n";
        return 1;
    }
    while (Now() < until)
        desk.RunOne();
    return history ? 0 : 1;
}
