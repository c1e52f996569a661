// Saving a new note through a node of a Galera cluster: the program against
// the bare client library doing the same check, insert and relist on the
// same node, where every insert waits for the cluster to certify it. Run by
// bench/run.sh with MYSQL_UNIX_PORT on node 1 of its throwaway cluster.

#include "bare_client.h"
#include "bench_table.h"
#include "bench_util.h"
#include "dialog_driver.h"
#include "test_server.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 30;
constexpr double kTarget = 1.15;

const BareLogin kLogin{TestServer::kLoginId, TestServer::kPassword};
const BareNote kNew{"2026-05-01", "Lunch with Dana's team", "lunch, team", "Table for six at noon; Dana's treat.",
                    "booked"};

void DeleteTheNewNote()
{
    TestServer::Get().Execute("DELETE FROM kivrano_info WHERE Subject = 'Lunch with Dana^s team'");
}

double ProgramSave(DialogDriver& driver)
{
    driver.Click(IDC_CLEAR);
    driver.TypeNote(Note(kNew.date.str(), kNew.subject.str(), kNew.keywords.str(), kNew.notes.str(),
                         kNew.remarks.str()));
    const Clock::time_point start = Clock::now();
    driver.Click(IDC_SAVE);
    const double ms = MillisecondsSince(start);
    Require(driver.TakeBoxes() == Boxes{kAdded}, "the program's save of a new note did not add it");
    DeleteTheNewNote();
    return ms;
}

double BareSave()
{
    std::vector<CString> relisted;
    const Clock::time_point start = Clock::now();
    const bool saved = BareSaveNew(kLogin, kNew, relisted);
    const double ms = MillisecondsSince(start);
    Require(saved && relisted.size() == 20, "the bare save of a new note failed");
    DeleteTheNewNote();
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

    std::vector<double> program, bare;
    ProgramSave(driver);
    BareSave();
    for (int run = 0; run < kRuns; ++run) {
        // Alternating which goes first.
        if (run % 2 == 0) {
            program.push_back(ProgramSave(driver));
            bare.push_back(BareSave());
        } else {
            bare.push_back(BareSave());
            program.push_back(ProgramSave(driver));
        }
    }
    std::printf("\nSave of a new note through a Galera node: medians of %d runs, alternating\n\n", kRuns);
    RatioTable table("program", "bare MySQL++");
    table.Judged("save a new note on a cluster node (check + insert)", Median(program), Median(bare), kTarget);
    table.Print();
    server.ResetRows({});
    return 0;
}
