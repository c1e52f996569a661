/*
 * Feeds hand-made histories, faults and node tables to CheckHistory and compares the kinds of
 * finding it reports with the kinds each row expects. The helpers build commands from millisecond
 * times and the message the desk was told, and Found reduces a Verdict to a list of names.
 * check_data starts with histories that must give no finding and goes on to ones where a given
 * finding must appear. Two further tests cover the wording of a torn report and the reading of a
 * desk's history text, including text that breaks off.
 */
#include "fault_note.h"
#include "history_check.h"

#include <QTest>

namespace {

using Nodes = std::vector<std::vector<NoteRow>>;
using Faults = std::vector<Fault>;

// The messages a desk can be told, each a title and a text. The title alone does not settle the
// outcome: "Save/Update Query Error!" heads both a lost connection, after which the save may have
// landed, and a deadlock, after which it must not have.
const Told kAdded{"Query Success!", "Record Added!"};
const Told kUpdated{"Query Success!", "Record Updated!"};
const Told kDeleted{"Query Success!", "Record Deleted!"};
const Told kExists{"Duplicate Subject!", "Subject already exists!"};
const Told kLostOnSave{"Save/Update Query Error!", "Lost connection to server during query"};
const Told kLostOnDelete{"Unable to connect to MySQL Server", "Lost connection to server during query"};
const Told kDeadlockOnSave{"Save/Update Query Error!",
                           "Deadlock found when trying to get lock; try restarting transaction"};
const Told kDeadlockOnDelete{"Unable to connect to MySQL Server",
                             "Deadlock found when trying to get lock; try restarting transaction"};
const Told kTimeoutOnSave{"Save/Update Query Error!", "Lock wait timeout exceeded; try restarting transaction"};

// A command of desk at from..to milliseconds into the run.
Command Run(CommandKind kind, int desk, std::string subject, std::string token, long long from, long long to,
            std::vector<Told> told)
{
    // Counts across all rows and desks, so two commands built here never share a serial. Copies of
    // a history keep the serials they were built with.
    static int serial = 0;
    // Histories count in microseconds: 20 ms becomes 20000.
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

Command Delete(int desk, std::string subject, long long from, long long to, Told told = kDeleted)
{
    // A delete writes no text, so its token stays empty.
    return Run(CommandKind::Delete, desk, std::move(subject), {}, from, to, {std::move(told)});
}

// A command the desk began at from and never finished.
Command Unfinished(Command command)
{
    // An end of 0 marks a command without one, whatever end the builder was given. The message
    // goes too, as the desk never got to record an answer.
    command.end = 0;
    command.told.clear();
    return command;
}

// An open that showed the note as the desk typed it, or as given.
Command Open(int desk, std::string subject, long long from, long long to, const NoteRow& shown)
{
    Command open = Run(CommandKind::Open, desk, std::move(subject), {}, from, to, {});
    // Every field of the note must hold a value, since an empty optional may not be dereferenced.
    open.shown = {*shown.date, *shown.subject, *shown.keywords, *shown.notes, *shown.remarks};
    return open;
}

// The search text sits where other commands keep their subject, and the subjects it listed go into
// shown.
Command Search(int desk, std::string text, long long from, long long to, std::vector<std::string> listed)
{
    Command search = Run(CommandKind::Search, desk, std::move(text), {}, from, to, {});
    search.shown = std::move(listed);
    return search;
}

// A node killed from..to milliseconds into the run, and back and synced at to.
Fault Kill(int node, long long from, long long to)
{
    // Scaled to microseconds like a command's times, so that the two can be compared.
    return {"kill", from * 1000, to * 1000, {{"node", std::to_string(node)}, {"hold", "1"}}};
}

// The row as the table keeps a desk's note.
NoteRow Stored(const std::string& subject, const std::string& token)
{
    NoteRow row = FaultNote(subject, token);
    // Pointers, so that the loop changes the row itself and not copies of its fields.
    for (std::optional<std::string>* field : {&row.date, &row.subject, &row.keywords, &row.notes, &row.remarks})
        *field = StoredForm(**field);
    return row;
}

Nodes AllThree(const std::vector<NoteRow>& rows)
{
    return {rows, rows, rows};
}

// Found walks this table from the top, so a row that expects two names must give them in this
// order: "lost" before "nodes differ".
const std::pair<const char*, std::vector<std::string> Verdict::*> kFindings[] = {
    {"lost", &Verdict::lost},
    {"doubled", &Verdict::doubled},
    {"torn", &Verdict::torn},
    {"stale", &Verdict::stale},
    {"written though refused", &Verdict::writtenThoughRefused},
    {"unmapped", &Verdict::unmapped},
    {"nodes differ", &Verdict::nodesDiffer},
};

// Names a kind once however many findings it has, so a row pins which kinds appear but not how
// many. The findings themselves go to the test log.
QStringList Found(const Verdict& verdict)
{
    QStringList found;
    for (const auto& [name, faults] : kFindings) {
        for (const std::string& fault : verdict.*faults)
            qInfo("%s: %s", name, fault.c_str());
        if (!(verdict.*faults).empty())
            found << name;
    }
    return found;
}

void Row(const char* name, const std::vector<Command>& history, const Nodes& nodes, const QStringList& found,
         const Faults& faults = {})
{
    // Streamed in the order check_data adds its columns, not in the order of the parameters;
    // faults comes last there so that rows without any can leave it out.
    QTest::newRow(name) << history << faults << nodes << found;
}

} // namespace

class TestHistoryCheck : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test finds a test's rows by name, in the slot called the same with _data added, so the
    // two must be renamed together.
    void check_data();
    void check();
    void tornFieldNamed_data();
    void tornFieldNamed();
    void readDeskHistory_data();
    void readDeskHistory();
};

