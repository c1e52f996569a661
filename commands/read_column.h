#pragma once

#include "platform/cstring.h"

#include <mysql++/row.h>

#include <cstddef>

// A column of a row, by name or by its place in the result, as text; SQL
// NULL reads as the empty text.
CString ReadColumn(const mysqlpp::Row& row, const char* column);
CString ReadColumn(const mysqlpp::Row& row, std::size_t column);
