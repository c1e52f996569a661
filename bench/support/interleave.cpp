/*
 * Runs the sides of a comparison in rotating order and keeps the milliseconds of the timed turns
 * by side.
 */
#include "interleave.h"

#include <cstdio>
#include <cstdlib>

void TakeTurns(std::size_t sides, int runs, const std::function<void(std::size_t side, bool timed)>& turn)
{
    for (std::size_t side = 0; side < sides; ++side)
        turn(side, false);
    // With three sides, run 0 goes 0, 1, 2 and run 1 goes 1, 2, 0.
    for (int run = 0; run < runs; ++run)
        for (std::size_t step = 0; step < sides; ++step)
            turn((static_cast<std::size_t>(run) + step) % sides, true);
}

std::vector<Samples> Interleave(const std::string& name, int runs, const std::vector<Side>& sides)
{
    std::vector<Samples> samples(sides.size());
    TakeTurns(sides.size(), runs, [&](std::size_t side, bool timed) {
        const double ms = sides[side].run();
        // The untimed round is run but not kept, so entry i of each side comes from round i, as
        // RatioOfMedians expects.
        if (timed)
            samples[side].push_back(ms);
    });
    std::vector<std::string> labels;
    for (const Side& side : sides)
        labels.push_back(side.label);
    PrintSamples(name, labels, samples);
    return samples;
}

void PrintSamples(const std::string& name, const std::vector<std::string>& labels,
                  const std::vector<Samples>& samples)
{
    // Only whether the variable exists counts, not its value.
    if (!std::getenv("KIVRANO_BENCH_SAMPLES"))
        return;
    for (std::size_t side = 0; side < samples.size(); ++side) {
        std::fprintf(stderr, "  %s, %s:", name.c_str(), labels[side].c_str());
        for (double ms : samples[side])
            std::fprintf(stderr, " %.3f", ms);
        std::fprintf(stderr, "\n");
    }
}
