#pragma once
#include "platform/qt/layer_internals.h"

// Makes F1, with no Shift, Ctrl or Alt, send ID_HELP to the application's
// main window while one of the program's dialogs is the active window.
// Installing it twice has no further effect.
void InstallHelpKeyFilter();
