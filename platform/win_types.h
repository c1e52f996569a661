#pragma once

#include <cstdint>

// The handful of scalar types and constants the program names. Values are the
// layer's own unless they are part of the program's documented interface.

using BOOL = int;
using UINT = unsigned int;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using DWORD_PTR = std::uintptr_t;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

struct IconHandle;
struct CursorHandle;
struct WindowHandle;
struct DeviceContext;
using HICON = const IconHandle*;
using HDC = DeviceContext*;
using HCURSOR = const CursorHandle*;
using HWND = WindowHandle*;

// Dialog end codes and command ids.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr UINT ID_HELP = 0xE146;

// Message box flags.
inline constexpr UINT MB_OK = 0x00;
inline constexpr UINT MB_ICONERROR = 0x10;
inline constexpr UINT MB_ICONEXCLAMATION = 0x30;

// List box answers.
inline constexpr int LB_ERR = -1;

// System commands; the low four bits are free for the window manager's use.
inline constexpr UINT SC_SIZE = 0xF000;
inline constexpr UINT SC_MOVE = 0xF010;
inline constexpr UINT SC_MINIMIZE = 0xF020;
inline constexpr UINT SC_MAXIMIZE = 0xF030;
inline constexpr UINT SC_CLOSE = 0xF060;
inline constexpr UINT SC_RESTORE = 0xF120;

// Menu entry kinds.
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_SEPARATOR = 0x0800;

// Window messages the program sends itself.
inline constexpr UINT WM_ICONERASEBKGND = 0x0027;

// System metrics.
inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;

// Stock cursors.
inline constexpr int IDC_WAIT = 32514;

// HtmlHelp commands.
inline constexpr UINT HH_DISPLAY_TOPIC = 0x0000;
