#pragma once

// A table of measured-against-floor lines with a verdict per target, as
// the benchmarks print it: medians in milliseconds, a ratio with its 95 %
// interval, and PASS or MISS only when the whole interval is on one side
// of the target; otherwise the line is within noise.

#include "samples.h"

#include <string>
#include <vector>

// Milliseconds with three significant digits or so.
std::string Ms(double ms);
std::string Fixed(double value, int decimals, const char* unit = "");
// A ratio and its interval: "1.031 [0.98, 1.09]".
std::string WithInterval(const MedianRatio& ratio, int decimals = 3, const char* unit = "");

// A line's sides, each a cell of its own: as many as the table has side
// columns, measured first and its floor second.
using SideCells = std::vector<std::string>;

class RatioTable {
public:
    explicit RatioTable(std::vector<std::string> sideHeaders) : m_sideHeaders(std::move(sideHeaders)) {}
    RatioTable(std::string measuredHeader, std::string floorHeader)
        : RatioTable(std::vector<std::string>{std::move(measuredHeader), std::move(floorHeader)})
    {
    }

    // measured ÷ floor against a target, of sides that took turns: PASS,
    // MISS or within noise; a line that is not a PASS is remembered. The
    // side cells are the two medians unless given.
    void Judged(const std::string& name, const Samples& measured, const Samples& floor, double target,
                SideCells sides = {});
    // measured ÷ floor of sides that took turns, with no target; note
    // stands in the verdict column.
    void Info(const std::string& name, const Samples& measured, const Samples& floor, const std::string& note = "",
              SideCells sides = {});
    // How many times longer a larger case takes than a smaller one, the
    // two taking turns, against a target.
    void JudgedGrowth(const std::string& name, const Samples& larger, const Samples& smaller, double target);
    // Some other value, known to lie between low and high, against a
    // target, its cells as the caller writes them; every verdict of the
    // table is taken here. An exact value has low and high equal to it.
    void JudgedValue(const std::string& name, SideCells sides, double low, double high, const std::string& shownValue,
                     double target, const std::string& targetText);
    // A line with no target, its cells as the caller writes them.
    void Note(const std::string& name, SideCells sides, const std::string& ratio = "");

    // The table, then every line that missed or was within noise, or that
    // every target was met.
    void Print() const;

private:
    struct Line {
        std::string name;
        SideCells sides;
        std::string ratio;
        std::string target;
        std::string verdict;
    };

    std::vector<std::string> m_sideHeaders;
    std::vector<Line> m_lines;
    std::vector<std::string> m_misses;
    std::vector<std::string> m_withinNoise;
};
