#pragma once

#include "platform/wnd.h"

class ListBoxWidget;

// A list box control: a sorted list of texts, no data attached to entries.
class CListBox : public CWnd {
public:
    // Adds an entry at its sorted place; equal entries are all kept.
    void AddString(const CString& text);
    void ResetContent();
    int GetCount() const;
    // The selected entry's index, or LB_ERR when none is selected.
    int GetCurSel() const;
    int GetTextLen(int index) const;
    int GetText(int index, CString& text) const;
    void SetHorizontalExtent(int pixels);

private:
    ListBoxWidget* List() const;
};
