/*
 * Gathers the dialog templates, strings and icon into one table, each entry listed under its id
 * from resource.h.
 */
#include "dialog/resource_table.h"

#include "dialog/about_template.h"
#include "dialog/app_icon.h"
#include "dialog/notes_template.h"
#include "dialog/resource.h"

namespace {

const DialogTemplate* const kDialogs[] = {&kAboutDialogTemplate, &kNotesDialogTemplate};

constexpr StringResource kStrings[] = {
    {IDS_ABOUTBOX, "&About kivrano..."},
};

// One icon in two sizes, 32x32 first.
constexpr const char* const* kMainFrameImages[] = {kAppIcon32, kAppIcon16};

constexpr IconResource kIcons[] = {
    {IDR_MAINFRAME, kMainFrameImages},
};

} // namespace

const ResourceTable kKivranoResources = {kDialogs, kStrings, kIcons};
