#include "samples.h"

#include <algorithm>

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
    return {measuredMedian, floorMedian, measuredMedian / floorMedian};
}