void TestHistoryCheck::check_data()
{
    QTest::addColumn<std::vector<Command>>("history");
    QTest::addColumn<Faults>("faults");
    QTest::addColumn<Nodes>("nodes");
    QTest::addColumn<QStringList>("found");

    // The stored form keeps no apostrophe, so this subject reads differently in a history and in a
    // table.
    const std::string s = "Note's 01";
    // The update starts at 20 ms, after the add ended at 10, so their order is settled and only
    // d2.2 may stand.
    const std::vector<Command> addThenUpdate = {Add(1, s, "d1.1", 0, 10), Update(2, s, "d2.2", 20, 30)};

    // Histories that hold.
    Row("the later save stands", addThenUpdate, AllThree({Stored(s, "d2.2")}), {});
    Row("one server", addThenUpdate, Nodes{{Stored(s, "d2.2")}}, {});
    // The two updates share the time from 25 to 35 ms, so either may have come last and both
    // tables hold.
    const std::vector<Command> overlapping = {Add(1, s, "d1.1", 0, 10), Update(2, s, "d2.2", 20, 40),
                                              Update(3, s, "d3.3", 25, 35)};
    Row("overlapping saves, one way", overlapping, AllThree({Stored(s, "d2.2")}), {});
    Row("overlapping saves, the other", overlapping, AllThree({Stored(s, "d3.3")}), {});
    // Nobody knows whether d2.2 was written, while d3.3 was acknowledged later. The three rows
    // built on this differ in the final table and in whether a fault was on.
    const std::vector<Command> lostConnection = {Add(1, s, "d1.1", 0, 10), Update(2, s, "d2.2", 20, 30, kLostOnSave),
                                                 Update(3, s, "d3.3", 40, 50)};
    Row("a save that lost its connection, not written", lostConnection, AllThree({Stored(s, "d3.3")}), {});
    // Its node may have passed it on before it died; the others land it
    // before they have settled the kill, which ends after the later save.
    Row("a save that lost its connection, landed within its fault", lostConnection, AllThree({Stored(s, "d2.2")}),
        {}, {Kill(2, 15, 45)});
    // No fault was on to bound it.
    Row("a save that lost its connection, landed late", lostConnection, AllThree({Stored(s, "d2.2")}), {});
    // Seen in a fault run: the node had passed it on before it lost the others.
    Row("a save the cluster failed, landed",
        {Add(1, s, "d1.1", 0, 10),
         Update(2, s, "d2.2", 20, 30,
                {"Save/Update Query Error!",
                 "Error while appending streaming replication fragment(provider status: Not connected to Primary "
                 "Component)"})},
        AllThree({Stored(s, "d2.2")}), {}, {Kill(2, 15, 35)});
    // May leave no row at all, unlike the acknowledged add further down, whose absence is a loss.
    Row("an add that lost its connection, absent", {Add(1, s, "d1.1", 0, 10, kLostOnSave)}, AllThree({}), {});
    Row("a save its desk never finished, landed", {Add(1, s, "d1.1", 0, 10), Unfinished(Update(2, s, "d2.2", 20, 0))},
        AllThree({Stored(s, "d2.2")}), {});
    // Subjects that differ only in case are the same subject, so the refusal is right.
    Row("racing adds, one refused", {Add(1, s, "d1.1", 0, 10), Add(2, "NOTE'S 01", "d2.1", 5, 12, kExists)},
        AllThree({Stored(s, "d1.1")}), {});
    // An update finds the note in any case and leaves the subject as the add typed it.
    Row("updated under the case another add typed", {Add(1, "nOTE's 01", "d1.1", 0, 10), Update(2, s, "d2.2", 20, 30)},
        AllThree({Stored("nOTE's 01", "d2.2")}), {});
    Row("deleted", {Add(1, s, "d1.1", 0, 10), Delete(2, s, 20, 30)}, AllThree({}), {});
    // Being told that no note was found is a proper answer to a delete, not an unmapped message.
    Row("deleted twice, the second finds nothing",
        {Add(1, s, "d1.1", 0, 10), Delete(2, s, 20, 30),
         Delete(3, s, 25, 35, {"Note Not Found!", "No note with this subject was found."})},
        AllThree({}), {});
    Row("a deadlocked delete removed nothing", {Add(1, s, "d1.1", 0, 10), Delete(2, s, 20, 30, kDeadlockOnDelete)},
        AllThree({Stored(s, "d1.1")}), {});
    // The open runs from 25 to 28 ms, inside the save's 20 to 30, so it may still show the older
    // text.
    Row("an open during a save sees either",
        {Add(1, s, "d1.1", 0, 10), Update(2, s, "d2.2", 20, 30), Open(3, s, 25, 28, FaultNote(s, "d1.1"))},
        AllThree({Stored(s, "d2.2")}), {});
    // The list names the notes in another order than the table holds them, which is no finding.
    Row("a search lists what is there, in any case",
        {Add(1, s, "d1.1", 0, 10), Add(2, "note's 02", "d2.1", 0, 10), Search(3, "NOTE'S 0", 20, 30, {"note's 02", s})},
        AllThree({Stored(s, "d1.1"), Stored("note's 02", "d2.1")}), {});
    // Between 30 and 40 ms the note is surely gone; the searches added to copies of this history
    // are placed around that gap.
    const std::vector<Command> deleteThenAdd = {Add(1, s, "d1.1", 0, 10), Delete(2, s, 20, 30),
                                                Add(3, s, "d3.3", 40, 50)};
    std::vector<Command> searchDuring = deleteThenAdd;
    // From 25 to 45 ms the search overlaps both the delete and the new add, so it may list the
    // note or miss it.
    searchDuring.push_back(Search(4, "note's 0", 25, 45, {}));
    Row("a search during a delete may miss the note", searchDuring, AllThree({Stored(s, "d3.3")}), {});
    // The row above already holds its own copy of the history, so this changes only the next one.
    searchDuring.back().shown = {s};
    Row("a search during a delete may list it", searchDuring, AllThree({Stored(s, "d3.3")}), {});
    Row("a search after a deadlocked delete lists the note",
        {Add(1, s, "d1.1", 0, 10), Delete(2, s, 20, 30, kDeadlockOnDelete), Search(3, "note's 0", 40, 50, {s})},
        AllThree({Stored(s, "d1.1")}), {});

    // Tampered histories.
    Row("lost acknowledged update", addThenUpdate, AllThree({Stored(s, "d1.1")}), {"lost"});
    Row("lost acknowledged add", {Add(1, s, "d1.1", 0, 10)}, AllThree({}), {"lost"});
    // What is lost here is the acknowledged delete.
    Row("deleted note back", {Add(1, s, "d1.1", 0, 10), Delete(2, s, 20, 30)}, AllThree({Stored(s, "d1.1")}), {"lost"});
    // Seen in a fault run: an earlier delete of the subject had deadlocked,
    // which once hid every later loss of it.
    Row("lost after a deadlocked delete",
        {Add(1, s, "d1.1", 0, 10), Delete(2, s, 20, 30, kDeadlockOnDelete), Update(3, s, "d3.3", 40, 50)},
        AllThree({}), {"lost"});
    // A text that was refused explains the table by itself, so the missing d3.3 is not reported as
    // lost as well.
    Row("the last update replaced by a deadlocked one's text",
        {Add(1, s, "d1.1", 0, 10), Update(2, s, "d2.2", 20, 30, kDeadlockOnSave), Update(3, s, "d3.3", 40, 50)},
        AllThree({Stored(s, "d2.2")}), {"written though refused"});
    Row("a delete undone by a deadlocked add's text",
        {Add(1, s, "d1.1", 0, 10), Add(2, s, "d2.1", 5, 15, kDeadlockOnSave), Delete(3, s, 20, 30)},
        AllThree({Stored(s, "d2.1")}), {"written though refused"});
    Row("written though its lock wait timed out",
        {Add(1, s, "d1.1", 0, 10), Update(2, s, "d2.2", 20, 30, kTimeoutOnSave)}, AllThree({Stored(s, "d2.2")}),
        {"written though refused"});
    // Its fault ended at 32 ms: by 1.032 s every node had settled it.
    Row("a save that lost its connection, landed after its fault",
        {Add(1, s, "d1.1", 0, 10), Update(2, s, "d2.2", 20, 30, kLostOnSave), Update(3, s, "d3.3", 1040, 1050)},
        AllThree({Stored(s, "d2.2")}), {"lost"}, {Kill(2, 15, 32)});
    // The add starts at 1040 ms, over a second after the fault ended at 32, so the uncertain
    // delete can no longer have come after it and explain the empty table.
    Row("a note made again after a delete that lost its connection",
        {Add(1, s, "d1.1", 0, 10), Delete(2, s, 20, 30, kLostOnDelete), Add(3, s, "d3.3", 1040, 1050)}, AllThree({}),
        {"lost"}, {Kill(2, 15, 32)});
    // Both adds were told they succeeded, though the subjects differ only in case.
    Row("subject twice", {Add(1, s, "d1.1", 0, 10), Add(2, "note's 01", "d2.1", 0, 10)},
        AllThree({Stored(s, "d1.1"), Stored("note's 01", "d2.1")}), {"doubled"});
    // The table holds the note once; the doubling is in the search's own list.
    Row("listed twice", {Add(1, s, "d1.1", 0, 10), Search(2, "note's 0", 20, 30, {s, "NOTE's 01"})},
        AllThree({Stored(s, "d1.1")}), {"doubled"});
    Row("a search that missed a note surely there", {Add(1, s, "d1.1", 0, 10), Search(2, "note's 0", 20, 30, {})},
        AllThree({Stored(s, "d1.1")}), {"stale"});
    std::vector<Command> searchAfter = deleteThenAdd;
    // From 32 to 38 ms lies wholly between the delete's end at 30 and the next add's start at 40,
    // so the note may not be listed.
    searchAfter.push_back(Search(4, "note's 0", 32, 38, {s}));
    Row("a search that listed a note surely deleted", searchAfter, AllThree({Stored(s, "d3.3")}), {"stale"});
    Row("a search that listed a note no one added", {Search(1, "note's 0", 20, 30, {s})}, AllThree({}), {"stale"});
    // The note exists, but its subject does not contain the text searched for.
    Row("a search that listed what it does not find", {Add(1, s, "d1.1", 0, 10), Search(2, "other", 20, 30, {s})},
        AllThree({Stored(s, "d1.1")}), {"stale"});
    // The notes come from d2.2 and the other fields from d1.1, a mix that no single save wrote.
    NoteRow torn = Stored(s, "d1.1");
    torn.notes = Stored(s, "d2.2").notes;
    Row("torn between two saves", addThenUpdate, AllThree({torn}), {"torn"});
    NoteRow cut = Stored(s, "d2.2");
    // One character less is enough: a row must match a save whole.
    cut.notes->pop_back();
    Row("cut short", addThenUpdate, AllThree({cut}), {"torn"});
    Row("no desk's row", addThenUpdate, AllThree({Stored(s, "d2.2"), Note("2026-01-01", "other", "k", "n", "r")}),
        {"torn"});
    // The note typed as nOTE's 01 was deleted before the last update, which could only find the
    // one added as Note's 01. The old subject with the new text therefore fits no state the table
    // can have had.
    Row("under another add's subject",
        {Add(1, "nOTE's 01", "d1.1", 0, 10), Delete(2, s, 20, 30), Add(3, s, "d3.3", 40, 50),
         Update(1, s, "d1.4", 60, 70)},
        AllThree({Stored("nOTE's 01", "d1.4")}), {"torn"});
    Row("stale open",
        {Add(1, s, "d1.1", 0, 10), Update(2, s, "d2.2", 20, 30), Open(3, s, 40, 50, FaultNote(s, "d1.1"))},
        AllThree({Stored(s, "d2.2")}), {"stale"});
    Row("written though refused", {Add(1, s, "d1.1", 0, 10), Add(2, s, "d2.1", 20, 30, kExists)},
        AllThree({Stored(s, "d2.1")}), {"written though refused"});
    // The text begins like that of a connection lost during the query, but this one failed in the
    // handshake, before any query was sent. The save can therefore not have landed.
    Row("written though lost while connecting",
        {Add(1, s, "d1.1", 0, 10),
         Update(2, s, "d2.2", 20, 30,
                {"Save/Update Query Error!",
                 "Lost connection to server at 'handshake: reading initial communication packet', system error: 104"})},
        AllThree({Stored(s, "d2.2")}), {"written though refused"});
    // A message without a known meaning is reported as such, and the absent note is not called
    // lost on top of it.
    Row("an unexpected message", {Add(1, s, "d1.1", 0, 10, {"Error!", "An unexpected error had occurred!"})},
        AllThree({}), {"unmapped"});
    // Built with Run, since Delete puts in a message every time.
    Row("no message at all", {Run(CommandKind::Delete, 1, s, {}, 0, 10, {})}, AllThree({}), {"unmapped"});
    // The third node still holds d1.1, which is both a lost update and a difference between nodes.
    Row("a node behind", addThenUpdate, Nodes{{Stored(s, "d2.2")}, {Stored(s, "d2.2")}, {Stored(s, "d1.1")}},
        {"lost", "nodes differ"});
}

