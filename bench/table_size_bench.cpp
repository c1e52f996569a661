// The single-note commands on tables of 1,000, 100,000 and 1,000,000 notes:
// each finds its note through the subject index, so the biggest table must
// cost about what the smallest does. The three tables take turns under the
// program's table name, run by run, so that a busy machine's drift favours
// none. Run by bench/run.sh on its throwaway server.

#include "bench_table.h"
#include "bench_util.h"
#include "dialog_driver.h"
#include "interleave.h"
#include "table_shelf.h"
#include "test_server.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 60;
constexpr double kTarget = 1.2;

// Ids below this are left free for the notes the commands work on, so
// that they come first in the listing of 20. The notes are in their stored
// form; the list shows them decoded.
constexpr int kFirstGeneratedId = 100;

const NoteRow kProbe = Note("2026-03-14", "Quarterly review with O^Brien", "budget", "Kim^s plan, C:`q2`.", "May");
const NoteRow kNew = Note("2026-05-01", "Lunch with Dana", "lunch", "Table for six at noon.", "booked");
const NoteRow kDoomed = Note("2026-01-02", "Kim^s old draft", "old", "Nothing worth keeping.", "delete me");
constexpr const char* kProbeShown = "Quarterly review with O'Brien";
constexpr const char* kDoomedShown = "Kim's old draft";

std::string TableOf(int size)
{
    return "kivrano_n" + std::to_string(size);
}

std::string Values(const NoteRow& row)
{
    return "'" + *row.date + "','" + *row.subject + "','" + *row.keywords + "','" + *row.notes + "','" + *row.remarks
        + "'";
}

void Fill(int size)
{
    TestServer& server = TestServer::Get();
    const std::string table = TableOf(size);
    server.Execute("DROP TABLE IF EXISTS " + table);
    server.Execute("CREATE TABLE " + table + " LIKE kivrano_info_template");
    // Server-side in one statement into the empty table, which InnoDB then
    // loads in bulk and indexes by sorting: a million rows in seconds. The
    // generated subjects are unique by their number.
    server.Execute("SET STATEMENT unique_checks = 0, foreign_key_checks = 0 FOR INSERT INTO " + table
                   + " (NoteId,DateTaken,Subject,Keywords,Notes,Remarks) SELECT seq + "
                   + std::to_string(kFirstGeneratedId) + ", '2026-12-22', CONCAT('note ', seq), 'work', "
                   "REPEAT('Some words of a note. ', 1 + seq % 6), 'none' FROM seq_1_to_"
                   + std::to_string(size - 1));
    server.Execute("INSERT INTO " + table + " (NoteId,DateTaken,Subject,Keywords,Notes,Remarks) VALUES (1,"
                   + Values(kProbe) + ")");
}

void Expect(DialogDriver& driver, const Boxes& boxes, const std::string& what)
{
    const Boxes shown = driver.TakeBoxes();
    Require(shown == boxes, what + " showed other message boxes than expected"
                                + (shown.empty() ? std::string() : ": " + shown[0].caption + " / " + shown[0].text));
}

double Timed(const std::function<void()>& command)
{
    const Clock::time_point start = Clock::now();
    command();
    return MillisecondsSince(start);
}

// One run of a command on the program's table: set-up untimed, then the
// click, handler and relist timed.
using Command = std::function<double(DialogDriver&)>;

struct Case {
    const char* name;
    Command run;
};

const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = {
        {"login and list of 20",
         [](DialogDriver& driver) {
             if (driver.IsEnabled(IDC_LOGOUT))
                 driver.Click(IDC_LOGOUT);
             driver.Type(IDC_LOGINID, TestServer::kLoginId);
             driver.Type(IDC_PASSWORD, TestServer::kPassword);
             const double ms = Timed([&] { driver.Click(IDC_LOGIN); });
             Expect(driver, {}, "login");
             return ms;
         }},
        {"open a note",
         [](DialogDriver& driver) {
             driver.Click(IDC_RELOAD);
             const double ms = Timed([&] { driver.DoubleClick(kProbeShown); });
             Expect(driver, {}, "open");
             Require(driver.Text(IDC_NOTES) == "Kim's plan, C:\\q2\\.", "open showed another note");
             return ms;
         }},
        {"save a new note (check + insert)",
         [](DialogDriver& driver) {
             driver.Click(IDC_CLEAR);
             driver.TypeNote(kNew);
             const double ms = Timed([&] { driver.Click(IDC_SAVE); });
             Expect(driver, {kAdded}, "save of a new note");
             TestServer::Get().Execute("DELETE FROM kivrano_info WHERE Subject = '" + *kNew.subject + "'");
             return ms;
         }},
        {"save an opened note",
         [](DialogDriver& driver) {
             driver.Click(IDC_RELOAD);
             driver.DoubleClick(kProbeShown);
             driver.Type(IDC_REMARKS, "May " + std::to_string(std::rand()));
             const double ms = Timed([&] { driver.Click(IDC_SAVE); });
             Expect(driver, {kUpdated}, "save of an opened note");
             return ms;
         }},
        {"delete a note",
         [](DialogDriver& driver) {
             TestServer::Get().Execute("INSERT INTO kivrano_info (NoteId,DateTaken,Subject,Keywords,Notes,Remarks)"
                                       " VALUES (2," + Values(kDoomed) + ")");
             driver.Click(IDC_RELOAD);
             Require(driver.Select(kDoomedShown), "the note to delete is not listed");
             const double ms = Timed([&] { driver.Click(IDC_DELETE); });
             Expect(driver, {kDeleted}, "delete");
             return ms;
         }},
    };
    return cases;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QuietOffscreenWarnings();
    RequireServerSocket();

    for (int size : kTableSizes) {
        std::fprintf(stderr, "table_size_bench: filling a table of %d notes\n", size);
        Fill(size);
    }

    TableShelf shelf;
    DialogDriver driver;
    driver.SetObserveConnections(false);
    // samples[case][size]
    std::vector<std::vector<Samples>> samples(Cases().size(), std::vector<Samples>(kTableSizes.size()));
    std::fprintf(stderr, "table_size_bench: %d runs of each command on each table\n", kRuns);
    TakeTurns(kTableSizes.size(), kRuns, [&](std::size_t size, bool timed) {
        shelf.Use(TableOf(kTableSizes[size]));
        for (std::size_t command = 0; command < Cases().size(); ++command) {
            const double ms = Cases()[command].run(driver);
            if (timed)
                samples[command][size].push_back(ms);
        }
    });

    std::printf("\nSingle-note commands by table size: medians of %d runs on each table, the tables taking turns\n\n",
                kRuns);
    RatioTable table("on the larger table", "on 1,000 notes");
    for (std::size_t command = 0; command < Cases().size(); ++command) {
        const std::string name = Cases()[command].name;
        PrintSamples(name, kTableSizeNames, samples[command]);
        table.Info(name + ", " + kTableSizeNames[1], samples[command][1], samples[command][0]);
        table.Judged(name + ", " + kTableSizeNames[2], samples[command][2], samples[command][0], kTarget);
    }
    table.Print();
    std::vector<std::string> tables;
    for (int size : kTableSizes)
        tables.push_back(TableOf(size));
    shelf.Clear(tables);
    return 0;
}
