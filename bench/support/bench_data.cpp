/*
 * Supplies the notes and tables the benchmarks run on. The sample notes are kept as typed and pass
 * through Encoded on their way to the server, either in Stored for rows handed to ResetRows or in
 * the Admin functions that build statements. The fill functions reset the table first and then let
 * the server generate the bulk of the rows, in groups whose leading words decide which searches
 * match them.
 */
#include "bench_data.h"

#include "commands/note_statements.h"
#include "commands/note_text.h"

#include <initializer_list>

namespace {

// Generated server-side like TestServer::AddGeneratedNotes, but with
// subjects of a note's usual 12 to 30 bytes: a leading word chosen by the
// group, a second word, the sequence number. The trailing number keeps them
// unique; no subject ends in a letter, so no search matches by its end.
void AddNotes(int count, std::initializer_list<const char*> leading)
{
    // Each word brings its own leading comma, so the list can follow the count inside ELT
    // directly. The words are quoted but not escaped, so they must hold no apostrophe.
    std::string words;
    for (const char* word : leading)
        words += std::string(", '") + word + "'";
    // With the small table's four words, seq 8 gives 'meeting notes draft 8' dated 2026-09-09.
    // Days stop at 28, so the date exists in every month. Numbering restarts at 1 on each call, so
    // calls filling the same table need different leading words to keep subjects apart.
    TestServer::Get().Execute(
        "INSERT INTO kivrano_info (DateTaken,Subject,Keywords,Notes,Remarks) "
        "SELECT CONCAT('2026-', LPAD(1 + seq % 12, 2, '0'), '-', LPAD(1 + seq % 28, 2, '0')), "
        "CONCAT(ELT(1 + seq % " + std::to_string(leading.size()) + words + "), ' ', "
        "ELT(1 + (seq DIV 7) % 6, 'a', 'draft', 'v2', 'final copy', 'old', 'for later'), ' ', seq), "
        "ELT(1 + seq % 3, 'work', 'home, family', 'plans, money, later'), "
        "REPEAT('Some words of a note. ', 1 + seq % 6), "
        "ELT(1 + seq % 2, 'none', 'see attached') "
        "FROM seq_1_to_" + std::to_string(count));
}

// About a kilobyte, with the apostrophes and backslashes that make storing
// and showing a note do real work.
std::string MeetingNotes(const std::string& change)
{
    std::string text;
    for (int point = 1; point <= 12; ++point)
        text += "Point " + std::to_string(point) + ": Kim's team keeps the plan; costs in C:\\budget\\q2 checked"
            + change + ".\n";
    return text;
}

} // namespace

const BareNote kOpened{"2026-03-14", "Quarterly review with O'Brien", "budget, hiring, q2", MeetingNotes(""),
                       "follow up in May"};
// Copies fields of kOpened, so it must be defined after it in this file.
const BareNote kEdited{kOpened.date, kOpened.subject, kOpened.keywords, MeetingNotes(" again"), kOpened.remarks};
const BareNote kNew{"2026-05-01", "Lunch with Dana's team", "lunch, team", "Table for six at noon; Dana's treat.",
                    "booked"};
const BareNote kDoomed{"2026-01-02", "Kim's old draft", "old", "Nothing worth keeping.", "delete me"};

NoteRow Typed(const BareNote& note)
{
    return Note(note.date.str(), note.subject.str(), note.keywords.str(), note.notes.str(), note.remarks.str());
}

NoteRow Stored(const BareNote& note)
{
    return Typed(Encoded(note));
}

void AdminInsert(const BareNote& note)
{
    const BareNote stored = Encoded(note);
    TestServer::Get().Execute(
        InsertNoteStatement(stored.date, stored.subject, stored.keywords, stored.notes, stored.remarks));
}

void AdminDelete(const BareNote& note)
{
    // The subject is encoded first because the row holds it in that form.
    TestServer::Get().Execute(DeleteNoteStatement(EncodeNoteText(note.subject)));
}

void AdminRestore(const BareNote& note)
{
    // The subject only selects the row; since kEdited shares kOpened's, restoring kOpened undoes a
    // save of kEdited.
    const BareNote stored = Encoded(note);
    TestServer::Get().Execute(
        UpdateNoteStatement(stored.date, stored.keywords, stored.notes, stored.remarks, stored.subject));
}

const std::vector<SearchSet>& SearchSets()
{
    // The counts are running sums of FillSearchTable's groups: 1,000, then 9,000 more, 90,000 more
    // and 200,000 more. The largest set stays last, as the search benchmark takes back().
    static const std::vector<SearchSet> sets = {
        {"note", 1'000}, {"not", 10'000}, {"no", 100'000}, {"n", 300'000}};
    return sets;
}

void FillSmallTable(const std::vector<NoteRow>& first)
{
    TestServer::Get().ResetRows(first);
    // One given row leaves 999 to generate.
    AddNotes(1'000 - static_cast<int>(first.size()), {"meeting notes", "recipe", "trip to Porto", "invoice"});
}

void FillSearchTable()
{
    // A word moved to another group, or a changed count, makes the expected numbers in SearchSets
    // wrong.
    TestServer::Get().ResetRows({});
    AddNotes(1'000, {"note on budget", "note for Anna", "note about rent", "notes to self"});
    AddNotes(9'000, {"notary visit", "notch filter", "nothing new", "notifications"});
    AddNotes(90'000, {"noon meeting", "nomad trip", "novel ideas", "north road", "now or never"});
    AddNotes(200'000, {"name list", "networking", "nice places", "night shift", "numbers game"});
}
