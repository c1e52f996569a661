#pragma once

#include "platform/resources.h"

// The notes dialog's template, IDD_NOTES_DIALOG.
extern const DialogTemplate kNotesDialogTemplate;
