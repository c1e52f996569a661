#pragma once
#include "platform/qt/layer_internals.h"

// The sort of the list's entries.

#include "platform/qt/list/collation.h"

#include <cstdint>
#include <string>
#include <vector>

// The indexes of the texts in the collation's order. Texts the collation
// holds equal order by their bytes, that is by code point, and identical
// texts by index, so the same texts always come out the same way.
std::vector<std::uint32_t> SortedOrder(const std::vector<std::string>& texts, const Collation& collation);
