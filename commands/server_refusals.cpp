#include "commands/server_refusals.h"

#include <mysqld_error.h>

#include <string_view>

bool IsTextTheTableCannotHold(const mysqlpp::BadQuery& error)
{
    // 1366 also names a number or a date that a column refuses; only a
    // string value is about the character set.
    return error.errnum() == ER_CANT_AGGREGATE_2COLLATIONS
        || (error.errnum() == ER_TRUNCATED_WRONG_VALUE_FOR_FIELD
            && std::string_view(error.what()).starts_with("Incorrect string value"));
}

bool IsDuplicateSubject(const mysqlpp::BadQuery& error)
{
    // The message names the key last, in every language the server speaks;
    // another unique key of the table is another fact.
    return error.errnum() == ER_DUP_ENTRY && std::string_view(error.what()).ends_with("'Subject'");
}
