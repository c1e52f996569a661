#pragma once

// Work spread over the processor's cores, for the layer and the commands
// alike: no Qt, plain threads.

#include <algorithm>
#include <cstddef>
#include <thread>
#include <vector>

// Asked once: the library reads it from a file each time.
inline std::size_t Processors()
{
    static const std::size_t processors = std::max(1u, std::thread::hardware_concurrency());
    return processors;
}

// How many parts of at least minimum items each to split count items into,
// at most one a processor.
inline std::size_t PartsFor(std::size_t count, std::size_t minimum)
{
    return std::clamp<std::size_t>(count / minimum, 1, Processors());
}

// Runs task(0) .. task(count - 1), each on a thread of its own but the
// first, which runs on the caller's; returns when all are done.
template <typename Task>
void RunInParallel(std::size_t count, const Task& task)
{
    std::vector<std::jthread> threads;
    threads.reserve(count > 0 ? count - 1 : 0);
    for (std::size_t part = 1; part < count; ++part)
        threads.emplace_back([&task, part] { task(part); });
    if (count > 0)
        task(0);
}
