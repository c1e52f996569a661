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

// A value seen at the end of time, and the landing bound of a command that
// may take effect at any moment after its start.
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
    // A write whose answer was lost: it may have been written.
    Indeterminate,
    // Begun, and the desk never told: it was killed.
    Unfinished,
    // A read that failed.
    Failed,
    // Messages the program does not give for this command.
    Unmapped,
};

struct KnownError {
    const char* text;
    bool surelyNotWritten;
};

// The client library's and the server's messages that a desk meets when its
// node dies, stops, is cut off or refuses.
constexpr KnownError kKnownErrors[] = {
    // Never sent: the library says where it lost the server only while connecting.
    {"Can't connect to local server through socket", true},
    {"Lost connection to server at '", true},
    // Refused before it ran by a node out of the primary component.
    {"WSREP has not yet prepared node for application use", true},
    // Rolled back: by the unique key; a lock wait, or the causal wait of
    // wsrep_sync_wait, that timed out; a conflict with another node's write
    // (a failed certification is dropped by every node alike).
    {"Duplicate entry", true},
    {"Lock wait timeout exceeded", true},
    {"Deadlock found when trying to get lock", true},
    // The answer was lost: the server died during the statement.
    {"Lost connection to server during query", false},
    {"Server has gone away", false},
    // The node lost the cluster while it replicated the write, which the
    // others may have taken.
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
    return error->surelyNotWritten ? Outcome::Refused : Outcome::Indeterminate;
}

bool IsWrite(CommandKind kind)
{
    return kind == CommandKind::Add || kind == CommandKind::Update || kind == CommandKind::Delete;
}

