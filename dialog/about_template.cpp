/*
 * Lays out the About box as constant data: a table of controls and the template that takes it in.
 */
#include "dialog/about_template.h"

#include "build_info.h"
#include "dialog/resource.h"

namespace {

using enum ControlKind;

// The controls that share IDC_STATIC cannot be told apart by id; only OK has its own.
constexpr ControlTemplate kControls[] = {
    {IDC_STATIC, Icon, "", 11, 17, 20, 20, 0, nullptr, IDR_MAINFRAME},
    {IDC_STATIC, StaticText, kVersionLine, 40, 10, 119, 8, 0},
    {IDC_STATIC, StaticText, kRightsNotice, 40, 20, 142, 8, 0},
    {IDOK, PushButton, "OK", 198, 81, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {IDC_STATIC, StaticText, "Example of how to build MySQL Client program using MySQL++.", 40, 30, 201, 8, 0},
    {IDC_STATIC, GroupBox, "", 7, 3, 243, 97, 0},
    {IDC_STATIC, StaticText, kBuildNote, 17, 49, 216, 26, 0},
};

} // namespace

// The group box ends at 250 by 100, inside the 257 by 106 here.
const DialogTemplate kAboutDialogTemplate = {
    IDD_ABOUTBOX, "About Kivrano", "MS Sans Serif", 8, 257, 106, WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, kControls,
};
