#pragma once

// A table of measured-against-floor lines with a verdict per target, as
// the benchmarks print it: medians in milliseconds, a ratio, PASS or MISS.

#include "samples.h"

#include <array>
#include <string>
#include <vector>

// Milliseconds with three significant digits or so.
std::string Ms(double ms);
std::string Fixed(double value, int decimals, const char* unit = "");

class RatioTable {
public:
    RatioTable(std::string measuredHeader, std::string floorHeader)
        : m_measuredHeader(std::move(measuredHeader)), m_floorHeader(std::move(floorHeader))
    {
    }

    // measured ÷ floor against a target: PASS or MISS, a miss remembered.
    void Judged(const std::string& name, const Samples& measured, const Samples& floor, double target);
    // measured ÷ floor with no target; note stands in the verdict column.
    void Info(const std::string& name, const Samples& measured, const Samples& floor, const std::string& note = "");
    // How many times longer a larger case takes than a smaller one, against
    // a target.
    void JudgedGrowth(const std::string& name, const Samples& larger, const Samples& smaller, double target);
    // Some other value against a target, its cells as the caller writes
    // them; every verdict of the table is taken here.
    void JudgedValue(const std::string& name, const std::string& measured, const std::string& floor, double value,
                     const std::string& shownValue, double target, const std::string& targetText);
    // A line with no target, its cells as the caller writes them.
    void Note(const std::string& name, const std::string& measured, const std::string& floor = "",
              const std::string& ratio = "");

    // The table, then every missed target or that all were met.
    void Print() const;

private:
    using Line = std::array<std::string, 6>;

    std::string m_measuredHeader;
    std::string m_floorHeader;
    std::vector<Line> m_lines;
    std::vector<std::string> m_misses;
};
