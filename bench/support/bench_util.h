#pragma once

#include <chrono>
#include <string>
#include <vector>

using Clock = std::chrono::steady_clock;

inline double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> values);

// Ends the run with a message: a benchmark that did not do what it meant to
// measure must not print a number.
[[noreturn]] void Fail(const std::string& message);
inline void Require(bool condition, const std::string& message)
{
    if (!condition)
        Fail(message);
}

// The socket of the server to measure on, which bench/run.sh sets in
// MYSQL_UNIX_PORT; ends the run when it is not set.
const char* RequireServerSocket();

// Drops the warning the offscreen platform gives for every window.
void QuietOffscreenWarnings();

// Lets everything queued (layouts, deferred merges, timers) run, so the next
// measurement starts with nothing pending.
void Drain();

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
