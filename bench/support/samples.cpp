/*
 * Compares two sides by their medians and estimates by resampling how far the ratio could move.
 * RatioOfMedians draws round numbers and applies the same ones to both sides through MedianAt,
 * which copies the values into one reused buffer that MedianInPlace may reorder. The samples
 * themselves stay untouched.
 */
#include "samples.h"

#include "bench_util.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {

constexpr int kResamples = 4000;

// The median of some values, which it reorders; of an even number, the
// mean of the two in the middle.
double MedianInPlace(Samples& values)
{
    // Needs at least one value. For 5, 1, 4, 2 the middle is 2, the upper value 4 and the largest
    // below it 2, giving 3.
    const std::size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle), values.end());
    if (values.size() % 2)
        return values[middle];
    const double upper = values[middle];
    return (*std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle)) + upper) / 2;
}

// The median of values at the drawn places.
double MedianAt(const Samples& values, const std::vector<std::size_t>& places, Samples& drawn)
{
    drawn.resize(places.size());
    for (std::size_t at = 0; at < places.size(); ++at)
        drawn[at] = values[places[at]];
    return MedianInPlace(drawn);
}

} // namespace

double Median(Samples values)
{
    return values.empty() ? 0 : MedianInPlace(values);
}

MedianRatio RatioOfMedians(const Samples& measured, const Samples& floor)
{
    Require(measured.size() == floor.size(), "the two sides of a line hold different numbers of runs");
    const double measuredMedian = Median(measured);
    const double floorMedian = Median(floor);
    const double ratio = measuredMedian / floorMedian;
    // Without runs there is nothing to draw from, and size() - 1 below would wrap around.
    if (measured.empty())
        return {measuredMedian, floorMedian, ratio, ratio, ratio};

    std::mt19937 random(24);
    std::uniform_int_distribution<std::size_t> pick(0, measured.size() - 1);
    std::vector<std::size_t> rounds(measured.size());
    Samples drawn;
    std::vector<double> ratios(kResamples);
    for (double& resampled : ratios) {
        for (std::size_t& round : rounds)
            round = pick(random);
        resampled = MedianAt(measured, rounds, drawn) / MedianAt(floor, rounds, drawn);
    }
    std::sort(ratios.begin(), ratios.end());
    // Of the 4000 sorted ratios, 0.025 picks index 100 and 0.975 index 3899, leaving 100 outside
    // on each side.
    auto at = [&](double share) { return ratios[static_cast<std::size_t>(std::lround(share * (kResamples - 1)))]; };
    return {measuredMedian, floorMedian, ratio, at(0.025), at(0.975)};
}
