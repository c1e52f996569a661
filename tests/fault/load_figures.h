#pragma once

#include "fault_history.h"

#include <map>
#include <string>
#include <vector>

// How much work the desks got done, and how long a command took.
struct LoadFigures {
    long long commands = 0;
    double seconds = 0;
    double p50Milliseconds = 0;
    double p99Milliseconds = 0;
    double maxMilliseconds = 0;

    double PerSecond() const { return seconds > 0 ? static_cast<double>(commands) / seconds : 0; }
};

struct Load {
    LoadFigures overall;
    // Commands that overlapped a fault, over the time faults were on.
    LoadFigures whileFaulty;
    // For each kind of fault that struck one node, the longest a desk on
    // another node waited for a command that overlapped it, in milliseconds.
    std::map<std::string, double> longestOnOthers;
};

// nodes: how many the desks were spread over, desk N on node (N - 1) % nodes + 1.
Load MeasureLoad(const std::vector<Command>& history, const std::vector<Fault>& faults, int nodes);
