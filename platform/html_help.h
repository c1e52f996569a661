#pragma once

#include "platform/win_types.h"

// Shows the compiled help file's default topic (HH_DISPLAY_TOPIC) in the help window; null on any failure.
HWND HtmlHelp(HWND hwndCaller, const char* pszFile, UINT uCommand, DWORD_PTR dwData);
