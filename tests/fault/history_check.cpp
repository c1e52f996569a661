#include "history_check.h"

#include "fault_note.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <tuple>

namespace {

// A value seen at the end of time, and the end of a command that may take
// effect at any moment after its start.
constexpr long long kNever = LLONG_MAX / 4;
constexpr long long kBeforeAll = LLONG_MIN / 4;

constexpr const char* kSuccessCaption = "Query Success!";
constexpr const char* kConnectCaption = "Unable to connect to MySQL Server";
constexpr const char* kNotFoundCaption = "Note Not Found!";
constexpr const char* kCheckCaption = "Query Error!";
constexpr const char* kWriteCaption = "Save/Update Query Error!";

enum class Outcome {
    // Acknowledged; for an open, the note was shown.
    Done,
    // An open that found the note deleted since the list was filled.
    Gone,
    // Surely nothing written.
    Refused,
    // A write that failed in a way that may have written it.
    Indeterminate,
    // A read that failed.
    Failed,
    // Messages the program does not give for this command.
    Unmapped,
};

struct KnownError {
    const char* text;
    // Whether the statement surely did not run: refused by the table, or
    // failed before the connection was made.
    bool surelyNotRun;
};

// The client library's and the server's messages that a desk meets when its
// node dies, stops, is cut off or refuses.
constexpr KnownError kKnownErrors[] = {
    {"Can't connect to local server through socket", true},
    {"Duplicate entry", true},
    // Only while connecting does the library say where it lost the server.
    {"Lost connection to server at '", true},
    {"Lost connection to server during query", false},
    {"Server has gone away", false},
    {"WSREP has not yet prepared node for application use", false},
    {"Deadlock found when trying to get lock", false},
    {"Lock wait timeout exceeded", false},
    // A node that lost the cluster while a statement ran.
    {"Error while appending streaming replication fragment", false},
};

const KnownError* KnownErrorIn(const std::string& text)
{
    for (const KnownError& known : kKnownErrors)
        if (text.find(known.text) != std::string::npos)
            return &known;
    return nullptr;
}

bool Starts(const std::string& text, const char* start)
{
    return text.rfind(start, 0) == 0;
}

// A success box, then at most the message of a relist that failed.
bool Succeeded(const std::vector<Told>& told, const char* text)
{
    if (told.empty() || told[0] != Told{kSuccessCaption, text} || told.size() > 2)
        return false;
    return told.size() == 1 || (told[1].caption == kConnectCaption && KnownErrorIn(told[1].text));
}

// The one box told, when it has this caption and a known error's text.
const KnownError* OneKnownError(const std::vector<Told>& told, const char* caption)
{
    return told.size() == 1 && told[0].caption == caption ? KnownErrorIn(told[0].text) : nullptr;
}

Outcome WriteFailure(const KnownError* error)
{
    if (!error)
        return Outcome::Unmapped;
    return error->surelyNotRun ? Outcome::Refused : Outcome::Indeterminate;
}

// What the program's messages say happened, as the program maps each
// failure to a message.
Outcome OutcomeOf(const Command& command)
{
    const std::vector<Told>& told = command.told;
    switch (command.kind) {
    case CommandKind::Add:
        if (Succeeded(told, "Record Added!"))
            return Outcome::Done;
        if (told.size() == 1 && told[0] == Told{"Duplicate Subject!", "Subject already exists!"})
            return Outcome::Refused;
        // The duplicate check failed, so the insert never ran.
        if (OneKnownError(told, kCheckCaption))
            return Outcome::Refused;
        return WriteFailure(OneKnownError(told, kWriteCaption));
    case CommandKind::Update:
        if (Succeeded(told, "Record Updated!"))
            return Outcome::Done;
        if (told.size() == 1 && told[0].caption == kWriteCaption
            && Starts(told[0].text, "This note no longer exists: it was deleted after it was opened"))
            return Outcome::Refused;
        return WriteFailure(OneKnownError(told, kWriteCaption));
    case CommandKind::Delete:
        if (Succeeded(told, "Record Deleted!"))
            return Outcome::Done;
        // No row matched a subject the stored form may not find: nothing was removed.
        if (told.size() == 1 && told[0].caption == kNotFoundCaption)
            return Outcome::Refused;
        return WriteFailure(OneKnownError(told, kConnectCaption));
    case CommandKind::Open:
        if (told.empty() && command.shown.size() == 5)
            return Outcome::Done;
        if (told.size() == 1 && told[0].caption == kNotFoundCaption)
            return Outcome::Gone;
        return OneKnownError(told, kConnectCaption) ? Outcome::Failed : Outcome::Unmapped;
    case CommandKind::Search:
        if (told.empty())
            return Outcome::Done;
        return OneKnownError(told, kConnectCaption) ? Outcome::Failed : Outcome::Unmapped;
    }
    return Outcome::Unmapped;
}

bool IsWrite(CommandKind kind)
{
    return kind == CommandKind::Add || kind == CommandKind::Update || kind == CommandKind::Delete;
}

// Commands that surely took effect, to ask whether one of them lies wholly
// inside a span of time.
class SurelyDone {
public:
    void Add(long long start, long long end, std::size_t command) { m_done.push_back({start, end, command}); }

