/*
 * Lays out the notes dialog as constant data, one row per control with its id, kind, caption,
 * position, size and style. CDialog looks the template up by its id, and the dialog builder makes
 * the widgets in row order. Logout therefore comes after Reload in the tab order although it sits
 * in the top row. The group boxes may follow the controls they surround, because the builder
 * lowers them behind.
 */
#include "dialog/notes_template.h"

#include "dialog/resource.h"

namespace {

// WS_TABSTOP lets Tab reach the box; without it, as on Close, a control takes focus only by a
// click.
constexpr unsigned kEditBox = WS_BORDER | WS_TABSTOP;
// ES_MULTILINE selects the wrapping text widget, in which Tab still moves on to the next control.
constexpr unsigned kMultiLineBox = ES_MULTILINE | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
// Without LBS_NOTIFY a double click on a subject would send no LBN_DBLCLK.
constexpr unsigned kListBox = LBS_NOTIFY | WS_VSCROLL | WS_HSCROLL | WS_BORDER | WS_TABSTOP;

using enum ControlKind;

// Template order is the tab order.
constexpr ControlTemplate kControls[] = {
    {IDC_LOGINID, EditBox, "", 48, 15, 65, 12, kEditBox, "Login ID"},
    {IDC_PASSWORD, EditBox, "", 158, 15, 57, 12, kEditBox | ES_PASSWORD, "Password"},
    {IDC_LOGIN, PushButton, "Login", 225, 15, 32, 13, WS_TABSTOP},
    {IDC_SEARCHTEXT, EditBox, "", 324, 15, 75, 12, kEditBox, "Search text"},
    {IDC_SEARCH, PushButton, "Search", 408, 15, 38, 13, WS_TABSTOP},
    {IDC_SUBJECTLIST, SortedListBox, "", 18, 54, 138, 215, kListBox, "List of Subjects"},
    {IDC_DATE, EditBox, "", 203, 56, 47, 11, kEditBox, "Date"},
    {IDC_SUBJECT, EditBox, "", 203, 78, 251, 12, kEditBox, "Subject"},
    {IDC_KEYWORDS, EditBox, "", 203, 99, 251, 12, kEditBox, "Keywords"},
    {IDC_NOTES, EditBox, "", 203, 120, 250, 74, kMultiLineBox, "Notes"},
    {IDC_REMARKS, EditBox, "", 203, 201, 250, 41, kMultiLineBox, "Remarks"},
    {IDC_SAVE, PushButton, "Save", 173, 260, 34, 14, WS_TABSTOP},
    {IDC_DELETE, PushButton, "Delete", 235, 260, 34, 14, WS_TABSTOP},
    {IDC_CLEAR, PushButton, "Clear", 297, 260, 34, 14, WS_TABSTOP},
    {IDC_RELOAD, PushButton, "Reload", 359, 260, 34, 14, WS_TABSTOP},
    {IDC_LOGOUT, PushButton, "Logout", 270, 15, 33, 12, WS_TABSTOP},
    {IDCANCEL, PushButton, "Close", 421, 260, 34, 14, 0},
    {IDC_STATIC, GroupBox, "", 5, 3, 461, 280, 0},
    {IDC_STATIC, StaticText, "Date:", 183, 57, 18, 8, 0},
    {IDC_STATIC, StaticText, "Subject:", 174, 79, 27, 8, 0},
    {IDC_STATIC, StaticText, "Keywords:", 168, 101, 33, 8, 0},
    {IDC_STATIC, StaticText, "Notes:", 180, 123, 21, 8, 0},
    {IDC_STATIC, StaticText, "Remarks:", 170, 201, 31, 8, 0},
    {IDC_STATIC, StaticText, "Login ID:", 15, 17, 29, 8, 0},
    {IDC_STATIC, StaticText, "Password:", 122, 17, 33, 8, 0},
    {IDC_STATIC, StaticText, "List of Subjects", 18, 41, 51, 8, 0},
    {IDC_STATIC, GroupBox, "", 13, 35, 147, 241, 0},
    {IDC_STATIC, GroupBox, "", 163, 35, 297, 215, 0},
    {IDC_STATIC, StaticText, "Date format is: YYYY-MM-DD", 257, 58, 94, 8, 0},
};

} // namespace

// The size is in dialog units and must hold the outer group box, which ends at 5 + 461 = 466
// across and 3 + 280 = 283 down.
const DialogTemplate kNotesDialogTemplate = {
    IDD_NOTES_DIALOG,
    "Kivrano - Press F1 Key for help",
    "MS Sans Serif",
    8,
    473,
    290,
    WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME | WS_EX_APPWINDOW,
    kControls,
};
