#pragma once

#include "platform/win_types.h"

#include <span>

// Window styles of dialog templates and their controls. The bit values are
// the layer's own.
// Edit boxes always scroll to follow typing, multi-line boxes take Enter as
// a line break and wrap at the right edge, list boxes keep their exact
// height, and static text is left-aligned and wraps.
inline constexpr unsigned WS_TABSTOP = 1u << 0;
inline constexpr unsigned WS_BORDER = 1u << 1;
inline constexpr unsigned WS_VSCROLL = 1u << 2;
inline constexpr unsigned WS_HSCROLL = 1u << 3;
inline constexpr unsigned ES_PASSWORD = 1u << 4;
inline constexpr unsigned ES_MULTILINE = 1u << 5;
inline constexpr unsigned LBS_NOTIFY = 1u << 6; // double-clicks reach the dialog
inline constexpr unsigned BS_DEFPUSHBUTTON = 1u << 7;

inline constexpr unsigned WS_CAPTION = 1u << 16;
inline constexpr unsigned WS_SYSMENU = 1u << 17;
inline constexpr unsigned WS_MINIMIZEBOX = 1u << 18;
inline constexpr unsigned DS_MODALFRAME = 1u << 19;
inline constexpr unsigned WS_EX_APPWINDOW = 1u << 20;

// Controls without an id of their own.
inline constexpr int IDC_STATIC = -1;

// A list box always sorts its entries without regard to case.
enum class ControlKind { EditBox, PushButton, SortedListBox, GroupBox, StaticText, Icon };

struct ControlTemplate {
    int id;
    ControlKind kind;
    const char* caption; // for an icon: unused
    int x, y, cx, cy;    // dialog units
    unsigned style;
    const char* accessibleName = nullptr; // the label a screen reader announces
    UINT iconId = 0;                      // for an icon: its resource id
};

struct DialogTemplate {
    UINT id;
    const char* caption;
    const char* fontName;
    int pointSize;
    int cx, cy; // dialog units
    unsigned style;
    std::span<const ControlTemplate> controls;
};

struct StringResource {
    UINT id;
    const char* text;
};

// An icon is a set of XPM images of different sizes.
struct IconResource {
    UINT id;
    std::span<const char* const* const> images;
};

struct ResourceTable {
    std::span<const DialogTemplate* const> dialogs;
    std::span<const StringResource> strings;
    std::span<const IconResource> icons;
};

// Lookups in the running application's table; null when the id is unknown.
const DialogTemplate* FindDialogTemplate(UINT id);
const char* FindStringResource(UINT id);
const IconResource* FindIconResource(UINT id);
