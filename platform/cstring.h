#pragma once

#include "platform/win_types.h"

#include <string>
#include <string_view>
#include <utility>

// Text in the program's code page (UTF-8 here): a byte string with no length
// limit of its own. Converted to Qt's strings only at the widget edge.
class CString {
public:
    CString() = default;
    CString(const char* text) : m_text(text ? text : "") {}
    CString(std::string text) : m_text(std::move(text)) {}
    CString(std::string_view text) : m_text(text) {}
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    ~CString() = default;

    bool IsEmpty() const { return m_text.empty(); }
    int GetLength() const { return static_cast<int>(m_text.size()); }
    const std::string& str() const { return m_text; }
    const char* GetString() const { return m_text.c_str(); }
    // Hands the bytes over to another owner, leaving this text empty.
    std::string TakeString() && { return std::move(m_text); }

    // Overwrites the old text before releasing it, so a cleared secret does
    // not linger in freed memory.
    void Empty();

    // Replaces every occurrence of one byte by another; returns how many.
    int Replace(char oldChar, char newChar);

    // The text of a string resource; empty when there is none.
    BOOL LoadString(UINT id);

    friend bool operator==(const CString&, const CString&) = default;

private:
    std::string m_text;
};
