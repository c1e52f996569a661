#pragma once

// Text of the layer's edit boxes, for the layer's own sources only.

#include "platform/cstring.h"

class QWidget;

// An edit box gives back exactly the bytes it was last given until the user
// edits it, so an opened note saves unchanged even where Qt's text would
// change it (invalid UTF-8).
CString GetEditText(const QWidget* edit);
void SetEditText(QWidget* edit, const CString& text);
