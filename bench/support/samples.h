#pragma once

// The runs of one side of a comparison, and the ratio every line of the
// benchmarks' tables is made of, with its spread.

#include <vector>

// One side's runs, in milliseconds.
using Samples = std::vector<double>;

double Median(Samples values);

// A measured side against its floor: their medians, measured ÷ floor, and
// a 95 % bootstrap interval of that ratio: the runs drawn again with
// replacement, the ratio of the new medians taken, many times over; low
// and high leave 2.5 % of those ratios on either side.
struct MedianRatio {
    double measured;
    double floor;
    double ratio;
    double low;
    double high;
};

// The same runs always give the same interval: the draws are seeded.
// Sides that took turns have run i of each in the same round, under the
// same load: those are drawn together, a round at a time, so the interval
// is of the ratio within rounds, not of each side's drift apart. The two
// sides hold as many runs.
MedianRatio RatioOfPairedMedians(const Samples& measured, const Samples& floor);
// Sides measured apart: each side's runs drawn on their own.
MedianRatio RatioOfMedians(const Samples& measured, const Samples& floor);
