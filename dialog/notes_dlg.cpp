/*
 * Runs the notes window outside its database commands: it ties control events to handlers, moves
 * text between boxes and members, and sets which buttons work. Handlers work on the members, which
 * match the screen only after UpdateData: TRUE fetches what was typed, FALSE shows what the
 * members hold. The window opens logged out with its command buttons disabled, and OnLogout brings
 * it back to that state. g_nEditMode is shared with the commands in other files.
 */
#include "dialog/notes_dlg.h"

#include "dialog/about_dlg.h"
#include "dialog/icon_origin.h"
#include "platform/data_exchange.h"
#include "platform/gdi.h"
#include "platform/menu.h"
#include "platform/rect.h"
#include "platform/win_app.h"

#include <iterator>

// At 1 OnSave updates the opened note; at any other value it inserts a new one.
int g_nEditMode = 0;

const MessageMapEntry<CNotesDlg> CNotesDlg::messageMap[] = {
    {BN_CLICKED, IDC_LOGIN, &CNotesDlg::OnLogin},
    {BN_CLICKED, IDC_SEARCH, &CNotesDlg::OnSearch},
    {LBN_DBLCLK, IDC_SUBJECTLIST, &CNotesDlg::OnDblclkSubjectList},
    {BN_CLICKED, IDC_SAVE, &CNotesDlg::OnSave},
    {BN_CLICKED, IDC_DELETE, &CNotesDlg::OnDelete},
    {BN_CLICKED, IDC_CLEAR, &CNotesDlg::OnClear},
    {BN_CLICKED, IDC_RELOAD, &CNotesDlg::OnReload},
    {BN_CLICKED, IDC_LOGOUT, &CNotesDlg::OnLogout},
};

CNotesDlg::CNotesDlg(CWnd* pParent) : CDialog(IDD_NOTES_DIALOG, pParent)
{
    m_hIcon = AfxGetApp()->LoadIcon(IDR_MAINFRAME);
}

CNotesDlg::~CNotesDlg() = default;

BOOL CNotesDlg::OnCmdMsg(UINT id, UINT code)
{
    return DispatchMessageMap<CNotesDlg>(*this, messageMap, id, code);
}

// One list serves both directions and moves every field, so showing one changed member also
// overwrites what was typed in the other boxes since the last fetch.
void CNotesDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SUBJECTLIST, m_listSubjects);
    DDX_Text(pDX, IDC_LOGINID, m_strLoginId);
    DDX_Text(pDX, IDC_PASSWORD, m_strPassword);
    DDX_Text(pDX, IDC_SEARCHTEXT, m_strSearch);
    DDX_Text(pDX, IDC_DATE, m_strDate);
    DDX_Text(pDX, IDC_SUBJECT, m_strSubject);
    DDX_Text(pDX, IDC_KEYWORDS, m_strKeywords);
    DDX_Text(pDX, IDC_NOTES, m_strNotes);
    DDX_Text(pDX, IDC_REMARKS, m_strRemarks);
}

BOOL CNotesDlg::OnInitDialog()
{
    // Comes first, as the list and buttons used below must exist by then.
    CDialog::OnInitDialog();

    if (CMenu* pSysMenu = GetSystemMenu(FALSE)) {
        CString strAboutMenu;
        strAboutMenu.LoadString(IDS_ABOUTBOX);
        // Without the text the menu gets neither the separator nor the entry.
        if (!strAboutMenu.IsEmpty()) {
            pSysMenu->AppendMenu(MF_SEPARATOR);
            pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, strAboutMenu.GetString());
        }
    }

    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    m_listSubjects.SetHorizontalExtent(2048);
    EnableControls({IDC_SAVE, IDC_DELETE, IDC_CLEAR, IDC_RELOAD, IDC_SEARCH, IDC_LOGOUT}, FALSE);
    return TRUE;
}

void CNotesDlg::OnOK()
{
    // Enter starts no command and does not close the window.
}

void CNotesDlg::OnSysCommand(UINT nID, LPARAM lParam)
{
    // The system uses the low four bits of a system command itself, so they are masked off before
    // comparing.
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg dlgAbout;
        dlgAbout.DoModal();
    } else {
        CDialog::OnSysCommand(nID, lParam);
    }
}

void CNotesDlg::OnPaint()
{
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    // Made only for a minimised window, whose icon is drawn by hand; otherwise the base class does
    // the painting.
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);

    const int cxIcon = GetSystemMetrics(SM_CXICON);
    const int cyIcon = GetSystemMetrics(SM_CYICON);
    CRect rect;
    GetClientRect(&rect);
    const int x = CentredIconOrigin(rect.Width(), cxIcon);
    const int y = CentredIconOrigin(rect.Height(), cyIcon);
    dc.DrawIcon(x, y, m_hIcon);
}

HICON CNotesDlg::OnQueryDragIcon()
{
    return m_hIcon;
}

void CNotesDlg::OnClear()
{
    m_strDate.Empty();
    m_strSubject.Empty();
    m_strKeywords.Empty();
    m_strNotes.Empty();
    m_strRemarks.Empty();
    m_strSearch.Empty();
    m_listSubjects.ResetContent();
    UpdateData(FALSE);
    // With the mode back at 0 the next Save adds a note, which needs a subject typed in.
    GetDlgItem(IDC_SUBJECT)->EnableWindow(TRUE);
    g_nEditMode = 0;
}

void CNotesDlg::OnLogout()
{
    // Emptied before OnClear, whose UpdateData(FALSE) then blanks these two boxes as well.
    m_strLoginId.Empty();
    m_strPassword.Empty();
    OnClear();
    EnableControls({IDC_LOGINID, IDC_PASSWORD, IDC_LOGIN}, TRUE);
    EnableControls({IDC_SAVE, IDC_DELETE, IDC_CLEAR, IDC_RELOAD, IDC_SEARCH}, FALSE);
    // The login box must be enabled before it can take the focus, and takes it before Logout is
    // disabled, so that the focus does not pass to some other control.
    GetDlgItem(IDC_LOGINID)->SetFocus();
    GetDlgItem(IDC_LOGOUT)->EnableWindow(FALSE);
}

void CNotesDlg::EnableControls(std::initializer_list<int> ids, BOOL enable)
{
    // Disabled last to first: a control losing the focus hands it to the
    // next one, which from the first would pass through all the others.
    if (!enable) {
        for (auto id = std::rbegin(ids); id != std::rend(ids); ++id)
            GetDlgItem(*id)->EnableWindow(FALSE);
        return;
    }
    for (int id : ids)
        GetDlgItem(id)->EnableWindow(TRUE);
}
