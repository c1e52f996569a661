// The handler alone against one floor for each single-note command, those
// two sides and nothing else, in the benchmark's turns and on its table:
// kivrano_bench_pair bare|slot. A ratio that reads the same here and in
// kivrano_bench does not move with what runs around it. Run with the
// server bench/run.sh starts (MYSQL_UNIX_PORT on its socket).

#include "bench_data.h"
#include "bench_table.h"
#include "bench_util.h"
#include "interleave.h"
#include "single_note_commands.h"

#include <QApplication>

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int kRuns = 40;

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
    // The plain window exists only when its slot is the floor.
    std::unique_ptr<PlainDriver> plain = floor == "slot" ? std::make_unique<PlainDriver>() : nullptr;
    RatioTable table("handler alone", floor == "bare" ? "bare" : "plain Qt slot alone");
    for (const SingleNoteCommand& command : kSingleNoteCommands) {
        const std::string name = command.name;
        const Side floorSide = plain ? Side{"plain Qt slot", [&] { return (*plain.*command.plain)(Trigger::Handler); }}
                                     : Side{"bare", [&] { return (bare.*command.bare)(); }};
        const std::vector<Samples> samples = Interleave(
            name, kRuns, {{"handler", [&] { return (program.*command.program)(Trigger::Handler); }}, floorSide});
        table.Info(name + (plain ? ": handler alone ÷ plain Qt slot alone" : ": handler alone ÷ bare"), samples[0],
                   samples[1]);
    }
    std::printf("\nThe handler alone against its %s only: medians of %d runs, the two taking turns\n\n",
                plain ? "plain Qt slot" : "bare client", kRuns);
    table.Print();
    return 0;
}
