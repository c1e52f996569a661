/*
 * A dialog without state of its own, shown with DoModal.
 */
#pragma once

#include "dialog/resource.h"
#include "platform/dialog.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg();
    ~CAboutDlg() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
