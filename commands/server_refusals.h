#pragma once

#include <mysql++/exceptions.h>

// The table's character set cannot hold a character of the statement's
// text (日本 in latin1, an emoji in utf8mb3): the server refuses to compare
// with it or to store it.
bool IsTextTheTableCannotHold(const mysqlpp::BadQuery& error);

// The insert met a note that already has its subject, as the table's
// unique subject key compares subjects.
bool IsDuplicateSubject(const mysqlpp::BadQuery& error);
