/*
 * Forwards list box calls to the ListBoxWidget behind the window, looked up afresh each time.
 * Without such a widget, calls that return nothing do nothing and the others return LB_ERR.
 */
#include "platform/list_box.h"

#include "platform/qt/list/list_box_widget.h"

ListBoxWidget* CListBox::List() const
{
    return qobject_cast<ListBoxWidget*>(GetWidget());
}

void CListBox::AddString(CString text)
{
    if (ListBoxWidget* list = List())
        list->AddEntry(std::move(text).TakeString());
}

void CListBox::ResetContent()
{
    if (ListBoxWidget* list = List())
        list->ClearEntries();
}

int CListBox::InitStorage(int nItems, UINT /*nBytes*/)
{
    ListBoxWidget* list = List();
    // Negative counts are refused before the cast, which would turn -1 into an enormous size.
    if (!list || nItems < 0)
        return LB_ERR;
    return list->ReserveEntries(static_cast<std::size_t>(nItems));
}

int CListBox::GetCount() const
{
    ListBoxWidget* list = List();
    return list ? list->Entries().Count() : LB_ERR;
}

int CListBox::GetCurSel() const
{
    ListBoxWidget* list = List();
    if (!list)
        return LB_ERR;
    // The result is dropped, so this call matters only for what it does before the row is read.
    list->Entries();
    const int row = list->SelectedRow();
    return row < 0 ? LB_ERR : row;
}

int CListBox::GetTextLen(int index) const
{
    ListBoxWidget* list = List();
    if (!list || index < 0 || index >= list->Entries().Count())
        return LB_ERR;
    return static_cast<int>(list->Entries().At(index).size());
}

int CListBox::GetText(int index, CString& text) const
{
    const int length = GetTextLen(index);
    // Past this check the widget exists and the index is in range; on failure the caller's text
    // stays untouched.
    if (length == LB_ERR)
        return LB_ERR;
    text = CString(List()->Entries().At(index));
    return length;
}

void CListBox::SetHorizontalExtent(int pixels)
{
    if (ListBoxWidget* list = List())
        list->SetHorizontalExtent(pixels);
}
