#pragma once

#include "platform/wnd.h"

#include <vector>

class CDataExchange;
class DialogWindow;

// A dialog built from a template: a top-level window of fixed size whose
// controls are placed in dialog units and tab in template order.
class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    // Shows the dialog modally, its owner disabled, and returns its end code;
    // -1 when it cannot be created.
    virtual int DoModal();
    // Creates and shows the dialog without a modal loop of its own.
    BOOL Create();
    void EndDialog(int result);
    void DestroyWindow();

    // TRUE: controls to members; FALSE: members to controls.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    // The message map first; then Enter and Escape's IDOK and IDCANCEL; then
    // the application object, which takes what no window handles.
    void OnCommand(UINT id, UINT code) override;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);

private:
    BOOL CreateWindowFromTemplate();

    UINT m_templateId;
    CWnd* m_parent;
    DialogWindow* m_window = nullptr;
    int m_endCode = 0;
};
