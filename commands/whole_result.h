#pragma once

#include <mysql++/dbdriver.h>

#include <memory>

struct FreeWholeResult {
    void operator()(MYSQL_RES* result) const { mysql_free_result(result); }
};

// A statement's result as the client library stored it, whole, read where
// it lies: no row object is made for each of what may be many rows. Freed
// with it, before its connection closes.
using WholeResult = std::unique_ptr<MYSQL_RES, FreeWholeResult>;
