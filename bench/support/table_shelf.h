#pragma once

// Tables of a benchmark's own, filled once under their own names, that
// take turns under the program's table name.

#include <string>
#include <vector>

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
