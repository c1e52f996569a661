#pragma once

#include "platform/win_types.h"

// A stock cursor (IDC_WAIT); the instance is unused and may be null.
HCURSOR LoadCursor(void* instance, int id);

// Shows the cursor until the next mouse movement or input, when the normal
// cursor comes back. Returns the cursor shown before.
HCURSOR SetCursor(HCURSOR cursor);
