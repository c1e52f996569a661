#pragma once

#include "test_server.h"

#include <string>
#include <vector>

// One search of the big table and how many subjects it must list.
struct SearchSet {
    std::string typed;
    int expected;
};

// Nested prefixes over one table of 300,000 subjects: each shorter search
// text matches its own group and every longer one's.
const std::vector<SearchSet>& SearchSets();

// The table the single-note commands run on: the given rows first (so a
// listing of 20 shows them), then generated notes up to 1,000 rows.
void FillSmallTable(const std::vector<NoteRow>& first);
// The 300,000 subjects the searches run on.
void FillSearchTable();
