#include "commands/server_refusals.h"

#include <mysqld_error.h>

bool IsTextTheTableCannotHold(const mysqlpp::BadQuery& error)
{
    // Every column the commands write is text, so a value the column
    // refuses is a character its character set lacks.
    return error.errnum() == ER_CANT_AGGREGATE_2COLLATIONS || error.errnum() == ER_TRUNCATED_WRONG_VALUE_FOR_FIELD;
}

bool IsDuplicateSubject(const mysqlpp::BadQuery& error)
{
    // The notes' only other unique key is the number the server gives.
    return error.errnum() == ER_DUP_ENTRY;
}
