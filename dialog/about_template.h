#pragma once

#include "platform/resources.h"

// The About box's template, IDD_ABOUTBOX.
extern const DialogTemplate kAboutDialogTemplate;
