#pragma once

#include "commands/whole_result.h"
#include "platform/list_box.h"

// Adds each row's Subject, decoded, to the list in the result's order; the
// list puts each at its sorted place. Takes the result and frees it.
void AddSubjectsToList(WholeResult result, CListBox& list);
