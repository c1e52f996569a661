/*
 * Names the numbers by which templates, strings, the icon and controls are looked up, so that a
 * resource's definition and the code that uses it agree.
 */
#pragma once

// Resource and control ids of the program.

inline constexpr unsigned IDM_ABOUTBOX = 0x0010;
inline constexpr unsigned IDD_ABOUTBOX = 100;
inline constexpr unsigned IDS_ABOUTBOX = 101;
inline constexpr unsigned IDD_NOTES_DIALOG = 102;
inline constexpr unsigned IDR_MAINFRAME = 128;

// Commands carry these ids too, so each must stay distinct within the dialog, and from IDOK and
// IDCANCEL.
inline constexpr int IDC_LOGINID = 1000;
inline constexpr int IDC_PASSWORD = 1001;
inline constexpr int IDC_LOGIN = 1002;
inline constexpr int IDC_SUBJECTLIST = 1003;
inline constexpr int IDC_DATE = 1004;
inline constexpr int IDC_SUBJECT = 1005;
inline constexpr int IDC_KEYWORDS = 1006;
inline constexpr int IDC_NOTES = 1007;
inline constexpr int IDC_REMARKS = 1008;
inline constexpr int IDC_SAVE = 1009;
inline constexpr int IDC_DELETE = 1010;
inline constexpr int IDC_SEARCHTEXT = 1011;
inline constexpr int IDC_SEARCH = 1012;
inline constexpr int IDC_CLEAR = 1013;
inline constexpr int IDC_RELOAD = 1014;
inline constexpr int IDC_LOGOUT = 1015;