    void Seal()
    {
        std::sort(m_done.begin(), m_done.end(), [](const Done& a, const Done& b) { return a.start < b.start; });
        m_earliestEndFrom.resize(m_done.size());
        for (std::size_t i = m_done.size(); i-- > 0;) {
            const bool later = i + 1 < m_done.size() && m_done[m_earliestEndFrom[i + 1]].end < m_done[i].end;
            m_earliestEndFrom[i] = later ? m_earliestEndFrom[i + 1] : i;
        }
    }

    // One that started after `after` and ended before `before`.
    std::optional<std::size_t> Within(long long after, long long before) const
    {
        const auto first = std::upper_bound(m_done.begin(), m_done.end(), after,
                                            [](long long time, const Done& done) { return time < done.start; });
        if (first == m_done.end())
            return std::nullopt;
        const Done& earliest = m_done[m_earliestEndFrom[static_cast<std::size_t>(first - m_done.begin())]];
        if (earliest.end >= before)
            return std::nullopt;
        return earliest.command;
    }

private:
    struct Done {
        long long start;
        long long end;
        std::size_t command;
    };
    std::vector<Done> m_done;
    std::vector<std::size_t> m_earliestEndFrom;
};

// What the history says of one subject.
struct SubjectHistory {
    // Adds and deletes that may have taken effect.
    std::vector<std::size_t> adds;
    std::vector<std::size_t> deletes;
    // What surely supersedes a row's text: any acknowledged change.
    SurelyDone changes;
    // What surely supersedes the subject's absence: an acknowledged add or update.
    SurelyDone rowsMade;
    // What surely ends a row's life: an acknowledged add (the row had gone) or delete.
    SurelyDone rowsEnded;
};

std::vector<NoteRow> Sorted(std::vector<NoteRow> rows)
{
    std::sort(rows.begin(), rows.end(), [](const NoteRow& a, const NoteRow& b) {
        return std::tie(a.subject, a.date, a.keywords, a.notes, a.remarks)
            < std::tie(b.subject, b.date, b.keywords, b.notes, b.remarks);
    });
    return rows;
}

std::string Brief(const std::string& text)
{
    std::string brief = text.substr(0, 60);
    std::replace(brief.begin(), brief.end(), '\n', ' ');
    return text.size() > 60 ? brief + "..." : brief;
}

class Checker {
public:
    Checker(const std::vector<Command>& history, Verdict& verdict) : m_history(history), m_verdict(verdict)
    {
        for (const Command& command : history)
            m_origin = std::min(m_origin, command.start);
        for (std::size_t index = 0; index < history.size(); ++index)
            Index(index);
        for (auto& [key, subject] : m_subjects) {
            subject.changes.Seal();
            subject.rowsMade.Seal();
            subject.rowsEnded.Seal();
        }
    }

    void CheckReads()
    {
        for (std::size_t index = 0; index < m_history.size(); ++index) {
            const Command& command = m_history[index];
            const std::string where = "desk " + std::to_string(command.desk) + "'s " + At(command);
            if (command.kind == CommandKind::Open && m_outcomes[index] == Outcome::Done) {
                const std::vector<std::string>& shown = command.shown;
                const NoteRow row = Note(shown[0], shown[1], shown[2], shown[3], shown[4]);
                CheckRow(SubjectKey(command.subject), row, false, command.start, command.end, where,
                         m_verdict.stale);
            } else if (command.kind == CommandKind::Open && m_outcomes[index] == Outcome::Gone) {
                CheckAbsent(SubjectKey(command.subject), command.start, command.end, where, m_verdict.stale);
            } else if (command.kind == CommandKind::Search && m_outcomes[index] == Outcome::Done) {
                std::map<std::string, int> listed;
                for (const std::string& entry : command.shown)
                    if (++listed[SubjectKey(entry)] == 2)
                        m_verdict.doubled.push_back(where + " listed '" + entry + "' twice");
            }
        }
    }

