#pragma once

// A table of program-against-baseline lines with a verdict per target, as
// the benchmarks print it: medians in milliseconds, a ratio, PASS or MISS.

#include <array>
#include <string>
#include <vector>

// Milliseconds with three significant digits or so.
std::string Ms(double ms);
std::string Fixed(double value, int decimals, const char* unit = "");

class RatioTable {
public:
    RatioTable(std::string programHeader, std::string baselineHeader)
        : m_programHeader(std::move(programHeader)), m_baselineHeader(std::move(baselineHeader))
    {
    }

    // program ÷ baseline against a target: PASS or MISS, a miss remembered.
    void Judged(const std::string& name, double programMs, double baselineMs, double target);
    // program ÷ baseline with no target; note stands in the verdict column.
    void Info(const std::string& name, double programMs, double baselineMs, const std::string& note);
    // Some other value against a target, its cells as the caller writes them.
    void JudgedValue(const std::string& name, const std::string& measured, const std::string& baseline, double value,
                     const std::string& shownValue, double target, const std::string& targetText);
    // A line with no target, its cells as the caller writes them.
    void Note(const std::string& name, const std::string& measured, const std::string& baseline = "",
              const std::string& ratio = "");

    // The table, then every missed target or that all were met.
    void Print() const;

private:
    using Line = std::array<std::string, 6>;

    std::string m_programHeader;
    std::string m_baselineHeader;
    std::vector<Line> m_lines;
    std::vector<std::string> m_misses;
};
