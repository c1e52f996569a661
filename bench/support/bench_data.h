#pragma once

// What the benchmarks put in the table: the notes the single-note commands
// work on, the tables they run on, and the untimed changes that put a
// table back where every run starts from.

#include "bare_client.h"
#include "test_server.h"

#include <string>
#include <vector>

inline const BareLogin kLogin{TestServer::kLoginId, TestServer::kPassword};

// Notes as typed and shown; the table holds their stored form.
extern const BareNote kOpened;
// kOpened with other notes, as a save of the opened note sends it.
extern const BareNote kEdited;
extern const BareNote kNew;
extern const BareNote kDoomed;

NoteRow Typed(const BareNote& note);
NoteRow Stored(const BareNote& note);

// Untimed, as the administrator.
void AdminInsert(const BareNote& note);
void AdminDelete(const BareNote& note);
// Puts back the note's fields under its subject.
void AdminRestore(const BareNote& note);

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
