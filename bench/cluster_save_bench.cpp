// Saving a new note through a node of a Galera cluster: the program against
// the bare client library doing the same check, insert and relist on the
// same node, where every insert waits for the cluster to certify it. Run by
// bench/run.sh with MYSQL_UNIX_PORT on node 1 of its throwaway cluster.

#include "bare_driver.h"
#include "bench_data.h"
#include "bench_table.h"
#include "bench_util.h"
#include "dialog_driver.h"
#include "interleave.h"

#include <QApplication>

#include <cstdio>

namespace {

constexpr int kRuns = 60;
constexpr double kTarget = 1.15;

double ProgramSave(DialogDriver& driver)
{
    driver.Click(IDC_CLEAR);
    driver.TypeNote(Typed(kNew));
    const Clock::time_point start = Clock::now();
    driver.Click(IDC_SAVE);
    const double ms = MillisecondsSince(start);
    Require(driver.TakeBoxes() == Boxes{kAdded}, "the program's save of a new note did not add it");
    AdminDelete(kNew);
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QuietOffscreenWarnings();
    RequireServerSocket();

    TestServer& server = TestServer::Get();
    server.ResetRows({});
    server.AddGeneratedNotes(1'000, "note");
    DialogDriver driver;
    driver.SetObserveConnections(false);
    driver.LogIn();
    Require(driver.TakeBoxes().empty(), "could not log in to the node");

    BareDriver bare;
    const std::vector<Samples> saves = Interleave("save a new note on a cluster node", kRuns,
                                                  {{"program", [&] { return ProgramSave(driver); }},
                                                   {"bare", [&] { return bare.SaveNew(); }}});
    std::printf("\nSave of a new note through a Galera node: medians of %d runs, alternating\n\n", kRuns);
    RatioTable table("program", "bare MySQL++");
    table.Judged("save a new note on a cluster node (check + insert)", saves[0], saves[1], kTarget);
    table.Print();
    server.ResetRows({});
    return 0;
}
