#pragma once

// What every benchmark needs: a clock, a way to stop before printing a
// number it did not measure, its server and a quiet, drained event loop.

#include <chrono>
#include <string>

using Clock = std::chrono::steady_clock;

inline double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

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
