#pragma once

#include "test_server.h"

#include <string>

// What a desk of a fault run types, made from the save's token alone, so
// that the checker can tell a row that is whole from one torn between two
// saves or cut short. Every field carries the token as its second word.
NoteRow FaultNote(const std::string& subject, const std::string& token);

// The token of a field of a fault note, or an empty text.
std::string TokenOf(const std::string& field);

// A subject, typed or stored, as the table's unique key compares it: case
// folded, and the stored form's caret and backquote read as the apostrophe
// and backslash they stand for. Fault runs type ASCII subjects only, so
// folding ASCII is the whole rule.
std::string SubjectKey(const std::string& subject);
