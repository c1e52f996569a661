#include "samples.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {

constexpr int kResamples = 4000;

// The median of as many draws from values as it holds.
double ResampledMedian(const Samples& values, std::mt19937& random, Samples& drawn)
{
    std::uniform_int_distribution<std::size_t> pick(0, values.size() - 1);
    drawn.resize(values.size());
    for (double& value : drawn)
        value = values[pick(random)];
    const std::size_t middle = drawn.size() / 2;
    std::nth_element(drawn.begin(), drawn.begin() + static_cast<std::ptrdiff_t>(middle), drawn.end());
    if (drawn.size() % 2)
        return drawn[middle];
    const double upper = drawn[middle];
    return (*std::max_element(drawn.begin(), drawn.begin() + static_cast<std::ptrdiff_t>(middle)) + upper) / 2;
}

} // namespace

double Median(Samples values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

MedianRatio RatioOfMedians(const Samples& measured, const Samples& floor)
{
    const double measuredMedian = Median(measured);
    const double floorMedian = Median(floor);
    const double ratio = measuredMedian / floorMedian;
    if (measured.empty() || floor.empty())
        return {measuredMedian, floorMedian, ratio, ratio, ratio};

    std::mt19937 random(24);
    Samples drawn;
    std::vector<double> ratios(kResamples);
    for (double& resampled : ratios) {
        const double top = ResampledMedian(measured, random, drawn);
        resampled = top / ResampledMedian(floor, random, drawn);
    }
    std::sort(ratios.begin(), ratios.end());
    auto at = [&](double share) { return ratios[static_cast<std::size_t>(std::lround(share * (kResamples - 1)))]; };
    return {measuredMedian, floorMedian, ratio, at(0.025), at(0.975)};
}