// What the program's messages say happened, as the program maps each
// failure to a message.
Outcome OutcomeOf(const Command& command)
{
    const std::vector<Told>& told = command.told;
    if (command.end == 0)
        return IsWrite(command.kind) ? Outcome::Unfinished : Outcome::Failed;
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

// Commands that surely took effect, each at one moment between its start
// and its end.
class SurelyDone {
public:
    void Add(long long start, long long end, std::size_t command) { m_byStart.push_back({start, end, command}); }

    void Seal()
    {
        std::sort(m_byStart.begin(), m_byStart.end(), [](const Done& a, const Done& b) { return a.start < b.start; });
        m_earliestEndFrom.resize(m_byStart.size());
        for (std::size_t i = m_byStart.size(); i-- > 0;) {
            const bool later = i + 1 < m_byStart.size() && m_byStart[m_earliestEndFrom[i + 1]].end < m_byStart[i].end;
            m_earliestEndFrom[i] = later ? m_earliestEndFrom[i + 1] : i;
        }
        m_byEnd = m_byStart;
        std::sort(m_byEnd.begin(), m_byEnd.end(), [](const Done& a, const Done& b) { return a.end < b.end; });
        m_latestStartTo.resize(m_byEnd.size());
        for (std::size_t i = 0; i < m_byEnd.size(); ++i) {
            const bool earlier = i > 0 && m_byEnd[m_latestStartTo[i - 1]].start > m_byEnd[i].start;
            m_latestStartTo[i] = earlier ? m_latestStartTo[i - 1] : i;
        }
    }

    // One that started after `after` and ended before `before`.
    std::optional<std::size_t> Within(long long after, long long before) const
    {
        const auto first = std::upper_bound(m_byStart.begin(), m_byStart.end(), after,
                                            [](long long time, const Done& done) { return time < done.start; });
        if (first == m_byStart.end())
            return std::nullopt;
        const Done& earliest = m_byStart[m_earliestEndFrom[static_cast<std::size_t>(first - m_byStart.begin())]];
        if (earliest.end >= before)
            return std::nullopt;
        return earliest.command;
    }

    // Of those that ended before `before`, the one that started last.
    std::optional<std::size_t> LastEndedBefore(long long before) const
    {
        const auto past = std::lower_bound(m_byEnd.begin(), m_byEnd.end(), before,
                                           [](const Done& done, long long time) { return done.end < time; });
        if (past == m_byEnd.begin())
            return std::nullopt;
        return m_byEnd[m_latestStartTo[static_cast<std::size_t>(past - m_byEnd.begin()) - 1]].command;
    }

private:
    struct Done {
        long long start;
        long long end;
        std::size_t command;
    };
    std::vector<Done> m_byStart;
    std::vector<std::size_t> m_earliestEndFrom;
    std::vector<Done> m_byEnd;
    std::vector<std::size_t> m_latestStartTo;
};

// Commands that may have taken effect, each at some moment between its
// start and its landing bound.
class MayLand {
public:
    void Add(long long start, long long bound) { m_byStart.push_back({start, bound}); }

    void Seal()
    {
        std::sort(m_byStart.begin(), m_byStart.end());
        for (std::size_t i = 1; i < m_byStart.size(); ++i)
            m_byStart[i].second = std::max(m_byStart[i].second, m_byStart[i - 1].second);
    }

    // The latest moment at which one that began before `before` may have
    // landed; kBeforeAll when none began by then.
    long long LatestBegunBefore(long long before) const
    {
        const auto past = std::lower_bound(m_byStart.begin(), m_byStart.end(), before,
                                           [](const auto& span, long long time) { return span.first < time; });
        return past == m_byStart.begin() ? kBeforeAll : std::prev(past)->second;
    }

private:
    // Start and landing bound; once sealed, the latest bound so far.
    std::vector<std::pair<long long, long long>> m_byStart;
};

// What the history says of one subject.
struct SubjectHistory {
    // Adds that may have made a row, and deletes that may have removed one.
    std::vector<std::size_t> adds;
    MayLand addsLanding;
    MayLand deletesLanding;
    // What surely supersedes a row's text: any acknowledged change.
    SurelyDone changes;
    // What surely supersedes the subject's absence: an acknowledged add or update.
    SurelyDone rowsMade;
    // What surely ends a row's life: an acknowledged add (the row had gone) or delete.
    SurelyDone rowsEnded;
    // Acknowledged deletes alone.
    SurelyDone removals;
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

// What a search lists: subjects that begin or end with the text, as the
// table's collation compares them. The desks type no wildcards.
bool SearchFinds(const std::string& searchKey, const std::string& subjectKey)
{
    return subjectKey.starts_with(searchKey) || subjectKey.ends_with(searchKey);
}

class Checker {
public:
    Checker(const std::vector<Command>& history, const std::vector<Fault>& faults, Verdict& verdict)
        : m_history(history), m_faults(faults), m_verdict(verdict)
    {
        for (const Command& command : history)
            m_origin = std::min(m_origin, command.start);
        for (std::size_t index = 0; index < history.size(); ++index)
            Index(index);
        for (auto& [key, subject] : m_subjects) {
            subject.addsLanding.Seal();
            subject.deletesLanding.Seal();
            subject.changes.Seal();
            subject.rowsMade.Seal();
            subject.rowsEnded.Seal();
            subject.removals.Seal();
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
                CheckSearch(command, where);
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
        m_effectEnds.push_back(command.end);
        if (outcome == Outcome::Done || outcome == Outcome::Gone)
            ++m_verdict.acknowledged;
        else if (command.end == 0)
            ++m_verdict.unfinished;
        else
            ++m_verdict.refusedOrFailed;
        if (outcome == Outcome::Indeterminate) {
            ++m_verdict.indeterminate;
            m_effectEnds.back() = LandingBound(command);
        } else if (outcome == Outcome::Unfinished) {
            m_effectEnds.back() = kNever;
        }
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
        if (command.kind == CommandKind::Add) {
            subject.adds.push_back(index);
            subject.addsLanding.Add(command.start, EffectEnd(index));
        }
        if (command.kind == CommandKind::Delete)
            subject.deletesLanding.Add(command.start, EffectEnd(index));
        if (outcome != Outcome::Done)
            return;
        subject.changes.Add(command.start, command.end, index);
        if (command.kind != CommandKind::Delete)
            subject.rowsMade.Add(command.start, command.end, index);
        if (command.kind != CommandKind::Update)
            subject.rowsEnded.Add(command.start, command.end, index);
        if (command.kind == CommandKind::Delete)
            subject.removals.Add(command.start, command.end, index);
    }

    // A write whose answer was lost can land only until the servers have
    // settled what the fault left in flight: by the end of the latest fault
    // that was on while it ran, when every node was synced again, and a
    // little more. With no fault on, nothing bounds it.
    long long LandingBound(const Command& command)
    {
        std::optional<long long> settled;
        for (const Fault& fault : m_faults)
            if (fault.start < command.end && command.start < fault.end)
                settled = std::max(settled.value_or(kBeforeAll), fault.end);
        if (!settled) {
            ++m_verdict.indeterminateUnbounded;
            return kNever;
        }
        return std::max(*settled, command.end) + kSettleMicroseconds;
    }

    // When a command surely had taken effect, if it did.
    long long EffectEnd(std::size_t index) const { return m_effectEnds[index]; }

    const SubjectHistory& Subject(const std::string& key) const
    {
        static const SubjectHistory kNone;
        const auto found = m_subjects.find(key);
        return found == m_subjects.end() ? kNone : found->second;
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
            + (command.token.empty() ? "" : " (" + command.token + ")") + " at " + Seconds(command.start)
            + (command.end == 0 ? " s, unfinished" : "-" + Seconds(command.end) + " s");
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
        if (const std::string torn = TornFields(row, save, stored); !torn.empty()) {
            m_verdict.torn.push_back(where + " shows '" + key + "' torn: " + torn);
            return;
        }
        if (save.start >= seenEnd) {
            superseded.push_back(where + " shows " + token + ", saved only after");
            return;
        }
        if (const auto later = Subject(key).changes.Within(EffectEnd(writer), seenStart)) {
            superseded.push_back(where + " shows '" + key + "' as " + At(save) + " left it, though "
                                 + Acknowledged(*later) + " came after it");
            return;
        }
        CheckSubjectText(key, row.subject.value_or(""), writer, stored, where);
    }

    // The fields of a row that its save did not write, named, with the first one's text.
    static std::string TornFields(const NoteRow& row, const Command& save, bool stored)
    {
        const auto asSeen = [stored](const std::string& typed) { return stored ? StoredForm(typed) : typed; };
        const NoteRow written = FaultNote(save.subject, save.token);
        // An open shows the date as stored.
        struct Field {
            const char* name;
            const std::optional<std::string>& held;
            std::string wrote;
        };
        const Field fields[] = {
            {"DateTaken", row.date, StoredForm(*written.date)},
            {"Keywords", row.keywords, asSeen(*written.keywords)},
            {"Notes", row.notes, asSeen(*written.notes)},
            {"Remarks", row.remarks, asSeen(*written.remarks)},
        };
        std::string names, text;
        for (const auto& [name, held, wrote] : fields) {
            if (held == wrote)
                continue;
            names += (names.empty() ? "" : ", ") + std::string(name);
            if (text.empty())
                text = Brief(held.value_or("NULL"));
        }
        return names.empty() ? names : names + " not as " + save.token + " wrote them: " + text;
    }

    void CheckSubjectText(const std::string& key, const std::string& subject, std::size_t writer, bool stored,
                          const std::string& where)
    {
        const auto asSeen = [stored](const std::string& typed) { return stored ? StoredForm(typed) : typed; };
        const Command& save = m_history[writer];
        if (save.kind == CommandKind::Add) {
            if (subject != asSeen(save.subject))
                m_verdict.torn.push_back(where + " shows " + save.token + " under the subject '" + subject
                                         + "', not '" + save.subject + "'");
            return;
        }
        const SubjectHistory& history = Subject(key);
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
        const long long lastDeleted = Subject(key).deletesLanding.LatestBegunBefore(seenEnd);
        if (const auto made = Subject(key).rowsMade.Within(lastDeleted, seenStart))
            lost.push_back(where + " lacks '" + key + "', though " + Acknowledged(*made) + " made it"
                           + (lastDeleted == kBeforeAll ? "" : " after the last delete"));
    }

    // Why the subject was surely absent all the while from seenStart to
    // seenEnd, if it was: no add that may have landed began by then, or none
    // may have landed after an acknowledged delete that ended before.
    std::optional<std::string> SurelyAbsent(const std::string& key, long long seenStart, long long seenEnd) const
    {
        const SubjectHistory& history = Subject(key);
        const long long lastAdded = history.addsLanding.LatestBegunBefore(seenEnd);
        if (lastAdded == kBeforeAll)
            return std::string("no add of it had begun");
        const auto removed = history.removals.LastEndedBefore(seenStart);
        if (removed && lastAdded < m_history[*removed].start)
            return Acknowledged(*removed) + " removed it and no add may have landed since";
        return std::nullopt;
    }

    // The acknowledged add or update that surely left the subject in the
    // table all the while from seenStart to seenEnd, if one did: it ended
    // before, and no delete that may have landed after it began by seenEnd.
    std::optional<std::size_t> SurelyPresent(const std::string& key, long long seenStart, long long seenEnd) const
    {
        const SubjectHistory& history = Subject(key);
        const auto made = history.rowsMade.LastEndedBefore(seenStart);
        if (made && history.deletesLanding.LatestBegunBefore(seenEnd) < m_history[*made].start)
            return made;
        return std::nullopt;
    }

    // A search lists each subject it finds once, every one surely there
    // while it ran, and none surely absent.
    void CheckSearch(const Command& search, const std::string& where)
    {
        const std::string searchKey = SubjectKey(search.subject);
        std::set<std::string> listed;
        for (const std::string& entry : search.shown) {
            const std::string key = SubjectKey(entry);
            if (!listed.insert(key).second)
                m_verdict.doubled.push_back(where + " listed '" + entry + "' twice");
            else if (!SearchFinds(searchKey, key))
                m_verdict.stale.push_back(where + " listed '" + entry + "', which it does not find");
            else if (const auto absent = SurelyAbsent(key, search.start, search.end))
                m_verdict.stale.push_back(where + " listed '" + entry + "', though " + *absent);
        }
        for (const auto& [key, subject] : m_subjects) {
            if (!SearchFinds(searchKey, key) || listed.count(key))
                continue;
            if (const auto made = SurelyPresent(key, search.start, search.end))
                m_verdict.stale.push_back(where + " did not list '" + key + "', though " + Acknowledged(*made)
                                          + " made it and no delete may have landed since");
        }
    }

    const std::vector<Command>& m_history;
    const std::vector<Fault>& m_faults;
    Verdict& m_verdict;
    long long m_origin = kNever;
    std::vector<Outcome> m_outcomes;
    std::vector<long long> m_effectEnds;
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

Verdict CheckHistory(const std::vector<Command>& history, const std::vector<Fault>& faults,
                     const std::vector<std::vector<NoteRow>>& nodes)
{
    Verdict verdict;
    verdict.commands = static_cast<long long>(history.size());
    Checker checker(history, faults, verdict);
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
