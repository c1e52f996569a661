#pragma once

#include "platform/wnd.h"

class ListBoxWidget;

// A list box control: a sorted list of texts, no data attached to entries.
class CListBox : public CWnd {
public:
    // Adds an entry at its sorted place; equal entries are all kept. Taken
    // by value: a list filled from a large search moves its texts in.
    void AddString(CString text);
    void ResetContent();
    // Makes room for nItems more entries, so that adding many does not
    // grow the list step by step; returns how many it can then hold. Each
    // entry keeps its own text, so the texts' nBytes need no room here.
    int InitStorage(int nItems, UINT nBytes);
    int GetCount() const;
    // The selected entry's index, or LB_ERR when none is selected.
    int GetCurSel() const;
    int GetTextLen(int index) const;
    int GetText(int index, CString& text) const;
    void SetHorizontalExtent(int pixels);

private:
    ListBoxWidget* List() const;
};
