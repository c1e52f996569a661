#include "fault_note.h"
#include "history_check.h"

#include <QTest>

namespace {

using Nodes = std::vector<std::vector<NoteRow>>;

const Told kAdded{"Query Success!", "Record Added!"};
const Told kUpdated{"Query Success!", "Record Updated!"};
const Told kDeleted{"Query Success!", "Record Deleted!"};
const Told kExists{"Duplicate Subject!", "Subject already exists!"};
const Told kLostOnSave{"Save/Update Query Error!", "Lost connection to server during query"};

// A command of desk at from..to milliseconds into the run.
Command Run(CommandKind kind, int desk, std::string subject, std::string token, long long from, long long to,
            std::vector<Told> told)
{
    static int serial = 0;
    return {desk, ++serial, kind, std::move(subject), std::move(token), from * 1000, to * 1000, std::move(told), {}};
}

Command Add(int desk, std::string subject, std::string token, long long from, long long to, Told told = kAdded)
{
    return Run(CommandKind::Add, desk, std::move(subject), std::move(token), from, to, {std::move(told)});
}

Command Update(int desk, std::string subject, std::string token, long long from, long long to, Told told = kUpdated)
{
    return Run(CommandKind::Update, desk, std::move(subject), std::move(token), from, to, {std::move(told)});
}

Command Delete(int desk, std::string subject, long long from, long long to)
{
    return Run(CommandKind::Delete, desk, std::move(subject), {}, from, to, {kDeleted});
}

// An open that showed the note as the desk typed it, or as given.
Command Open(int desk, std::string subject, long long from, long long to, const NoteRow& shown)
{
    Command open = Run(CommandKind::Open, desk, std::move(subject), {}, from, to, {});
    open.shown = {*shown.date, *shown.subject, *shown.keywords, *shown.notes, *shown.remarks};
    return open;
}

Command Search(int desk, std::string text, long long from, long long to, std::vector<std::string> listed)
{
    Command search = Run(CommandKind::Search, desk, std::move(text), {}, from, to, {});
    search.shown = std::move(listed);
    return search;
}

// The row as the table keeps a desk's note.
NoteRow Stored(const std::string& subject, const std::string& token)
{
    NoteRow row = FaultNote(subject, token);
    for (std::optional<std::string>* field : {&row.date, &row.subject, &row.keywords, &row.notes, &row.remarks})
        *field = StoredForm(**field);
    return row;
}

Nodes AllThree(const std::vector<NoteRow>& rows)
{
    return {rows, rows, rows};
}

QStringList Found(const Verdict& verdict)
{
    QStringList found;
    const std::pair<const char*, const std::vector<std::string>*> kinds[] = {
        {"lost", &verdict.lost},
        {"doubled", &verdict.doubled},
        {"torn", &verdict.torn},
        {"stale", &verdict.stale},
        {"written though refused", &verdict.writtenThoughRefused},
        {"unmapped", &verdict.unmapped},
        {"nodes differ", &verdict.nodesDiffer},
    };
    for (const auto& [name, faults] : kinds)
        if (!faults->empty())
            found << name;
    return found;
}

} // namespace

class TestHistoryCheck : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void check_data();
    void check();
};

