// Kivrano against its floors: each command on the real dialog next to the
// same window in plain Qt and the same database work on the bare client,
// the heap a big search costs, and start-up; medians of interleaved runs, printed as one table with a
// verdict per target. Run by bench/run.sh, which gives it a throwaway
// server; a missed target is printed, not an error.

#include "bare_driver.h"
#include "bench_data.h"
#include "bench_table.h"
#include "bench_util.h"
#include "child_run.h"
#include "interleave.h"
#include "plain_driver.h"
#include "program_driver.h"
#include "same_window.h"
#include "single_note_commands.h"
#include "start_up.h"
#include "table_shelf.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>

namespace {

constexpr int kSingleNoteRuns = 200;
constexpr int kSearchRuns = 7;
// Its searches are shorter, and a growth is a ratio of two noisy sides.
constexpr int kGrowthRuns = 15;
constexpr int kStartRuns = 40;

constexpr double kPlainTarget = 1.10;
constexpr double kSlotTarget = 1.05;
constexpr double kSearchTarget = 1.3;
constexpr double kGrowthTarget = 3.3;
constexpr double kBytesPerSubjectTarget = 200;

// The searches run once more under a language's collation.
constexpr const char* kCollatedLocale = "de_DE.UTF-8";

// The program and its two floors, each driven its own way.
struct Drivers {
    ProgramDriver program;
    BareDriver bare;
    PlainDriver plain;
};

// The two sides of one line, taking turns with each other and with no
// other side: a side runs a little faster or slower with what runs around
// it (the clicked windows repaint, the bare client mostly waits), so a
// ratio is only the same in any company when its sides keep their own.
struct Pair {
    Samples measured;
    Samples floor;
};

Pair Compare(const std::string& name, int runs, Side measured, Side floor)
{
    const std::vector<Samples> samples = Interleave(name, runs, {std::move(measured), std::move(floor)});
    return {samples[0], samples[1]};
}

void Progress(const std::string& what)
{
    std::fprintf(stderr, "kivrano_bench: %s\n", what.c_str());
}

std::string WithCommas(long long number)
{
    std::string digits = std::to_string(number);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), 1, ',');
    return digits;
}

// The clicks are only held to the plain window while it is the program's
// window.
void RequireSameWindow(Drivers& drivers)
{
    const std::string difference = WindowDifference(drivers.program.Window(), drivers.plain.Window());
    Require(difference.empty(), difference);
}

// Each single-note command: the program against the same window in plain
// Qt, its handler alone against the plain window's slot alone, and, for
// the record, the handler alone against the bare client: what the widget
// work costs on top of the database work.
void MeasureSingleNoteCommands(RatioTable& table, Drivers& drivers)
{
    Progress("single-note commands on a table of 1,000 notes");
    FillSmallTable({Stored(kOpened)});
    for (const SingleNoteCommand& command : kSingleNoteCommands) {
        const std::string name = command.name;
        auto program = [&](Trigger how) { return [&, how] { return (drivers.program.*command.program)(how); }; };
        auto plain = [&](Trigger how) { return [&, how] { return (drivers.plain.*command.plain)(how); }; };
        const Pair clicked = Compare(name + ", clicked", kSingleNoteRuns, {"program", program(Trigger::Mouse)},
                                     {"plain Qt", plain(Trigger::Mouse)});
        table.Judged(name + ": program ÷ plain Qt", clicked.measured, clicked.floor, kPlainTarget);
        const Pair alone = Compare(name + ", alone", kSingleNoteRuns, {"handler", program(Trigger::Handler)},
                                   {"plain Qt slot", plain(Trigger::Handler)});
        table.Judged(name + ": handler alone ÷ plain Qt slot alone", alone.measured, alone.floor, kSlotTarget);
        const Pair bare = Compare(name + ", against bare", kSingleNoteRuns, {"handler", program(Trigger::Handler)},
                                  {"bare", [&] { return (drivers.bare.*command.bare)(); }});
        table.Info(name + ": handler alone ÷ bare", bare.measured, bare.floor, "widget work");
    }
}

// What the list does after a search's handler has returned, by run, for
// the record.
struct ListWork {
    Samples merges;
    Samples layouts;
};