    // The rows a node holds once the run is over: what is seen at the end of time.
    void CheckNode(const std::vector<NoteRow>& rows, const std::string& where)
    {
        std::map<std::string, std::vector<const NoteRow*>> byKey;
        for (const auto& [key, subject] : m_subjects)
            byKey[key];
        std::map<std::string, int> tokens;
        for (const NoteRow& row : rows) {
            byKey[SubjectKey(row.subject.value_or(""))].push_back(&row);
            const std::string token = TokenOf(row.keywords.value_or(""));
            if (!token.empty() && ++tokens[token] == 2)
                m_verdict.doubled.push_back(where + " holds the text of " + token + " in two rows");
        }
        for (const auto& [key, held] : byKey) {
            if (held.size() > 1)
                m_verdict.doubled.push_back(where + " holds '" + key + "' " + std::to_string(held.size()) + " times");
            if (held.empty())
                CheckAbsent(key, kNever, kNever, where, m_verdict.lost);
            for (const NoteRow* row : held)
                CheckRow(key, *row, true, kNever, kNever, where, m_verdict.lost);
        }
    }

private:
    void Index(std::size_t index)
    {
        const Command& command = m_history[index];
        const Outcome outcome = OutcomeOf(command);
        m_outcomes.push_back(outcome);
        if (outcome == Outcome::Done || outcome == Outcome::Gone)
            ++m_verdict.acknowledged;
        else
            ++m_verdict.refusedOrFailed;
        m_verdict.indeterminate += outcome == Outcome::Indeterminate;
        if (outcome == Outcome::Unmapped) {
            std::string told;
            for (const Told& box : command.told)
                told += " [" + box.caption + "] " + Brief(box.text);
            m_verdict.unmapped.push_back("desk " + std::to_string(command.desk) + "'s " + At(command) + " was told"
                                         + (told.empty() ? " nothing" : told));
        }
        if (!IsWrite(command.kind))
            return;
        if (!command.token.empty())
            (outcome == Outcome::Refused ? m_refusedTokens : m_tokens)[command.token] = index;
        if (outcome == Outcome::Refused)
            return;
        SubjectHistory& subject = m_subjects[SubjectKey(command.subject)];
        if (command.kind == CommandKind::Add)
            subject.adds.push_back(index);
        if (command.kind == CommandKind::Delete)
            subject.deletes.push_back(index);
        if (outcome != Outcome::Done)
            return;
        subject.changes.Add(command.start, command.end, index);
        if (command.kind != CommandKind::Delete)
            subject.rowsMade.Add(command.start, command.end, index);
        if (command.kind != CommandKind::Update)
            subject.rowsEnded.Add(command.start, command.end, index);
    }

    // When a command surely had taken effect, if it did.
    long long EffectEnd(std::size_t index) const
    {
        return m_outcomes[index] == Outcome::Done ? m_history[index].end : kNever;
    }

    std::string Seconds(long long time) const
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.3f", static_cast<double>(time - m_origin) / 1e6);
        return text;
    }

    std::string At(const Command& command) const
    {
        return std::string(KindName(command.kind)) + " of '" + command.subject + "'"
            + (command.token.empty() ? "" : " (" + command.token + ")") + " at " + Seconds(command.start) + "-"
            + Seconds(command.end) + " s";
    }

    std::string Acknowledged(std::size_t index) const
    {
        return "the acknowledged " + At(m_history[index]) + " by desk " + std::to_string(m_history[index].desk);
    }

    // A row seen between seenStart and seenEnd: whole, from a save that may
    // have landed by then, with the subject of an add that may have made the
    // row, and superseded by nothing acknowledged before it was seen.
    void CheckRow(const std::string& key, const NoteRow& row, bool stored, long long seenStart, long long seenEnd,
                  const std::string& where, std::vector<std::string>& superseded)
    {
        const std::string token = TokenOf(row.keywords.value_or(""));
        if (const auto refused = m_refusedTokens.find(token); refused != m_refusedTokens.end()) {
            m_verdict.writtenThoughRefused.push_back(where + " shows '" + key + "' as " + At(m_history[refused->second])
                                                     + " would have left it, though it was refused");
            return;
        }
        const auto found = m_tokens.find(token);
        if (found == m_tokens.end()) {
            m_verdict.torn.push_back(where + " shows '" + key + "' with text no desk saved: "
                                     + Brief(row.notes.value_or("NULL")));
            return;
        }
        if (SubjectKey(m_history[found->second].subject) != key) {
            m_verdict.torn.push_back(where + " shows '" + key + "' with the text of " + At(m_history[found->second]));
            return;
        }
        const std::size_t writer = found->second;
        const Command& save = m_history[writer];
        if (m_outcomes[writer] == Outcome::Indeterminate && m_seenIndeterminate.insert(writer).second)
            ++m_verdict.indeterminateSeen;
        auto asSeen = [stored](const std::string& typed) { return stored ? StoredForm(typed) : typed; };
        const NoteRow written = FaultNote(save.subject, token);
        // An open shows the date as stored.
        if (row.date != StoredForm(*written.date) || row.keywords != asSeen(*written.keywords)
            || row.notes != asSeen(*written.notes) || row.remarks != asSeen(*written.remarks)) {
            m_verdict.torn.push_back(where + " shows '" + key + "' torn: fields of " + token
                                     + " that it did not write: " + Brief(row.notes.value_or("NULL")));
            return;
        }
        if (save.start >= seenEnd) {
            superseded.push_back(where + " shows " + token + ", saved only after");
            return;
        }
        if (const auto later = m_subjects[key].changes.Within(EffectEnd(writer), seenStart)) {
            superseded.push_back(where + " shows '" + key + "' as " + At(save) + " left it, though "
                                 + Acknowledged(*later) + " came after it");
            return;
        }
        CheckSubjectText(key, row.subject.value_or(""), writer, asSeen, where);
    }

