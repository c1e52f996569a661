// One user of a shared table, driving the real dialog for a bounded time:
// adds, updates and deletes notes of its own and races the other workers to
// add shared subjects. Writes what it was told succeeded, for the parent
// test to hold against the table.
#include "dialog_driver.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <map>
#include <random>
#include <string>

namespace {

// An aggregate that main fills by position, so a field added or moved here has to be matched in
// that braced list. The driver is only referenced and must outlive the worker.
struct Worker {
    int id;
    DialogDriver& driver;
    std::mt19937 random;
    // Subject to text, changed only after a command was reported successful, so it holds what the
    // table should contain for this worker.
    std::map<std::string, std::string> ownNotes;
    std::vector<std::string> sharedAdded;
    int commands = 0;
    int unreported = 0;
    std::vector<std::string> failures;

    std::string Pick(const std::map<std::string, std::string>& notes)
    {
        // The map must not be empty: size() - 1 would wrap round to a huge index. The main loop
        // sends an empty ownNotes to AddOwn, so Pick is not reached then.
        auto it = notes.begin();
        std::advance(it, std::uniform_int_distribution<std::size_t>(0, notes.size() - 1)(random));
        return it->first;
    }

    // Every command's outcome is a message; keep the errors.
    std::vector<RecordedBox> Outcome(bool expectBox)
    {
        // Counts calls, not user actions: an update that goes through passes here three times
        // (search, open, save), a delete twice and an add once.
        ++commands;
        std::vector<RecordedBox> boxes = driver.TakeBoxes();
        if (expectBox && boxes.empty())
            ++unreported;
        // Losing the race for a shared subject is an expected answer, so the duplicate message is
        // not kept as a failure.
        for (const RecordedBox& box : boxes)
            if (box.caption != "Query Success!" && box.caption != "Duplicate Subject!")
                failures.push_back(box.caption + ": " + box.text);
        return boxes;
    }

    // Whether a command that answers with a box answered with this one.
    bool Succeeded(const RecordedBox& success)
    {
        const std::vector<RecordedBox> boxes = Outcome(true);
        return !boxes.empty() && boxes[0] == success;
    }

    // A new note from cleared boxes; whether it was reported added.
    bool Add(const std::string& subject, const std::string& notes)
    {
        driver.Click(IDC_CLEAR);
        driver.TypeNote(Note("2026-12-22", subject, "load", notes, "r"));
        driver.Click(IDC_SAVE);
        return Succeeded(kAdded);
    }

    bool Listed(const std::string& subject)
    {
        // A search that works shows no box, so none is expected here; an error box is still
        // recorded by Outcome.
        driver.Type(IDC_SEARCHTEXT, subject);
        driver.Click(IDC_SEARCH);
        Outcome(false);
        return driver.Select(subject);
    }

    void AddOwn(int serial)
    {
        // The serial grows with each pass of the main loop, so worker 2 on pass 7 makes "w2-7" and
        // never makes it again.
        const std::string subject = "w" + std::to_string(id) + "-" + std::to_string(serial);
        const std::string notes = "first 'version' \\ " + std::to_string(random());
        if (Add(subject, notes))
            ownNotes[subject] = notes;
    }

    void UpdateOwn()
    {
        const std::string subject = Pick(ownNotes);
        if (!Listed(subject))
            return;
        driver.DoubleClick(subject);
        // A box on opening means the note did not open, and saving now could do something other
        // than update it.
        if (!Outcome(false).empty())
            return;
        const std::string notes = "updated " + std::to_string(random());
        driver.Type(IDC_NOTES, notes);
        driver.Click(IDC_SAVE);
        if (Succeeded(kUpdated))
            ownNotes[subject] = notes;
    }

    void DeleteOwn()
    {
        const std::string subject = Pick(ownNotes);
        if (!Listed(subject))
            return;
        driver.Click(IDC_DELETE);
        if (Succeeded(kDeleted))
            ownNotes.erase(subject);
    }

    void AddShared()
    {
        // Twenty subjects, shared-0 to shared-19, are never deleted, so later tries at a taken one
        // should end as duplicates.
        const std::string subject = "shared-" + std::to_string(std::uniform_int_distribution<int>(0, 19)(random));
        if (Add(subject, "by " + std::to_string(id)))
            sharedAdded.push_back(subject);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // Checked after QApplication is built, because that removes the options Qt recognises from
    // argc and argv.
    if (argc != 4) {
        std::fprintf(stderr, "usage: load_worker ID SECONDS OUTPUT\n");
        return 2;
    }
    const int id = std::atoi(argv[1]);
    const qint64 milliseconds = std::atoll(argv[2]) * 1000;

    DialogDriver driver;
    driver.SetObserveConnections(false);
    driver.LogIn();
    Worker worker{id, driver, std::mt19937(static_cast<unsigned>(id)), {}, {}, 0, 0, {}};
    QElapsedTimer elapsed;
    elapsed.start();
    for (int serial = 0; elapsed.elapsed() < milliseconds; ++serial) {
        // Out of 100 draws about 40 add, 20 update (40 to 59), 15 delete (60 to 74) and 25 add a
        // shared subject.
        const int choice = std::uniform_int_distribution<int>(0, 99)(worker.random);
        if (choice < 40 || worker.ownNotes.empty())
            worker.AddOwn(serial);
        else if (choice < 60)
            worker.UpdateOwn();
        else if (choice < 75)
            worker.DeleteOwn();
        else
            worker.AddShared();
    }

    FILE* out = std::fopen(argv[3], "w");
    if (!out)
        return 1;
    std::fprintf(out, "commands\t%d\nunreported\t%d\n", worker.commands, worker.unreported);
    for (const auto& [subject, notes] : worker.ownNotes)
        std::fprintf(out, "own\t%s\t%s\n", subject.c_str(), notes.c_str());
    for (const std::string& subject : worker.sharedAdded)
        std::fprintf(out, "shared\t%s\n", subject.c_str());
    for (const std::string& failure : worker.failures)
        std::fprintf(out, "failure\t%s\n", failure.c_str());
    // Buffered output is written out at the latest here, so a full disk can show up only now; the
    // parent test requires exit code 0.
    return std::fclose(out) == 0 ? 0 : 1;
}
