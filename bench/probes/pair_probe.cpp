// The handler alone against one floor for each single-note command, those
// two sides and nothing else, in the benchmark's turns, on its table and
// with its windows: kivrano_bench_pair bare|slot. A ratio that reads the
// same here and in kivrano_bench does not move with what else the
// benchmark runs. Run with MYSQL_UNIX_PORT on a throwaway server's socket.

#include "bench_data.h"
#include "bench_table.h"
#include "bench_util.h"
#include "interleave.h"
#include "single_note_commands.h"

#include <QApplication>

#include <cstdio>
#include <string>

namespace {

// As many as kivrano_bench takes.
constexpr int kRuns = 200;

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QuietOffscreenWarnings();
    RequireServerSocket();
    const std::string floor = argc == 2 ? argv[1] : "";
    Require(floor == "bare" || floor == "slot", "usage: kivrano_bench_pair bare|slot");

    FillSmallTable({Stored(kOpened)});
    ProgramDriver program;
    BareDriver bare;
    PlainDriver plain;
    const bool toBare = floor == "bare";
    RatioTable table("handler alone", toBare ? "bare" : "plain Qt slot alone");
    for (const SingleNoteCommand& command : kSingleNoteCommands) {
        const std::string name = command.name;
        const Side floorSide = toBare ? Side{"bare", [&] { return (bare.*command.bare)(); }}
                                      : Side{"plain Qt slot", [&] { return (plain.*command.plain)(Trigger::Handler); }};
        const std::vector<Samples> samples = Interleave(
            name, kRuns, {{"handler", [&] { return (program.*command.program)(Trigger::Handler); }}, floorSide});
        table.Info(name + (toBare ? ": handler alone ÷ bare" : ": handler alone ÷ plain Qt slot alone"), samples[0],
                   samples[1]);
    }
    std::printf("\nThe handler alone against the %s only: medians of %d runs, the two taking turns\n\n",
                toBare ? "bare client" : "plain Qt slot", kRuns);
    table.Print();
    return 0;
}
