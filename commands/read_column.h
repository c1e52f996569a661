#pragma once

#include "platform/cstring.h"

#include <mysql++/row.h>

// A column of a row by name, as text; SQL NULL reads as the empty text.
CString ReadColumn(const mysqlpp::Row& row, const char* column);
