// The search against the mariadb client running the same statement with
// its output sent to /dev/null: 300,000 subjects under C.UTF-8 and under
// de_DE.UTF-8, the program timed from the click until the list holds every
// entry; with --by-table-size also a search returning 1,000 subjects from
// tables of 1,000, 100,000 and 1,000,000 notes of about a kilobyte each.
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
const std::vector<int> kTableSizes = {1'000, 100'000, 1'000'000};
const std::vector<std::string> kTableSizeNames = {"1,000 notes", "100,000 notes", "1,000,000 notes"};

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

// The mariadb client on the search's statement, its rows to /dev/null, from
// its spawn to its end.
double ClientSearch(const char* socket, const SearchSet& set)
{
    const std::string statement = SearchSubjectsStatement(EncodeNoteText(set.typed));
    const ChildRun run = RunChild({"mariadb", "--no-defaults", std::string("--socket=") + socket,
                                   std::string("--user=") + kLogin.loginId, "--password=" + kLogin.password,
                                   "--default-character-set=utf8mb4", "-N", "-B", "MyData", "-e", statement},
                                  {}, -1, true, 120);
    Require(run.exitedCleanly, "the mariadb client failed");
    return std::chrono::duration<double, std::milli>(run.ended - run.spawned).count();
}

// The largest search under each locale: the program against the client,
// judged; the bare client against it for the record (what MySQL++'s
// stored result costs on top of the client library's).
void MeasureLargest(RatioTable& table, ProgramDriver& program, const char* socket)
{
    const SearchSet& largest = SearchSets().back();
    const std::string runLocale = std::getenv("LC_ALL") ? std::getenv("LC_ALL") : "";
    BareDriver bare;
    for (const char* locale : kLocales) {
        setenv("LC_ALL", locale, 1);
        const std::string name = "search returning 300,000 subjects, " + std::string(locale);
        std::fprintf(stderr, "search_bench: %s\n", name.c_str());
        const std::vector<Samples> samples = Interleave(name, kRuns,
                                                        {{"program", [&] { return program.Search(largest, Trigger::Mouse); }},
                                                         {"client", [&] { return ClientSearch(socket, largest); }},
                                                         {"bare", [&] { return bare.Search(largest); }}});
        table.Judged(name + ": program ÷ mariadb client", samples[0], samples[1], kClientTarget);
        table.Info(name + ": bare MySQL++ ÷ mariadb client", samples[2], samples[1]);
    }
    setenv("LC_ALL", runLocale.c_str(), 1);
}

// The search that lists 1,000 subjects, on each table size in turn.
void MeasureByTableSize(RatioTable& table, ProgramDriver& program, const char* socket)
{
    std::vector<std::string> tables;
    for (int size : kTableSizes) {
        std::fprintf(stderr, "search_bench: filling a table of %d notes of about 1 KB\n", size);
        FillSized(size);
        tables.push_back(TableOf(size));
    }
    TableShelf shelf;
    for (std::size_t size = 0; size < kTableSizes.size(); ++size) {
        shelf.Use(tables[size]);
        const std::string name = "search returning 1,000 subjects of " + kTableSizeNames[size];
        std::fprintf(stderr, "search_bench: %s\n", name.c_str());
        const std::vector<Samples> samples = Interleave(name, kBySizeRuns,
                                                        {{"program", [&] { return program.Search(kThousand, Trigger::Mouse); }},
                                                         {"client", [&] { return ClientSearch(socket, kThousand); }}});
        table.Info(name + ": program ÷ mariadb client", samples[0], samples[1]);
    }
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
    RatioTable table("program", "mariadb client");
    MeasureLargest(table, program, socket);
    if (bySize)
        MeasureByTableSize(table, program, socket);

    std::printf("\nSearches against the mariadb client (-N -B -e, rows to /dev/null), on Qt's %s platform: medians of\n"
                "%d runs (%d by table size), taking turns; the program from the click until the list holds every "
                "entry.\n\n",
                qPrintable(QGuiApplication::platformName()), kRuns, kBySizeRuns);
    table.Print();
    return 0;
}
