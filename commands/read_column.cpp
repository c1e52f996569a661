#include "commands/read_column.h"

CString ReadColumn(const mysqlpp::Row& row, const char* column)
{
    const mysqlpp::String& value = row[column];
    if (value.is_null())
        return CString();
    // By length: a note may hold bytes that end a C string.
    return CString(std::string(value.data(), value.length()));
}
