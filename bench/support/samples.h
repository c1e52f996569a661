#pragma once

// The runs of one side of a comparison, and the ratio every line of the
// benchmarks' tables is made of, with its spread.

#include <vector>

// One side's runs, in milliseconds.
using Samples = std::vector<double>;

double Median(Samples values);

// A measured side against its floor: their medians, measured ÷ floor, and
// a 95 % bootstrap interval of that ratio: the rounds drawn again with
// replacement, the ratio of the new medians taken, many times over; low
// and high leave 2.5 % of those ratios on either side.
struct MedianRatio {
    double measured;
    double floor;
    double ratio;
    double low;
    double high;
};

// The sides took turns, so run i of each ran in the same round, under the
// same load: they are drawn together, a round at a time, and the interval
// is of the ratio within rounds, not of each side's drift apart. The two
// sides hold as many runs. The same runs always give the same interval:
// the draws are seeded.
MedianRatio RatioOfMedians(const Samples& measured, const Samples& floor);
