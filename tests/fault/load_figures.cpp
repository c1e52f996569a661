/*
 * Turns a run's command history into throughput and latency figures, once for all finished
 * commands and once for those that overlapped a fault. MeasureLoad collects durations in
 * microseconds in one pass, then hands each list to Figures with the seconds it covers. Figures
 * sorts its own copy and reads the percentiles off by rank.
 */
#include "load_figures.h"

#include <algorithm>

namespace {

LoadFigures Figures(std::vector<long long> durations, double seconds)
{
    LoadFigures figures;
    figures.commands = static_cast<long long>(durations.size());
    figures.seconds = seconds;
    if (durations.empty())
        return figures;
    std::sort(durations.begin(), durations.end());
    const auto percentile = [&](double fraction) {
        // Rounds down to a duration that was really measured, without interpolating: of 10
        // durations, 0.99 * 9 = 8.91 picks index 8, and 1.0 picks the last.
        const auto rank = static_cast<std::size_t>(fraction * static_cast<double>(durations.size() - 1));
        return static_cast<double>(durations[rank]) / 1000.0;
    };
    figures.p50Milliseconds = percentile(0.50);
    figures.p99Milliseconds = percentile(0.99);
    figures.maxMilliseconds = percentile(1.0);
    return figures;
}

} // namespace

Load MeasureLoad(const std::vector<Command>& history, const std::vector<Fault>& faults, int nodes)
{
    Load load;
    std::vector<long long> all, faulty;
    long long first = 0, last = 0;
    for (const Command& command : history) {
        // One the desk never finished took no time it could report.
        if (command.end == 0)
            continue;
        first = all.empty() ? command.start : std::min(first, command.start);
        last = all.empty() ? command.end : std::max(last, command.end);
        const long long took = command.end - command.start;
        all.push_back(took);
        bool overlaps = false;
        for (const Fault& fault : faults) {
            // Spans that only touch do not overlap.
            if (command.end <= fault.start || fault.end <= command.start)
                continue;
            overlaps = true;
            // With 3 nodes desk 4 sits on (4 - 1) % 3 + 1 = 1, so a fault on node 1 is its own and
            // is skipped.
            if (fault.Node() != 0 && fault.Node() != (command.desk - 1) % nodes + 1) {
                double& longest = load.longestOnOthers[fault.kind];
                longest = std::max(longest, static_cast<double>(took) / 1000.0);
            }
        }
        if (overlaps)
            faulty.push_back(took);
    }
    // The nemesis has one fault on at a time.
    long long faultyTime = 0;
    for (const Fault& fault : faults)
        faultyTime += fault.end - fault.start;
    load.overall = Figures(std::move(all), static_cast<double>(last - first) / 1e6);
    load.whileFaulty = Figures(std::move(faulty), static_cast<double>(faultyTime) / 1e6);
    return load;
}
