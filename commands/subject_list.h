#pragma once

#include "platform/list_box.h"

#include <mysql++/result.h>

// Adds each row's Subject, decoded, to the list in the result's order; the
// list puts each at its sorted place. Takes the result, which a large one
// frees in the background.
void AddSubjectsToList(mysqlpp::StoreQueryResult rows, CListBox& list);
