#pragma once
// The application icon's images, largest first, as XPM data.
extern const char* const kAppIcon32[];
extern const char* const kAppIcon16[];
