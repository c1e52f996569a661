#pragma once

// The runs of one side of a comparison, and the ratio every line of the
// benchmarks' tables is made of.

#include <vector>

// One side's runs, in milliseconds.
using Samples = std::vector<double>;

double Median(Samples values);

// A measured side against its floor: their medians and measured ÷ floor.
struct MedianRatio {
    double measured;
    double floor;
    double ratio;
};

MedianRatio RatioOfMedians(const Samples& measured, const Samples& floor);
