#pragma once

#include "platform/cstring.h"

// The stored form of note text: every apostrophe becomes a caret and every
// backslash a backquote, so a stored text can stand between single quotes in
// a statement. Both keep the length. In UTF-8 none of these four bytes occurs
// inside a multibyte character, so every one of them is replaced.
CString EncodeNoteText(CString text);
CString DecodeNoteText(CString text);
