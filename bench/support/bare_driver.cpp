/*
 * Times the bare client one operation at a time and returns milliseconds. Each method reads the
 * clock right around a single call, so the rows put in place beforehand, the check on the result
 * and any clean-up stay out of the figure. The writing methods leave the table's row count as they
 * found it, so runs can be repeated in any order.
 */
#include "bare_driver.h"

#include "bench_util.h"

double BareDriver::LogIn()
{
    const Clock::time_point start = Clock::now();
    const std::vector<CString> subjects = BareListSubjects(kLogin);
    const double ms = MillisecondsSince(start);
    Require(subjects.size() == 20, "the bare listing did not list 20");
    return ms;
}

double BareDriver::Open()
{
    // The check compares with the notes as typed, not with their stored form.
    BareNote note;
    const Clock::time_point start = Clock::now();
    const bool found = BareOpen(kLogin, kOpened.subject, note);
    const double ms = MillisecondsSince(start);
    Require(found && note.notes == kOpened.notes, "the bare open read another note");
    return ms;
}

double BareDriver::SaveNew()
{
    std::vector<CString> relisted;
    const Clock::time_point start = Clock::now();
    const bool saved = BareSaveNew(kLogin, kNew, relisted);
    const double ms = MillisecondsSince(start);
    Require(saved && relisted.size() == 20, "the bare save of a new note failed");
    AdminDelete(kNew);
    return ms;
}

double BareDriver::SaveOpened()
{
    // An earlier run leaves kEdited's text under this subject; putting kOpened back first gives
    // each timed update a text to change.
    AdminRestore(kOpened);
    std::vector<CString> relisted;
    const Clock::time_point start = Clock::now();
    const unsigned long long matched = BareSaveOpened(kLogin, kEdited, relisted);
    const double ms = MillisecondsSince(start);
    Require(matched == 1 && relisted.size() == 20, "the bare update matched no note");
    return ms;
}

double BareDriver::Delete()
{
    // Each run deletes this note, so it has to be inserted again before the clock starts.
    AdminInsert(kDoomed);
    std::vector<CString> relisted;
    const Clock::time_point start = Clock::now();
    BareDelete(kLogin, kDoomed.subject, relisted);
    const double ms = MillisecondsSince(start);
    Require(relisted.size() == 20, "the bare delete did not list 20 again");
    return ms;
}

double BareDriver::Search(const SearchSet& set)
{
    const Clock::time_point start = Clock::now();
    const std::vector<CString> subjects = BareSearch(kLogin, set.typed);
    const double ms = MillisecondsSince(start);
    Require(static_cast<int>(subjects.size()) == set.expected, "the bare search listed another count");
    return ms;
}