// A search clicked in the program against the bare client.
Pair MeasureSearch(Drivers& drivers, const SearchSet& set, const std::string& name, ListWork* listWork)
{
    Progress(name);
    return Compare(name, kSearchRuns,
                   {"program",
                    [&] {
                        const double ms = drivers.program.Search(set, Trigger::Mouse);
                        if (listWork) {
                            listWork->merges.push_back(drivers.program.LastMergeMs());
                            listWork->layouts.push_back(drivers.program.LastLayoutMs());
                        }
                        return ms;
                    }},
                   {"bare", [&] { return drivers.bare.Search(set); }});
}

// A search: the program against the bare client, judged when a target is
// given.
void AddSearchLine(RatioTable& table, const std::string& name, const Pair& search, std::optional<double> target)
{
    if (target)
        table.Judged(name + ": program ÷ bare", search.measured, search.floor, *target);
    else
        table.Info(name + ": program ÷ bare", search.measured, search.floor);
}

// Every search of the big table, then the largest once more with the list
// in a real collation's order rather than by folded code points.
void MeasureSearches(RatioTable& table, Drivers& drivers)
{
    Progress("filling a table of 300,000 notes");
    FillSearchTable();
    const SearchSet& largest = SearchSets().back();
    ListWork listWork;
    for (const SearchSet& set : SearchSets()) {
        const std::string name = "search returning " + WithCommas(set.expected) + " subjects";
        const bool isLargest = &set == &largest;
        const Pair search = MeasureSearch(drivers, set, name, isLargest ? &listWork : nullptr);
        AddSearchLine(table, name, search, isLargest ? std::optional(kSearchTarget) : std::nullopt);
    }
    table.Note("(info) of the 300,000 search: the list's merge (sort)", {Ms(Median(listWork.merges))});
    table.Note("(info) then the view's layout, not timed above", {Ms(Median(listWork.layouts))});

    const std::string runLocale = std::getenv("LC_ALL") ? std::getenv("LC_ALL") : "";
    setenv("LC_ALL", kCollatedLocale, 1);
    const std::string collatedName =
        "search returning " + WithCommas(largest.expected) + " subjects, " + kCollatedLocale;
    ListWork collatedWork;
    AddSearchLine(table, collatedName, MeasureSearch(drivers, largest, collatedName, &collatedWork), kSearchTarget);
    table.Note(std::string("(info) of it: the list's merge (sort) by ") + kCollatedLocale,
               {Ms(Median(collatedWork.merges))});
    setenv("LC_ALL", runLocale.c_str(), 1);
}

