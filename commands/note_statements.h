#pragma once

#include "platform/cstring.h"

#include <cstddef>
#include <string>

// The statements on the notes table. Every argument is already in its stored
// form, which holds no apostrophe and no backslash, so it goes between the
// quotes as it is. Statements are built at their full length: the server,
// not a buffer, decides what is too long.

inline constexpr const char* kListSubjectsStatement = "SELECT Subject FROM kivrano_info LIMIT 20";

std::string SearchSubjectsStatement(const CString& storedSearch);
std::string OpenNoteStatement(const CString& storedSubject);
// A subject up to this many characters is looked up through the subject
// index, which reaches at least that far on every table the schema or the
// upgrade makes; a longer one is compared with every row, since a prefix
// index can miss a row that = matches ("é" typed composed against "e" and a
// combining accent stored, "ﬁ" against "fi", a soft hyphen).
inline constexpr std::size_t kSubjectLookupReach = 191;

std::string SubjectExistsStatement(const CString& storedSubject);
std::string InsertNoteStatement(const CString& date, const CString& subject, const CString& keywords,
                                const CString& notes, const CString& remarks);
std::string UpdateNoteStatement(const CString& date, const CString& keywords, const CString& notes,
                                const CString& remarks, const CString& subject);
std::string DeleteNoteStatement(const CString& storedSubject);
