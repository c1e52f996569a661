#pragma once

// Work spread over the processor's cores, for the layer and the commands
// alike: no Qt, plain threads.

#include <sched.h>

#include <algorithm>
#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

// The processors this process may run on (taskset and cpusets narrow
// them), not all the machine has. Asked once: the library reads it from a
// file each time.
inline std::size_t Processors()
{
    static const std::size_t processors = [] {
        cpu_set_t allowed;
        if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
            return static_cast<std::size_t>(std::max(1, CPU_COUNT(&allowed)));
        // More processors than the set can name: then the machine's count.
        return static_cast<std::size_t>(std::max(1u, std::thread::hardware_concurrency()));
    }();
    return processors;
}

// How many parts of at least minimum items each to split count items into,
// at most one a processor.
inline std::size_t PartsFor(std::size_t count, std::size_t minimum)
{
    return std::clamp<std::size_t>(count / minimum, 1, Processors());
}

// Runs task(0) .. task(count - 1), each on a thread of its own but the
// first, which runs on the caller's; returns when all are done. A part
// that throws is the caller's to see: once every part has ended, the first
// part's exception is thrown again here. A part with no thread to be had
// runs on the caller's.
template <typename Task>
void RunInParallel(std::size_t count, const Task& task)
{
    std::vector<std::exception_ptr> failures(count);
    auto run = [&](std::size_t part) {
        try {
            task(part);
        } catch (...) {
            failures[part] = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> threads;
        threads.reserve(count > 0 ? count - 1 : 0);
        for (std::size_t part = 1; part < count; ++part) {
            try {
                threads.emplace_back(run, part);
            } catch (const std::system_error&) {
                run(part);
            }
        }
        if (count > 0)
            run(0);
    }
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}
