#pragma once

// Tables of a benchmark's own, filled once under their own names, that
// take turns under the program's table name.

#include <string>
#include <vector>

// The sizes of the tables the benchmarks by table size run on, and their
// names in the printed lines.
inline const std::vector<int> kTableSizes = {1'000, 100'000, 1'000'000};
inline const std::vector<std::string> kTableSizeNames = {"1,000 notes", "100,000 notes", "1,000,000 notes"};

class TableShelf {
public:
    // Renames table to the program's table name and the one there before
    // back to its own; the first call drops whatever held the name.
    void Use(const std::string& table);
    // Drops the tables and leaves the program an empty table of its own.
    void Clear(const std::vector<std::string>& tables);

private:
    std::string m_current;
};
