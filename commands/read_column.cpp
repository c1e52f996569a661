#include "commands/read_column.h"

namespace {

CString Text(const mysqlpp::String& value)
{
    if (value.is_null())
        return CString();
    // By length: a note may hold bytes that end a C string.
    return CString(std::string(value.data(), value.length()));
}

} // namespace

CString ReadColumn(const mysqlpp::Row& row, const char* column)
{
    return Text(row[column]);
}

CString ReadColumn(const mysqlpp::Row& row, std::size_t column)
{
    return Text(row[column]);
}
