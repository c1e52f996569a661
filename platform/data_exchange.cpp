/*
 * Attaches control objects and moves edit text between a dialog's controls and its members.
 */
#include "platform/data_exchange.h"

#include "platform/qt/edit/edit_text.h"
#include "platform/wnd.h"

void DDX_Control(CDataExchange* pDX, int id, CWnd& control)
{
    pDX->m_pDlgWnd->AttachDlgItem(id, control);
}

void DDX_Text(CDataExchange* pDX, int id, CString& value)
{
    CWnd* item = pDX->m_pDlgWnd->GetDlgItem(id);
    // With no such control, the member keeps its value.
    if (!item)
        return;
    if (pDX->m_bSaveAndValidate)
        value = GetEditText(item->GetWidget());
    else
        SetEditText(item->GetWidget(), value);
}