// How the program's search grows with what it lists: 100,000 subjects of a
// table of 100,000 against 300,000 of 300,000, the two tables taking turns.
// On one table of 300,000 both searches would read every row, and the scan
// would hide how the rest grows. Leaves the program an empty table.
void MeasureSearchGrowth(RatioTable& table, Drivers& drivers)
{
    Progress("search growth, 100,000 of 100,000 notes against 300,000 of 300,000");
    TestServer& server = TestServer::Get();
    const std::string larger = "kivrano_growth_300000";
    const std::string smaller = "kivrano_growth_100000";
    const SearchSet& largest = SearchSets().back();
    const SearchSet smallerSet{largest.typed, 100'000};
    for (const std::string& copy : {larger, smaller}) {
        server.Execute("DROP TABLE IF EXISTS " + copy);
        server.Execute("CREATE TABLE " + copy + " LIKE kivrano_info");
    }
    // The 100,000 that begin with "no": the rows the search of 100,000
    // above lists, now alone in their table.
    const std::string columns = " (DateTaken,Subject,Keywords,Notes,Remarks) SELECT DateTaken,Subject,Keywords,"
                                "Notes,Remarks FROM kivrano_info";
    server.Execute("INSERT INTO " + larger + columns);
    server.Execute("INSERT INTO " + smaller + columns + " WHERE Subject LIKE 'no%'");
    TableShelf shelf;
    const Pair growth = Compare("search growth", kGrowthRuns,
                                {"300,000 of 300,000", [&] {
                                     shelf.Use(larger);
                                     return drivers.program.Search(largest, Trigger::Mouse);
                                 }},
                                {"100,000 of 100,000", [&] {
                                     shelf.Use(smaller);
                                     return drivers.program.Search(smallerSet, Trigger::Mouse);
                                 }});
    table.JudgedGrowth("program's search growth, 100,000 of 100,000 notes → 300,000 of 300,000", growth.measured,
                       growth.floor, kGrowthTarget);
    shelf.Clear({larger, smaller});
}

// The program's peak heap over its search of 300,000 subjects (handler,
// merge, the view's layout) minus the heap the bare client holds for the
// stored result of the same rows, per listed subject, minus the subject's
// own bytes: what listing costs on top of the result every client must
// hold. Gives the subjects' average bytes. Then what the process keeps
// resident as the search is repeated.
double MeasureHeap(RatioTable& table)
{
    Progress("heap cost of listing 300,000 subjects");
    const ChildRun memoryRun = RunChild({KIVRANO_BENCH_MEMORY_PROBE, SearchSets().back().typed,
                                         SearchSets().front().typed}, {}, 1, true, 180);
    const std::map<std::string, long long> memory = ReportValues(memoryRun);
    Require(memoryRun.exitedCleanly && memory.count("program_peak"), "the memory probe failed");
    const double rows = static_cast<double>(memory.at("rows"));
    auto PerRow = [&](const char* key) { return static_cast<double>(memory.at(key)) / rows; };
    const double textPerSubject = PerRow("text_bytes");
    const double beyondText = PerRow("program_peak") - PerRow("fetch_held") - textPerSubject;
    table.JudgedValue("peak heap per listed subject beyond the result and its text",
                      {Fixed(PerRow("program_peak"), 0, " B/row"), Fixed(PerRow("fetch_held"), 0, " B/row held")},
                      beyondText, beyondText, Fixed(beyondText, 0, " B"), kBytesPerSubjectTarget,
                      "≤ " + Fixed(kBytesPerSubjectTarget, 0) + " B");
    table.Note("(info) same, against the bare fetch's own peak", {"", Fixed(PerRow("fetch_peak"), 0, " B/row peak")},
               Fixed(PerRow("program_peak") - PerRow("fetch_peak") - textPerSubject, 0, " B"));
    table.Note("(info) heap the list keeps per subject beyond its text",
               {Fixed(PerRow("program_retained") - textPerSubject, 0, " B")});
    auto Mb = [&](const char* key) { return Fixed(static_cast<double>(memory.at(key)) / 1e6, 0); };
    table.Note("(info) resident after 1, 10, 50 searches of 300,000 (heap then)",
               {Mb("rss_after_1") + " / " + Mb("rss_after_10") + " / " + Mb("rss_after_50") + " MB",
                "(" + Mb("heap_after_50") + " MB)"});
    return textPerSubject;
}

struct StartSamples {
    Samples application;
    Samples shown;
    Samples painted;

    void Add(const StartTimes& times)
    {
        application.push_back(times.application);
        shown.push_back(times.shown);
        painted.push_back(times.painted);
    }
};

// The built program and the plain Qt program, each as a new process, to
// their first window.
void MeasureStartUp(RatioTable& table)
{
    Progress("start-up, to the first window");
    const std::string programs[] = {KIVRANO_BENCH_PROGRAM, KIVRANO_BENCH_PLAIN_PROGRAM};
    StartSamples runs[2];
    TakeTurns(2, kStartRuns, [&](std::size_t side, bool timed) {
        const StartTimes times = StartOnce(programs[side], KIVRANO_BENCH_PROBE);
        if (timed)
            runs[side].Add(times);
    });
    const StartSamples& program = runs[0];
    const StartSamples& plain = runs[1];
    PrintSamples("start-up to the first shown window", {"program", "plain Qt"}, {program.shown, plain.shown});
    // Within 1.10 of the same window is within the 1.3 asked of start-up too.
    table.Judged("start-up to the first shown window ÷ the same window in plain Qt", program.shown, plain.shown,
                 kPlainTarget);
    table.Info("(info) of which: to the application object, ÷ plain Qt", program.application, plain.application);
    table.Info("(info) start-up to the first painted frame, ÷ plain Qt", program.painted, plain.painted);
}

void PrintTable(const RatioTable& table, double textPerSubject)
{
    std::printf("\nKivrano benchmarks: medians of %d runs per single-note command, %d per search (%d for its growth),"
                " %d per start-up;\n"
                "the two sides of each line take turns. Search table: 300,000 subjects of %s bytes on average.\n\n",
                kSingleNoteRuns, kSearchRuns, kGrowthRuns, kStartRuns, Fixed(textPerSubject, 1).c_str());
    table.Print();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QuietOffscreenWarnings();
    RequireServerSocket();
    RatioTable table("measured", "floor");

    Drivers drivers;
    RequireSameWindow(drivers);
    MeasureSingleNoteCommands(table, drivers);
    MeasureSearches(table, drivers);
    const double textPerSubject = MeasureHeap(table);
    MeasureSearchGrowth(table, drivers);
    MeasureStartUp(table);
    PrintTable(table, textPerSubject);
    return 0;
}
