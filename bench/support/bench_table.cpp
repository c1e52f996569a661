#include "bench_table.h"

#include <algorithm>
#include <cstdio>

namespace {

// Display width: count UTF-8 lead bytes only.
std::size_t Width(const std::string& text)
{
    std::size_t width = 0;
    for (unsigned char byte : text)
        width += (byte & 0xC0) != 0x80;
    return width;
}

} // namespace

std::string Ms(double ms)
{
    char text[32];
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
    return Fixed(ratio.ratio, decimals, unit) + " [" + Fixed(ratio.low, 2) + ", " + Fixed(ratio.high, 2) + "]";
}

void RatioTable::Judged(const std::string& name, const Samples& measured, const Samples& floor, double target)
{
    const MedianRatio compared = RatioOfMedians(measured, floor);
    JudgedValue(name, Ms(compared.measured), Ms(compared.floor), compared.low, compared.high, WithInterval(compared),
                target, "≤ " + Fixed(target, 2));
}

void RatioTable::Info(const std::string& name, const Samples& measured, const Samples& floor, const std::string& note)
{
    const MedianRatio compared = RatioOfMedians(measured, floor);
    m_lines.push_back({name, Ms(compared.measured), Ms(compared.floor), WithInterval(compared), "", note});
}

void RatioTable::JudgedGrowth(const std::string& name, const Samples& larger, const Samples& smaller, double target)
{
    const MedianRatio growth = RatioOfMedians(larger, smaller);
    JudgedValue(name, Ms(growth.measured), "", growth.low, growth.high, WithInterval(growth, 2, "×"), target,
                "≤ " + Fixed(target, 1));
}

void RatioTable::JudgedValue(const std::string& name, const std::string& measured, const std::string& floor,
                             double low, double high, const std::string& shownValue, double target,
                             const std::string& targetText)
{
    const char* verdict = high <= target ? "PASS" : low > target ? "MISS" : "within noise";
    m_lines.push_back({name, measured, floor, shownValue, targetText, verdict});
    const std::string said = name + ": " + shownValue + ", target " + targetText;
    if (low > target)
        m_misses.push_back(said);
    else if (high > target)
        m_withinNoise.push_back(said);
}

void RatioTable::Note(const std::string& name, const std::string& measured, const std::string& floor,
                      const std::string& ratio)
{
    m_lines.push_back({name, measured, floor, ratio, "", ""});
}

void RatioTable::Print() const
{
    const Line header = {"case", m_measuredHeader, m_floorHeader, "ratio", "target", "verdict"};
    std::array<std::size_t, 6> widths{};
    for (std::size_t column = 0; column < widths.size(); ++column)
        widths[column] = Width(header[column]);
    for (const Line& line : m_lines)
        for (std::size_t column = 0; column < widths.size(); ++column)
            widths[column] = std::max(widths[column], Width(line[column]));
    auto PrintLine = [&](const Line& line) {
        std::printf("|");
        for (std::size_t column = 0; column < widths.size(); ++column)
            std::printf(" %s%*s |", line[column].c_str(), static_cast<int>(widths[column] - Width(line[column])), "");
        std::printf("\n");
    };
    PrintLine(header);
    std::printf("|");
    for (std::size_t width : widths)
        std::printf("%s|", std::string(width + 2, '-').c_str());
    std::printf("\n");
    for (const Line& line : m_lines)
        PrintLine(line);
    const bool judged = std::any_of(m_lines.begin(), m_lines.end(), [](const Line& line) { return !line[4].empty(); });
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