void TestHistoryCheck::check()
{
    QFETCH(std::vector<Command>, history);
    QFETCH(Faults, faults);
    QFETCH(Nodes, nodes);
    QFETCH(QStringList, found);
    // The whole list is compared, so an extra kind of finding fails a row just as a missing one
    // does.
    QCOMPARE(Found(CheckHistory(history, faults, nodes)), found);
}

void TestHistoryCheck::tornFieldNamed_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("named");
    QTest::newRow("date") << "date" << "DateTaken";
    QTest::newRow("notes") << "notes" << "Notes";
    QTest::newRow("remarks") << "remarks" << "Remarks";
}

// The report names the field another save wrote, and shows that field.
void TestHistoryCheck::tornFieldNamed()
{
    QFETCH(QString, field);
    QFETCH(QString, named);
    const std::string s = "Note's 01";
    NoteRow row = Stored(s, "d1.1");
    const NoteRow other = Stored(s, "d2.2");
    // A field name other than date and notes falls through to remarks, so a data row for another
    // field needs its own branch here.
    std::optional<std::string> NoteRow::*const member =
        field == "date" ? &NoteRow::date : field == "notes" ? &NoteRow::notes : &NoteRow::remarks;
    row.*member = other.*member;
    // All fields but one come from d1.1, so the report is expected to hold the row against that
    // save.
    const Verdict verdict = CheckHistory({Add(1, s, "d1.1", 0, 10), Update(2, s, "d2.2", 20, 30)}, {}, {{row}});
    // Leaves the test on a mismatch, before torn[0] is read from an empty list.
    QCOMPARE(verdict.torn.size(), std::size_t{1});
    const QString report = QString::fromStdString(verdict.torn[0]);
    QVERIFY2(report.contains(named + " not as d1.1 wrote them: ") && report.contains("d2.2"), qPrintable(report));
}