void TestHistoryCheck::check_data()
{
    QTest::addColumn<std::vector<Command>>("history");
    QTest::addColumn<Nodes>("nodes");
    QTest::addColumn<QStringList>("found");

    const std::string s = "Note's 01";
    const std::vector<Command> addThenUpdate = {Add(1, s, "d1.1", 0, 10), Update(2, s, "d2.2", 20, 30)};

    // Histories that hold.
    QTest::newRow("the later save stands") << addThenUpdate << AllThree({Stored(s, "d2.2")}) << QStringList{};
    QTest::newRow("one server") << addThenUpdate << Nodes{{Stored(s, "d2.2")}} << QStringList{};
    const std::vector<Command> overlapping = {Add(1, s, "d1.1", 0, 10), Update(2, s, "d2.2", 20, 40),
                                              Update(3, s, "d3.3", 25, 35)};
    QTest::newRow("overlapping saves, one way") << overlapping << AllThree({Stored(s, "d2.2")}) << QStringList{};
    QTest::newRow("overlapping saves, the other") << overlapping << AllThree({Stored(s, "d3.3")}) << QStringList{};
    const std::vector<Command> lostConnection = {Add(1, s, "d1.1", 0, 10), Update(2, s, "d2.2", 20, 30, kLostOnSave),
                                                 Update(3, s, "d3.3", 40, 50)};
    QTest::newRow("a save that lost its connection, not written")
        << lostConnection << AllThree({Stored(s, "d3.3")}) << QStringList{};
    // It may land after the desk was told, when its node had sent it on.
    QTest::newRow("a save that lost its connection, landed late")
        << lostConnection << AllThree({Stored(s, "d2.2")}) << QStringList{};
    // Seen in a fault run: the node had passed it on before it lost the others.
    QTest::newRow("a save the cluster failed, landed")
        << std::vector<Command>{Add(1, s, "d1.1", 0, 10),
                                Update(2, s, "d2.2", 20, 30,
                                       {"Save/Update Query Error!",
                                        "Error while appending streaming replication fragment(provider status: "
                                        "Not connected to Primary Component)"})}
        << AllThree({Stored(s, "d2.2")}) << QStringList{};
    QTest::newRow("an add that lost its connection, absent")
        << std::vector<Command>{Add(1, s, "d1.1", 0, 10, kLostOnSave)} << AllThree({}) << QStringList{};
    QTest::newRow("racing adds, one refused")
        << std::vector<Command>{Add(1, s, "d1.1", 0, 10), Add(2, "NOTE'S 01", "d2.1", 5, 12, kExists)}
        << AllThree({Stored(s, "d1.1")}) << QStringList{};
    QTest::newRow("updated under the case another add typed")
        << std::vector<Command>{Add(1, "nOTE's 01", "d1.1", 0, 10), Update(2, s, "d2.2", 20, 30)}
        << AllThree({Stored("nOTE's 01", "d2.2")}) << QStringList{};
    QTest::newRow("deleted") << std::vector<Command>{Add(1, s, "d1.1", 0, 10), Delete(2, s, 20, 30)} << AllThree({})
                             << QStringList{};
    QTest::newRow("deleted twice, the second finds nothing")
        << std::vector<Command>{Add(1, s, "d1.1", 0, 10), Delete(2, s, 20, 30),
                                Run(CommandKind::Delete, 3, s, {}, 25, 35,
                                    {{"Note Not Found!", "No note with this subject was found."}})}
        << AllThree({}) << QStringList{};
    QTest::newRow("an open during a save sees either")
        << std::vector<Command>{Add(1, s, "d1.1", 0, 10), Update(2, s, "d2.2", 20, 30),
                                Open(3, s, 25, 28, FaultNote(s, "d1.1"))}
        << AllThree({Stored(s, "d2.2")}) << QStringList{};

    // Tampered histories.
    QTest::newRow("lost acknowledged update") << addThenUpdate << AllThree({Stored(s, "d1.1")}) << QStringList{"lost"};
    QTest::newRow("lost acknowledged add")
        << std::vector<Command>{Add(1, s, "d1.1", 0, 10)} << AllThree({}) << QStringList{"lost"};
    QTest::newRow("deleted note back")
        << std::vector<Command>{Add(1, s, "d1.1", 0, 10), Delete(2, s, 20, 30)} << AllThree({Stored(s, "d1.1")})
        << QStringList{"lost"};
    QTest::newRow("subject twice")
        << std::vector<Command>{Add(1, s, "d1.1", 0, 10), Add(2, "note's 01", "d2.1", 0, 10)}
        << AllThree({Stored(s, "d1.1"), Stored("note's 01", "d2.1")}) << QStringList{"doubled"};
    QTest::newRow("listed twice")
        << std::vector<Command>{Add(1, s, "d1.1", 0, 10), Search(2, "note's 0", 20, 30, {s, "NOTE's 01"})}
        << AllThree({Stored(s, "d1.1")}) << QStringList{"doubled"};
    NoteRow torn = Stored(s, "d1.1");
    torn.notes = Stored(s, "d2.2").notes;
    QTest::newRow("torn between two saves") << addThenUpdate << AllThree({torn}) << QStringList{"torn"};
    NoteRow cut = Stored(s, "d2.2");
    cut.notes->pop_back();
    QTest::newRow("cut short") << addThenUpdate << AllThree({cut}) << QStringList{"torn"};
    QTest::newRow("no desk's row") << addThenUpdate
                                   << AllThree({Stored(s, "d2.2"), Note("2026-01-01", "other", "k", "n", "r")})
                                   << QStringList{"torn"};
    QTest::newRow("under another add's subject")
        << std::vector<Command>{Add(1, "nOTE's 01", "d1.1", 0, 10), Delete(2, s, 20, 30), Add(3, s, "d3.3", 40, 50),
                                Update(1, s, "d1.4", 60, 70)}
        << AllThree({Stored("nOTE's 01", "d1.4")}) << QStringList{"torn"};
    QTest::newRow("stale open")
        << std::vector<Command>{Add(1, s, "d1.1", 0, 10), Update(2, s, "d2.2", 20, 30),
                                Open(3, s, 40, 50, FaultNote(s, "d1.1"))}
        << AllThree({Stored(s, "d2.2")}) << QStringList{"stale"};
    QTest::newRow("written though refused")
        << std::vector<Command>{Add(1, s, "d1.1", 0, 10), Add(2, s, "d2.1", 20, 30, kExists)}
        << AllThree({Stored(s, "d2.1")}) << QStringList{"written though refused"};
    QTest::newRow("written though lost while connecting")
        << std::vector<Command>{Add(1, s, "d1.1", 0, 10),
                                Update(2, s, "d2.2", 20, 30,
                                       {"Save/Update Query Error!",
                                        "Lost connection to server at 'handshake: reading initial communication "
                                        "packet', system error: 104"})}
        << AllThree({Stored(s, "d2.2")}) << QStringList{"written though refused"};
    QTest::newRow("an unexpected message")
        << std::vector<Command>{Add(1, s, "d1.1", 0, 10, {"Error!", "An unexpected error had occurred!"})}
        << AllThree({}) << QStringList{"unmapped"};
    QTest::newRow("no message at all")
        << std::vector<Command>{Run(CommandKind::Delete, 1, s, {}, 0, 10, {})} << AllThree({})
        << QStringList{"unmapped"};
    QTest::newRow("a node behind")
        << addThenUpdate << Nodes{{Stored(s, "d2.2")}, {Stored(s, "d2.2")}, {Stored(s, "d1.1")}}
        << QStringList{"lost", "nodes differ"};
}

void TestHistoryCheck::check()
{
    QFETCH(std::vector<Command>, history);
    QFETCH(Nodes, nodes);
    QFETCH(QStringList, found);
    const Verdict verdict = CheckHistory(history, nodes);
    for (const auto* faults : {&verdict.lost, &verdict.doubled, &verdict.torn, &verdict.stale,
                               &verdict.writtenThoughRefused, &verdict.unmapped, &verdict.nodesDiffer})
        for (const std::string& fault : *faults)
            qInfo("%s", fault.c_str());
    QCOMPARE(Found(verdict), found);
}

QTEST_APPLESS_MAIN(TestHistoryCheck)
#include "test_history_check.moc"
