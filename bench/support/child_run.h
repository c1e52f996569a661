#pragma once

// Another program run from a benchmark, timed from its spawn to its end.

#include "bench_util.h"

#include <map>
#include <string>
#include <vector>

struct ChildRun {
    // When the child was about to be spawned.
    Clock::time_point spawned;
    // When it ended (or was killed).
    Clock::time_point ended;
    // What the child wrote to the descriptor reportFd, when one was asked for.
    std::string report;
    bool exitedCleanly = false;
};

// Runs a program (looked up in PATH) with extra environment entries. With reportFd >= 0 the
// child gets a pipe on that descriptor whose text comes back in report;
// a child's descriptor 1 and 2 go to /dev/null unless it is 1 or 2 that is
// reported or keepStderr is set. Killed after timeoutSeconds.
ChildRun RunChild(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv, int reportFd,
                  bool keepStderr, int timeoutSeconds);

// The "key value" lines of a child's report.
std::map<std::string, long long> ReportValues(const ChildRun& run);
