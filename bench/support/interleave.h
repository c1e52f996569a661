#pragma once

// The one order in which the sides of a comparison take turns, so that a
// busy machine's drift and warm caches favour none of them.

#include "samples.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// One untimed round first, which pays for first connections and lazy
// set-up; then runs rounds in which every side has one turn, the side going
// first rotating from round to round. turn(side, timed) takes one turn.
void TakeTurns(std::size_t sides, int runs, const std::function<void(std::size_t side, bool timed)>& turn);

// A side whose turn is one run, giving its milliseconds.
struct Side {
    std::string label;
    std::function<double()> run;
};

// Each side's timed runs, in the order of sides, taken in turns as above.
std::vector<Samples> Interleave(const std::string& name, int runs, const std::vector<Side>& sides);

// With KIVRANO_BENCH_SAMPLES set, prints each side's runs to stderr.
void PrintSamples(const std::string& name, const std::vector<std::string>& labels,
                  const std::vector<Samples>& samples);
