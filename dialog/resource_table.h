#pragma once

#include "platform/resources.h"

// The program's dialogs, strings and icon.
extern const ResourceTable kKivranoResources;
