#pragma once

#include "fault_history.h"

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
};

Load MeasureLoad(const std::vector<Command>& history, const std::vector<Fault>& faults);
