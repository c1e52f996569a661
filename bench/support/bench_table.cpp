/*
 * Gathers result lines and prints them as one aligned table. Judged and JudgedGrowth reduce
 * samples to a ratio with its interval and hand it to JudgedValue, which alone picks the verdict
 * and keeps a message for whatever did not pass. Info and Note store lines without a target.
 * Output waits for Print, because column widths depend on all the lines.
 */
#include "bench_table.h"

#include <algorithm>
#include <cstdio>

namespace {

// Display width: count UTF-8 lead bytes only.
std::size_t Width(const std::string& text)
{
    // The two bytes of '÷' count as one: the second has 10 as its top bits and is skipped.
    std::size_t width = 0;
    for (unsigned char byte : text)
        width += (byte & 0xC0) != 0x80;
    return width;
}

} // namespace

std::string Ms(double ms)
{
    char text[32];
    // 9.876 prints as 9.88 ms, 98.76 as 98.8 ms and 987.6 as 988 ms. The format is chosen before
    // rounding, so 9.999 comes out as 10.00 ms.
    std::snprintf(text, sizeof text, ms < 10 ? "%.2f ms" : ms < 100 ? "%.1f ms" : "%.0f ms", ms);
    return text;
}

std::string Fixed(double value, int decimals, const char* unit)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.*f%s", decimals, value, unit);
    return text;
}

std::string WithInterval(const MedianRatio& ratio, int decimals, const char* unit)
{
    // Decimals and unit apply to the ratio alone; the bounds keep two decimals and no unit, as in
    // "2.10× [1.95, 2.30]".
    return Fixed(ratio.ratio, decimals, unit) + " [" + Fixed(ratio.low, 2) + ", " + Fixed(ratio.high, 2) + "]";
}

void RatioTable::Judged(const std::string& name, const Samples& measured, const Samples& floor, double target,
                        SideCells sides)
{
    const MedianRatio compared = RatioOfMedians(measured, floor);
    if (sides.empty())
        sides = {Ms(compared.measured), Ms(compared.floor)};
    JudgedValue(name, std::move(sides), compared.low, compared.high, WithInterval(compared), target,
                "≤ " + Fixed(target, 2));
}

void RatioTable::Info(const std::string& name, const Samples& measured, const Samples& floor, const std::string& note,
                      SideCells sides)
{
    const MedianRatio compared = RatioOfMedians(measured, floor);
    if (sides.empty())
        sides = {Ms(compared.measured), Ms(compared.floor)};
    // The empty target is what tells Print that this line was not judged.
    m_lines.push_back({name, std::move(sides), WithInterval(compared), "", note});
}

void RatioTable::JudgedGrowth(const std::string& name, const Samples& larger, const Samples& smaller, double target)
{
    const MedianRatio growth = RatioOfMedians(larger, smaller);
    // Only the larger case's median is given; Print leaves the remaining side cells blank.
    JudgedValue(name, {Ms(growth.measured)}, growth.low, growth.high, WithInterval(growth, 2, "×"), target,
                "≤ " + Fixed(target, 1));
}

void RatioTable::JudgedValue(const std::string& name, SideCells sides, double low, double high,
                             const std::string& shownValue, double target, const std::string& targetText)
{
    // Against 1.10, an interval of 0.98 to 1.09 passes, 1.12 to 1.20 misses and 1.05 to 1.15 is
    // within noise. A high bound equal to the target still passes. The bounds are compared
    // unrounded, so a high of 1.104 is within noise although it prints as 1.10.
    const char* verdict = high <= target ? "PASS" : low > target ? "MISS" : "within noise";
    m_lines.push_back({name, std::move(sides), shownValue, targetText, verdict});
    const std::string said = name + ": " + shownValue + ", target " + targetText;
    if (low > target)
        m_misses.push_back(said);
    else if (high > target)
        m_withinNoise.push_back(said);
}

void RatioTable::Note(const std::string& name, SideCells sides, const std::string& ratio)
{
    m_lines.push_back({name, std::move(sides), ratio, "", ""});
}

void RatioTable::Print() const
{
    // Each line as its cells, the sides it leaves out empty.
    auto Cells = [&](const Line& line) {
        std::vector<std::string> cells = {line.name};
        // Every row gets the same number of cells, which the width loop relies on; sides beyond
        // the headers are dropped.
        for (std::size_t side = 0; side < m_sideHeaders.size(); ++side)
            cells.push_back(side < line.sides.size() ? line.sides[side] : "");
        cells.insert(cells.end(), {line.ratio, line.target, line.verdict});
        return cells;
    };
    // The header goes through Cells as if it were a line, so it counts towards the widths too.
    std::vector<std::vector<std::string>> rows = {Cells({"case", m_sideHeaders, "ratio", "target", "verdict"})};
    for (const Line& line : m_lines)
        rows.push_back(Cells(line));
    std::vector<std::size_t> widths(rows.front().size(), 0);
    for (const std::vector<std::string>& row : rows)
        for (std::size_t column = 0; column < widths.size(); ++column)
            widths[column] = std::max(widths[column], Width(row[column]));
    auto PrintRow = [&](const std::vector<std::string>& row) {
        std::printf("|");
        // The padding is an empty string printed to the missing width, since printf's own field
        // width counts bytes and would misalign cells holding '÷' or '≤'.
        for (std::size_t column = 0; column < widths.size(); ++column)
            std::printf(" %s%*s |", row[column].c_str(), static_cast<int>(widths[column] - Width(row[column])), "");
        std::printf("\n");
    };
    PrintRow(rows.front());
    std::printf("|");
    // Two extra dashes cover the space on either side of a cell.
    for (std::size_t width : widths)
        std::printf("%s|", std::string(width + 2, '-').c_str());
    std::printf("\n");
    for (std::size_t row = 1; row < rows.size(); ++row)
        PrintRow(rows[row]);
    // A table of Info and Note lines alone ends here, as "Every target met" would say nothing
    // about it.
    const bool judged = std::any_of(m_lines.begin(), m_lines.end(), [](const Line& line) { return !line.target.empty(); });
    if (!judged)
        return;
    if (m_misses.empty() && m_withinNoise.empty()) {
        std::printf("\nEvery target met.\n");
        return;
    }
    if (!m_misses.empty())
        std::printf("\nMISSED %zu target(s):\n", m_misses.size());
    for (const std::string& miss : m_misses)
        std::printf("  MISS %s\n", miss.c_str());
    if (!m_withinNoise.empty())
        std::printf("\nWithin noise of %zu target(s), the interval holding the target:\n", m_withinNoise.size());
    for (const std::string& line : m_withinNoise)
        std::printf("  within noise %s\n", line.c_str());
}
