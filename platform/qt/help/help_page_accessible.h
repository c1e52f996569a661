#pragma once
#include "platform/qt/layer_internals.h"

// The help page as assistive tools see it.

// Qt presents a text browser as a static label. A screen reader is told
// instead that the help page is a document, named by the page's title,
// whose text it can read, select and move the caret through. Applies to
// every help page made after the first call.
void PresentHelpPagesAsDocuments();