void TestHistoryCheck::readDeskHistory_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<long long>>("ends");
    QTest::addColumn<bool>("cutShort");
    QTest::addColumn<bool>("unreadable");

    // A command has one line when it begins, with an end of 0, and another when it ends. The
    // fields follow the order Run fills them in, and a count stands before the messages and before
    // what was shown. Both lines together make one command.
    const QString begun = "1\t1\tadd\tnote's 01\td1.1\t1000\t0\t0\t0\n";
    const QString done = "1\t1\tadd\tnote's 01\td1.1\t1000\t2000\t1\tQuery Success!\tRecord Added!\t0\n";
    const QString next = "1\t2\tsearch\tnote's 0\t\t3000\t0\t0\t0\n";
    QTest::newRow("whole") << begun + done << QList<long long>{2000} << false << false;
    QTest::newRow("killed during a command") << begun + done + next << QList<long long>{2000, 0} << false << false;
    // The first 30 characters stop within the end time, after the 20 of 2000. That must not be
    // read as an end of 20, so the command stays unfinished.
    QTest::newRow("killed while writing the end")
        << begun + done.left(30) << QList<long long>{0} << true << false;
    // Nine characters stop inside the word search, so the second command is left out altogether.
    QTest::newRow("killed while writing the start")
        << begun + done + next.left(9) << QList<long long>{2000} << true << false;
    // The bad line is complete, so the text counts as unreadable and not as cut short. Reading
    // stops there: the end line after it is not applied and the end stays 0.
    QTest::newRow("not a command") << begun + "garbage\n" + done << QList<long long>{0} << false << true;
}

void TestHistoryCheck::readDeskHistory()
{
    QFETCH(QString, text);
    QFETCH(QList<long long>, ends);
    QFETCH(bool, cutShort);
    QFETCH(bool, unreadable);
    const DeskHistory desk = ReadDeskHistory(text.toStdString());
    QList<long long> read;
    for (const Command& command : desk.commands)
        read << command.end;
    QCOMPARE(read, ends);
    QCOMPARE(desk.cutShort, cutShort);
    QCOMPARE(desk.unreadable.has_value(), unreadable);
}

// Runs without an application object. The moc file is included below because the Q_OBJECT class is
// defined in this source file.
QTEST_APPLESS_MAIN(TestHistoryCheck)
#include "test_history_check.moc"
