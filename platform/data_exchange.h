#pragma once

#include "platform/cstring.h"

class CWnd;

// One exchange between a dialog's controls and its members.
class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate)
        : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog)
    {
    }

    BOOL m_bSaveAndValidate; // TRUE: controls to members; FALSE: members to controls
    CWnd* m_pDlgWnd;
};

// Attaches a control object to the dialog's control with this id, once.
void DDX_Control(CDataExchange* pDX, int id, CWnd& control);
// Exchanges an edit box's text with a member, in the exchange's direction.
void DDX_Text(CDataExchange* pDX, int id, CString& value);
