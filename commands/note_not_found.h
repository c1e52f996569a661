#pragma once

#include "platform/cstring.h"

// What Open and Delete tell when no row has the listed subject.
inline constexpr const char* kNoteNotFoundCaption = "Note Not Found!";

// Whether the stored form of a listed entry may miss a row that is still in
// the table: an empty entry may be a NULL subject, and an apostrophe or a
// backslash may stand there as itself (another program wrote it) and not as
// the caret or backquote the stored form looks for.
bool MayNotMapBack(const CString& entry);

// Told for such an entry: the note may be gone, or may still be there.
inline constexpr const char* kSubjectMayNotMapBack =
    "No note with this subject was found. It may have been deleted after the list was filled, "
    "or another program wrote it in a form Kivrano cannot look up: with no subject at all (NULL), "
    "or with an apostrophe or a backslash in its subject.\n"
    "Press Reload to see the subjects the table holds now.";
