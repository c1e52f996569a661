// The search against the mariadb client running the same statement with
// its output sent to /dev/null: 300,000 subjects under C.UTF-8 and under
// de_DE.UTF-8, the program timed from the click until the window has
// repainted with the entries shown, the client with and without its own
// start-up, the bare client beside them; with --by-table-size also a
// search returning 1,000 subjects from tables of 1,000, 100,000 and
// 1,000,000 notes of about a kilobyte each.
// Run by bench/run.sh on its throwaway server, offscreen and once more in
// a real window under Xvfb; a missed target is printed, not an error.

#include "bare_driver.h"
#include "bench_data.h"
#include "bench_table.h"
#include "bench_util.h"
#include "child_run.h"
#include "interleave.h"
#include "program_driver.h"
#include "table_shelf.h"

#include "commands/note_statements.h"
#include "commands/note_text.h"

#include <QApplication>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 35;
constexpr int kBySizeRuns = 5;
constexpr double kClientTarget = 1.10;

const char* const kLocales[] = {"C.UTF-8", "de_DE.UTF-8"};

// A search that lists 1,000 subjects from each table: every table holds
// 1,000 subjects that begin with the word, and no other begins or ends
// with it.
const SearchSet kThousand{"kiwi", 1'000};

std::string TableOf(int size)
{
    return "kivrano_search_" + std::to_string(size);
}

// Server-side in one statement into an empty table, loaded in bulk. Notes
// of 900 to 1,100 bytes, as a few paragraphs typed by hand; keywords and
// remarks short.
void FillSized(int size)
{
    TestServer& server = TestServer::Get();
    const std::string table = TableOf(size);
    const std::string every = std::to_string(size / kThousand.expected);
    server.Execute("DROP TABLE IF EXISTS " + table);
    server.Execute("CREATE TABLE " + table + " LIKE kivrano_info_template");
    server.Execute("SET STATEMENT unique_checks = 0, foreign_key_checks = 0 FOR INSERT INTO " + table
                   + " (DateTaken,Subject,Keywords,Notes,Remarks) SELECT '2026-12-22', "
                   "CONCAT(IF(seq % " + every + " = 0, 'kiwi harvest ', 'meeting notes '), seq), 'work, plans', "
                   "REPEAT('Some words of a note. ', 41 + seq % 10), 'none' FROM seq_1_to_"
                   + std::to_string(size));
}

// The mariadb client on a statement, its rows to /dev/null, from its spawn
// to its end.
double ClientRun(const char* socket, const std::string& statement)
{
    const ChildRun run = RunChild({"mariadb", "--no-defaults", std::string("--socket=") + socket,
                                   std::string("--user=") + kLogin.loginId, "--password=" + kLogin.password,
                                   "--default-character-set=utf8mb4", "-N", "-B", "MyData", "-e", statement},
                                  {}, -1, true, 120);
    Require(run.exitedCleanly, "the mariadb client failed");
    return std::chrono::duration<double, std::milli>(run.ended - run.spawned).count();
}

// One search, each side's runs taken in turns: the program from the click
// until the window has repainted with the entries shown, the mariadb
// client, the bare client, and the client's own start-up: the same command
// on a statement that returns nothing (process, library, option parsing,
// connect and login).
struct SearchRuns {
    Samples program;
    Samples client;
    Samples bare;
    Samples clientStartUp;
    // The client's runs less its median start-up: the search alone, as the
    // program, already running and logged in, does it. Less each round's
    // own start-up, its noise would be added to the client's.
    Samples clientSearch;
};

SearchRuns MeasureSearch(const std::string& name, int runs, ProgramDriver& program, BareDriver& bare,
                         const char* socket, const SearchSet& set)
{
    std::fprintf(stderr, "search_bench: %s\n", name.c_str());
    const std::string statement = SearchSubjectsStatement(EncodeNoteText(set.typed));
    const std::vector<Samples> samples =
        Interleave(name, runs,
                   {{"program", [&] { return program.Search(set, Trigger::Mouse, SearchEnd::Shown); }},
                    {"client", [&] { return ClientRun(socket, statement); }},
                    {"bare", [&] { return bare.Search(set); }},
                    {"client start-up", [&] { return ClientRun(socket, "DO 0"); }}});
    SearchRuns search{samples[0], samples[1], samples[2], samples[3], {}};
    const double startUp = Median(search.clientStartUp);
    for (double client : search.client)
        search.clientSearch.push_back(client - startUp);
    return search;
}

// Every line shows the three sides and the client's start-up. The program
// is judged against the client's search less its start-up: a user's search
// in the running program starts no process. The client as spawned is for
// the record, and so, when a target is given, is the bare client.
void AddSearchLines(RatioTable& table, const std::string& name, const SearchRuns& search,
                    std::optional<double> target)
{
    const SideCells sides = {Ms(Median(search.program)), Ms(Median(search.bare)), Ms(Median(search.client)),
                             Ms(Median(search.clientStartUp))};
    const std::string judged = name + ": program ÷ mariadb client less its start-up";
    if (target)
        table.Judged(judged, search.program, search.clientSearch, *target, sides);
    else
        table.Info(judged, search.program, search.clientSearch, "", sides);
    table.Info(name + ": program ÷ mariadb client as spawned", search.program, search.client, "", sides);
    if (target)
        table.Info(name + ": bare MySQL++ ÷ mariadb client less its start-up", search.bare, search.clientSearch, "",
                   sides);
}

// The largest search under each locale.
void MeasureLargest(RatioTable& table, ProgramDriver& program, BareDriver& bare, const char* socket)
{
    const SearchSet& largest = SearchSets().back();
    const std::string runLocale = std::getenv("LC_ALL") ? std::getenv("LC_ALL") : "";
    for (const char* locale : kLocales) {
        setenv("LC_ALL", locale, 1);
        const std::string name = "search returning 300,000 subjects, " + std::string(locale);
        AddSearchLines(table, name, MeasureSearch(name, kRuns, program, bare, socket, largest), kClientTarget);
    }
    setenv("LC_ALL", runLocale.c_str(), 1);
}

// Pages the server has read from disk since it started: the scans below
// are of tables held in its buffer pool, or they measure the disk.
long long PagesReadFromDisk()
{
    return std::stoll(TestServer::Get().QueryValue(
        "SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS WHERE VARIABLE_NAME = 'INNODB_BUFFER_POOL_READS'"));
}

// The search that lists 1,000 subjects, on each table size in turn.
void MeasureByTableSize(RatioTable& table, ProgramDriver& program, BareDriver& bare, const char* socket)
{
    std::vector<std::string> tables;
    for (int size : kTableSizes) {
        std::fprintf(stderr, "search_bench: filling a table of %d notes of about 1 KB\n", size);
        FillSized(size);
        tables.push_back(TableOf(size));
    }
    TableShelf shelf;
    const long long pagesBefore = PagesReadFromDisk();
    for (std::size_t size = 0; size < kTableSizes.size(); ++size) {
        shelf.Use(tables[size]);
        const std::string name = "search returning 1,000 subjects of " + kTableSizeNames[size];
        AddSearchLines(table, name, MeasureSearch(name, kBySizeRuns, program, bare, socket, kThousand), std::nullopt);
    }
    table.Note("(info) pages the server read from disk during the searches by table size",
               {std::to_string(PagesReadFromDisk() - pagesBefore)});
    shelf.Clear(tables);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QuietOffscreenWarnings();
    const char* socket = RequireServerSocket();
    const bool bySize = argc == 2 && std::strcmp(argv[1], "--by-table-size") == 0;
    Require(argc == 1 || bySize, "usage: kivrano_bench_search [--by-table-size]");

    std::fprintf(stderr, "search_bench: filling a table of 300,000 notes\n");
    FillSearchTable();
    ProgramDriver program;
    program.LogIn(Trigger::Handler);
    BareDriver bare;
    RatioTable table({"program", "bare MySQL++", "mariadb client", "its start-up"});
    MeasureLargest(table, program, bare, socket);
    if (bySize)
        MeasureByTableSize(table, program, bare, socket);

    std::printf("\nSearches against the mariadb client (-N -B -e, rows to /dev/null), on Qt's %s platform: medians of\n"
                "%d runs (%d by table size), taking turns; the program from the click until the window has repainted "
                "with the entries shown;\nthe client's start-up is the same command on a statement that returns "
                "nothing, its median taken off the client's runs.\n\n",
                qPrintable(QGuiApplication::platformName()), kRuns, kBySizeRuns);
    table.Print();
    return 0;
}
