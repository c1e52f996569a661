#pragma once

#include "dialog/resource.h"
#include "platform/cmd_target.h"
#include "platform/dialog.h"
#include "platform/list_box.h"

#include <initializer_list>

// 1 while a note opened from the list is in the fields, so that Save
// updates it; 0 while Save adds a new note.
extern int g_nEditMode;

class CNotesDlg : public CDialog {
public:
    explicit CNotesDlg(CWnd* pParent = nullptr);
    ~CNotesDlg() override;

    CListBox m_listSubjects;
    CString m_strLoginId;
    CString m_strPassword;
    CString m_strSearch;
    CString m_strDate;
    CString m_strSubject;
    CString m_strKeywords;
    CString m_strNotes;
    CString m_strRemarks;

protected:
    HICON m_hIcon;

    BOOL OnCmdMsg(UINT id, UINT code) override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnSysCommand(UINT nID, LPARAM lParam) override;
    void OnPaint() override;
    HICON OnQueryDragIcon() override;
    void OnLogin();
    void OnSearch();
    void OnDblclkSubjectList();
    void OnSave();
    void OnDelete();
    void OnClear();
    void OnReload();
    void OnLogout();

private:
    // Enables or disables the controls, in the order given.
    void EnableControls(std::initializer_list<int> ids, BOOL enable);
    // The selected list entry; FALSE, after telling the user, when none is.
    BOOL GetSelectedSubject(CString& strSubject);
    // After a save or delete: empty note fields, a fresh list, a new note.
    void EmptyNoteAndRelist();

    static const MessageMapEntry<CNotesDlg> messageMap[];
};
