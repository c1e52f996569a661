// What durable commits cost a save: the save of a new note (check, insert,
// list again, as the program does it) on the sandbox's settings against the
// same save with the redo log left unsynced at commit, as the sandbox ran
// before. Interleaved runs on one server, switching the setting between
// them. Run by bench/run.sh, which gives it a throwaway sandbox server.

#include "bare_driver.h"
#include "bench_data.h"
#include "bench_table.h"
#include "bench_util.h"
#include "interleave.h"

#include <cstdio>

namespace {

constexpr int kRuns = 100;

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
    return BareDriver().SaveNew();
}

} // namespace

int main()
{
    RequireServerSocket();
    Require(TestServer::Get().QueryValue("SELECT @@GLOBAL.innodb_flush_log_at_trx_commit") == "1"
                && TestServer::Get().QueryValue("SELECT @@GLOBAL.innodb_doublewrite") == "1",
            "the server does not run with the sandbox's durable settings");
    FillSmallTable({});

    const std::vector<Samples> saves = Interleave("save a new note", kRuns,
                                                  {{"synced at commit", [] { return SaveNew(1); }},
                                                   {"synced once a second", [] { return SaveNew(2); }}});
    FlushAtCommit(1);

    std::printf("\nDurable commits: medians of %d saves of a new note on each setting, interleaved on one server\n"
                "(doublewrite on in both, as it was before).\n\n",
                kRuns);
    RatioTable table("synced at commit (=1)", "synced once a second (=2)");
    table.Info("save a new note (check + insert + list)", saves[0], saves[1], "cost");
    table.Print();
    return 0;
}
