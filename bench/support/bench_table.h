#pragma once

// A table of measured-against-floor lines with a verdict per target, as
// the benchmarks print it: medians in milliseconds, a ratio with its 95 %
// interval, and PASS or MISS only when the whole interval is on one side
// of the target; otherwise the line is within noise.

#include "samples.h"

#include <array>
#include <string>
#include <vector>

// Milliseconds with three significant digits or so.
std::string Ms(double ms);
std::string Fixed(double value, int decimals, const char* unit = "");
// A ratio and its interval: "1.031 [0.98, 1.09]".
std::string WithInterval(const MedianRatio& ratio, int decimals = 3, const char* unit = "");

class RatioTable {
public:
    RatioTable(std::string measuredHeader, std::string floorHeader)
        : m_measuredHeader(std::move(measuredHeader)), m_floorHeader(std::move(floorHeader))
    {
    }

    // measured ÷ floor against a target: PASS, MISS or within noise; a
    // line that is not a PASS is remembered.
    void Judged(const std::string& name, const Samples& measured, const Samples& floor, double target);
    // measured ÷ floor with no target; note stands in the verdict column.
    void Info(const std::string& name, const Samples& measured, const Samples& floor, const std::string& note = "");
    // How many times longer a larger case takes than a smaller one, against
    // a target.
    void JudgedGrowth(const std::string& name, const Samples& larger, const Samples& smaller, double target);
    // Some other value, known to lie between low and high, against a
    // target, its cells as the caller writes them; every verdict of the
    // table is taken here. An exact value has low and high equal to it.
    void JudgedValue(const std::string& name, const std::string& measured, const std::string& floor, double low,
                     double high, const std::string& shownValue, double target, const std::string& targetText);
    // A line with no target, its cells as the caller writes them.
    void Note(const std::string& name, const std::string& measured, const std::string& floor = "",
              const std::string& ratio = "");

    // The table, then every line that missed or was within noise, or that
    // every target was met.
    void Print() const;

private:
    using Line = std::array<std::string, 6>;

    std::string m_measuredHeader;
    std::string m_floorHeader;
    std::vector<Line> m_lines;
    std::vector<std::string> m_misses;
    std::vector<std::string> m_withinNoise;
};
