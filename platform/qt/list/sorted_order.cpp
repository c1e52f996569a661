#include "platform/qt/list/sorted_order.h"

#include "platform/parallel.h"

#include <algorithm>
#include <memory>
#include <string_view>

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

// Where each of the parts' runs begins, as splitters cut it: for every run
// parts + 1 bounds, the entries from bounds[p] up to bounds[p + 1] going to
// output part p. The splitters are taken from regular samples of the runs,
// so that no part gets much more than its share.
std::vector<std::vector<std::size_t>> SplitRuns(const std::vector<Run>& runs, std::size_t parts,
                                                const EntryLess& less)
{
    std::vector<std::vector<std::size_t>> bounds(runs.size(), std::vector<std::size_t>(parts + 1, 0));
    for (std::size_t r = 0; r < runs.size(); ++r)
        bounds[r][parts] = runs[r].entries.size();
    if (parts == 1)
        return bounds;

    // Every run holds thousands of entries when there is more than one part.
    std::vector<Entry> samples;
    samples.reserve(runs.size() * parts);
    for (const Run& run : runs)
        for (std::size_t sample = 0; sample < parts; ++sample)
            samples.push_back(run.entries[run.entries.size() * sample / parts]);
    std::sort(samples.begin(), samples.end(), less);
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const std::vector<Entry>& entries = runs[r].entries;
        for (std::size_t part = 1; part < parts; ++part) {
            const Entry& splitter = samples[part * runs.size() + runs.size() / 2];
            bounds[r][part] = static_cast<std::size_t>(
                std::upper_bound(entries.begin() + static_cast<std::ptrdiff_t>(bounds[r][part - 1]), entries.end(),
                                 splitter, less)
                - entries.begin());
        }
    }
    return bounds;
}

// Merges one part of every run, from bounds[r][part] to bounds[r][part + 1],
// writing the entries' indexes from out on.
void MergePart(const std::vector<Run>& runs, const std::vector<std::vector<std::size_t>>& bounds, std::size_t part,
               const EntryLess& less, std::uint32_t* out)
{
    struct Cursor {
        const Entry* next;
        const Entry* end;
    };
    std::vector<Cursor> heap;
    for (std::size_t r = 0; r < runs.size(); ++r)
        if (bounds[r][part] < bounds[r][part + 1])
            heap.push_back({runs[r].entries.data() + bounds[r][part], runs[r].entries.data() + bounds[r][part + 1]});
    // A heap with the least next entry on top.
    auto later = [&less](const Cursor& a, const Cursor& b) { return less(*b.next, *a.next); };
    std::make_heap(heap.begin(), heap.end(), later);
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), later);
        Cursor& least = heap.back();
        *out++ = least.next->index;
        if (++least.next == least.end)
            heap.pop_back();
        else
            std::push_heap(heap.begin(), heap.end(), later);
    }
}

} // namespace

std::vector<std::uint32_t> SortedOrder(const std::vector<std::string>& texts, const Collation& collation)
{
    const std::size_t parts = PartsFor(texts.size(), kTextsPerThread);

    // The writers are made here, so that a failure to make one is the
    // caller's to see rather than the end of a thread.
    std::vector<std::unique_ptr<Collation::KeyWriter>> writers;
    for (std::size_t part = 0; part < parts; ++part)
        writers.push_back(std::make_unique<Collation::KeyWriter>(collation));

    // Each part keyed and sorted on a core of its own; then each part of
    // the order merged from the runs' entries between two splitters, again
    // on a core each, so that no step runs on one core alone.
    std::vector<Run> runs(parts);
    RunInParallel(parts, [&](std::size_t part) {
        KeyAndSort(texts, texts.size() * part / parts, texts.size() * (part + 1) / parts, *writers[part], runs[part]);
    });
    const EntryLess less(texts);
    const std::vector<std::vector<std::size_t>> bounds = SplitRuns(runs, parts, less);
    std::vector<std::size_t> starts(parts + 1, 0);
    for (std::size_t part = 0; part < parts; ++part) {
        starts[part + 1] = starts[part];
        for (const std::vector<std::size_t>& runBounds : bounds)
            starts[part + 1] += runBounds[part + 1] - runBounds[part];
    }
    std::vector<std::uint32_t> order(texts.size());
    RunInParallel(parts, [&](std::size_t part) { MergePart(runs, bounds, part, less, order.data() + starts[part]); });
    return order;
}
