/*
 * Decides from the entry's text alone: O'Brien gives true, Lunch false.
 */
#include "commands/note_not_found.h"

#include <string>

bool MayNotMapBack(const CString& entry)
{
    return entry.IsEmpty() || entry.str().find_first_of("'\\") != std::string::npos;
}
