#pragma once
#include "platform/qt/layer_internals.h"

// Text of the layer's edit boxes.

#include "platform/cstring.h"

class QWidget;

// An edit box gives back exactly the bytes it was last given until the user
// edits it, so an opened note saves unchanged even where Qt's text would
// change it (invalid UTF-8).
CString GetEditText(const QWidget* edit);
void SetEditText(QWidget* edit, const CString& text);
