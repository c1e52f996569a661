// What durable commits cost a save: the save of a new note (check, insert,
// list again, as the program does it) on the sandbox's settings against the
// same save with the redo log left unsynced at commit, as the sandbox ran
// before. Interleaved runs on one server, switching the setting between
// them. Run by bench/run.sh, which gives it a throwaway sandbox server.

#include "bare_client.h"
#include "bench_data.h"
#include "bench_table.h"
#include "bench_util.h"
#include "test_server.h"

#include "commands/note_statements.h"
#include "commands/note_text.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kRuns = 100;

const BareLogin kLogin{TestServer::kLoginId, TestServer::kPassword};
const BareNote kNew{"2026-05-01", "Lunch with Dana's team", "lunch, team", "Table for six at noon; Dana's treat.",
                    "booked"};

// 1 writes and syncs the redo log at every commit; 2 writes it at commit
// and syncs it about once a second.
void FlushAtCommit(int setting)
{
    TestServer& server = TestServer::Get();
    server.Execute("SET GLOBAL innodb_flush_log_at_trx_commit = " + std::to_string(setting));
    Require(server.QueryValue("SELECT @@GLOBAL.innodb_flush_log_at_trx_commit") == std::to_string(setting),
            "the server did not take innodb_flush_log_at_trx_commit");
}

double SaveNew(int flushAtCommit)
{
    FlushAtCommit(flushAtCommit);
    std::vector<CString> relisted;
    const Clock::time_point start = Clock::now();
    const bool saved = BareSaveNew(kLogin, kNew, relisted);
    const double ms = MillisecondsSince(start);
    Require(saved && relisted.size() == 20, "the save of a new note failed");
    TestServer::Get().Execute(DeleteNoteStatement(EncodeNoteText(kNew.subject)));
    return ms;
}

} // namespace

int main()
{
    RequireServerSocket();
    Require(TestServer::Get().QueryValue("SELECT @@GLOBAL.innodb_flush_log_at_trx_commit") == "1"
                && TestServer::Get().QueryValue("SELECT @@GLOBAL.innodb_doublewrite") == "1",
            "the server does not run with the sandbox's durable settings");
    FillSmallTable({});

    // One untimed round pays for first connections; then each side goes
    // first in turn.
    SaveNew(1);
    SaveNew(2);
    std::vector<double> durable, former;
    for (int run = 0; run < kRuns; ++run) {
        if (run % 2 == 0)
            durable.push_back(SaveNew(1));
        former.push_back(SaveNew(2));
        if (run % 2 == 1)
            durable.push_back(SaveNew(1));
    }
    FlushAtCommit(1);

    std::printf("\nDurable commits: medians of %d saves of a new note on each setting, interleaved on one server\n"
                "(doublewrite on in both, as it was before).\n\n",
                kRuns);
    RatioTable table("synced at commit (=1)", "synced once a second (=2)");
    table.Info("save a new note (check + insert + list)", Median(durable), Median(former), "cost");
    table.Print();
    return 0;
}
