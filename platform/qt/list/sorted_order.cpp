#include "platform/qt/list/sorted_order.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <thread>

namespace {

// Below this many texts a thread of their own costs more than it saves.
constexpr std::size_t kTextsPerThread = 8192;

// Small records, so that the sort and the merges move little: a text's key
// in its run's key buffer, and the text's index.
struct Entry {
    const char* key;
    std::uint32_t keyLength;
    std::uint32_t index;
};

class EntryLess {
public:
    explicit EntryLess(const std::vector<std::string>& texts) : m_texts(texts) {}

    bool operator()(const Entry& a, const Entry& b) const
    {
        const int byKey = std::string_view(a.key, a.keyLength).compare(std::string_view(b.key, b.keyLength));
        if (byKey != 0)
            return byKey < 0;
        const int byText = m_texts[a.index].compare(m_texts[b.index]);
        return byText != 0 ? byText < 0 : a.index < b.index;
    }

private:
    const std::vector<std::string>& m_texts;
};

// Runs task(0) .. task(count - 1), each on a thread of its own but the
// first, which runs on the caller's.
template <typename Task>
void RunInParallel(std::size_t count, const Task& task)
{
    std::vector<std::jthread> threads;
    threads.reserve(count > 0 ? count - 1 : 0);
    for (std::size_t part = 1; part < count; ++part)
        threads.emplace_back([&task, part] { task(part); });
    if (count > 0)
        task(0);
}

// One part of the texts, keyed and sorted.
struct Run {
    std::string keys;
    std::vector<Entry> entries;
};

void KeyAndSort(const std::vector<std::string>& texts, std::size_t begin, std::size_t end,
                Collation::KeyWriter& writer, Run& run)
{
    std::size_t textBytes = 0;
    for (std::size_t index = begin; index < end; ++index)
        textBytes += texts[index].size();
    run.keys.reserve(textBytes + 8 * (end - begin));
    std::vector<std::size_t> offsets;
    offsets.reserve(end - begin + 1);
    for (std::size_t index = begin; index < end; ++index) {
        offsets.push_back(run.keys.size());
        writer.Append(texts[index], run.keys);
    }
    offsets.push_back(run.keys.size());

    // Pointers only now: the buffer may have moved while it grew.
    run.entries.reserve(end - begin);
    for (std::size_t at = 0; at + 1 < offsets.size(); ++at)
        run.entries.push_back({run.keys.data() + offsets[at], static_cast<std::uint32_t>(offsets[at + 1] - offsets[at]),
                               static_cast<std::uint32_t>(begin + at)});
    std::sort(run.entries.begin(), run.entries.end(), EntryLess(texts));

    // The keys again in sorted order, so that the merges read each run's
    // keys front to back instead of all over memory.
    std::string sortedKeys;
    sortedKeys.reserve(run.keys.size());
    for (const Entry& entry : run.entries)
        sortedKeys.append(entry.key, entry.keyLength);
    run.keys = std::move(sortedKeys);
    const char* key = run.keys.data();
    for (Entry& entry : run.entries) {
        entry.key = key;
        key += entry.keyLength;
    }
}

// Merges the sorted runs pairwise, the pairs of each round in parallel.
std::vector<Entry> MergeRuns(std::vector<std::vector<Entry>> runs, const EntryLess& less)
{
    while (runs.size() > 1) {
        std::vector<std::vector<Entry>> merged((runs.size() + 1) / 2);
        RunInParallel(merged.size(), [&](std::size_t pair) {
            std::vector<Entry>& first = runs[2 * pair];
            if (2 * pair + 1 == runs.size()) {
                merged[pair] = std::move(first);
                return;
            }
            std::vector<Entry>& second = runs[2 * pair + 1];
            merged[pair].resize(first.size() + second.size());
            std::merge(first.begin(), first.end(), second.begin(), second.end(), merged[pair].begin(), less);
            std::vector<Entry>().swap(first);
            std::vector<Entry>().swap(second);
        });
        runs = std::move(merged);
    }
    return runs.empty() ? std::vector<Entry>() : std::move(runs.front());
}

// Asked once: the library reads it from a file each time.
std::size_t Processors()
{
    static const std::size_t processors = std::max(1u, std::thread::hardware_concurrency());
    return processors;
}

} // namespace

std::vector<std::uint32_t> SortedOrder(const std::vector<std::string>& texts, const Collation& collation)
{
    const std::size_t parts = std::clamp<std::size_t>(texts.size() / kTextsPerThread, 1, Processors());

    // The writers are made here, so that a failure to make one is the
    // caller's to see rather than the end of a thread.
    std::vector<std::unique_ptr<Collation::KeyWriter>> writers;
    for (std::size_t part = 0; part < parts; ++part)
        writers.push_back(std::make_unique<Collation::KeyWriter>(collation));

    std::vector<Run> runs(parts);
    RunInParallel(parts, [&](std::size_t part) {
        KeyAndSort(texts, texts.size() * part / parts, texts.size() * (part + 1) / parts, *writers[part], runs[part]);
    });
    std::vector<std::vector<Entry>> sortedRuns;
    for (Run& run : runs)
        sortedRuns.push_back(std::move(run.entries));
    const std::vector<Entry> sorted = MergeRuns(std::move(sortedRuns), EntryLess(texts));

    std::vector<std::uint32_t> order;
    order.reserve(sorted.size());
    for (const Entry& entry : sorted)
        order.push_back(entry.index);
    return order;
}