    template <typename AsSeen>
    void CheckSubjectText(const std::string& key, const std::string& subject, std::size_t writer, AsSeen asSeen,
                          const std::string& where)
    {
        const Command& save = m_history[writer];
        if (save.kind == CommandKind::Add) {
            if (subject != asSeen(save.subject))
                m_verdict.torn.push_back(where + " shows " + save.token + " under the subject '" + subject
                                         + "', not '" + save.subject + "'");
            return;
        }
        const SubjectHistory& history = m_subjects[key];
        const bool made = std::any_of(history.adds.begin(), history.adds.end(), [&](std::size_t add) {
            return asSeen(m_history[add].subject) == subject && m_history[add].start < EffectEnd(writer)
                && !history.rowsEnded.Within(EffectEnd(add), save.start);
        });
        if (!made)
            m_verdict.torn.push_back(where + " shows " + save.token + " under the subject '" + subject
                                     + "', which no add that could have made its row typed");
    }

    // The subject absent between seenStart and seenEnd: never surely made,
    // or deleted by a delete that may have landed by then and surely not
    // made again since.
    void CheckAbsent(const std::string& key, long long seenStart, long long seenEnd, const std::string& where,
                     std::vector<std::string>& lost)
    {
        const SubjectHistory& history = m_subjects[key];
        long long lastDeleted = kBeforeAll;
        for (const std::size_t index : history.deletes)
            if (m_history[index].start < seenEnd)
                lastDeleted = std::max(lastDeleted, EffectEnd(index));
        if (const auto made = history.rowsMade.Within(lastDeleted, seenStart))
            lost.push_back(where + " lacks '" + key + "', though " + Acknowledged(*made) + " made it"
                           + (lastDeleted == kBeforeAll ? "" : " after the last delete"));
    }

    const std::vector<Command>& m_history;
    Verdict& m_verdict;
    long long m_origin = kNever;
    std::vector<Outcome> m_outcomes;
    std::map<std::string, SubjectHistory> m_subjects;
    // The save that wrote each token, if it may have been written, and
    // the saves surely refused.
    std::map<std::string, std::size_t> m_tokens;
    std::map<std::string, std::size_t> m_refusedTokens;
    std::set<std::size_t> m_seenIndeterminate;
};

} // namespace

bool Verdict::Clean() const
{
    return lost.empty() && doubled.empty() && torn.empty() && stale.empty() && writtenThoughRefused.empty()
        && unmapped.empty() && nodesDiffer.empty();
}

Verdict CheckHistory(const std::vector<Command>& history, const std::vector<std::vector<NoteRow>>& nodes)
{
    Verdict verdict;
    verdict.commands = static_cast<long long>(history.size());
    Checker checker(history, verdict);
    checker.CheckReads();
    const std::vector<NoteRow> first = nodes.empty() ? std::vector<NoteRow>{} : Sorted(nodes[0]);
    for (std::size_t node = 1; node < nodes.size(); ++node) {
        const std::vector<NoteRow> other = Sorted(nodes[node]);
        if (other != first)
            verdict.nodesDiffer.push_back("node " + std::to_string(node + 1) + " holds " + std::to_string(other.size())
                                          + " rows that differ from node 1's " + std::to_string(first.size()));
    }
    // Equal nodes are checked once.
    for (std::size_t node = 0; node < nodes.size(); ++node) {
        const std::string where = nodes.size() == 1 ? "the server" : "node " + std::to_string(node + 1);
        if (node == 0 || !verdict.nodesDiffer.empty())
            checker.CheckNode(nodes[node], where);
    }
    return verdict;
}
