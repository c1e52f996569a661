/*
 * Starts a program once and turns the steady-clock times reported from inside it into milliseconds
 * since its spawn.
 */
#include "start_up.h"

#include "child_run.h"

#include <map>

namespace {

long long SinceSpawn(const ChildRun& run, long long steadyNanoseconds)
{
    // Both times must be nanoseconds of the same steady clock.
    return steadyNanoseconds
        - std::chrono::duration_cast<std::chrono::nanoseconds>(run.spawned.time_since_epoch()).count();
}

} // namespace

StartTimes StartOnce(const std::string& program, const std::string& probe)
{
    const ChildRun run = RunChild({program}, {"QT_QPA_PLATFORM=offscreen", "LD_PRELOAD=" + probe}, 3, false, 30);
    const std::map<std::string, long long> times = ReportValues(run);
    // Checked before the lookups below, because at() throws on a missing key.
    Require(run.exitedCleanly && times.count("application") && times.count("shown") && times.count("painted"),
            program + " showed no window within 30 s");
    return {SinceSpawn(run, times.at("application")) / 1e6, SinceSpawn(run, times.at("shown")) / 1e6,
            SinceSpawn(run, times.at("painted")) / 1e6};
}
