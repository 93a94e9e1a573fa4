// CGameDlg's frame: construction, control binding, message routing, start-up and window chores.
#include "app/GameDlg.h"

#include "platform/classlib/DataExchange.h"
#include "platform/classlib/CPaintDC.h"
#include "platform/classlib/CMenu.h"
#include "res/resource.h"

CGameDlg::CGameDlg() : CDialog(IDD_GAME_DIALOG) {
    m_hIcon = LoadIconResource(IDR_MAINFRAME);
}

CGameDlg::~CGameDlg() {
    // A dialog ended by a cancelled name prompt never runs Exit, which frees the table otherwise.
    FreeImageTable();
}

void CGameDlg::DoDataExchange(CDataExchange* exchange) {
    CDialog::DoDataExchange(exchange);
    DDX_Control(exchange, kTileIds[0], m_btnTiles[0]);
    DDX_Radio(exchange, IDC_NORMAL, m_nMode);
    for (std::size_t index = 1; index < m_btnTiles.size(); ++index) {
        DDX_Control(exchange, kTileIds[index], m_btnTiles[index]);
    }
    DDX_Control(exchange, IDOK, m_btnStart);
    DDX_Control(exchange, IDCANCEL, m_btnExit);
    DDX_Control(exchange, IDC_PREVIEW, m_btnPreview);
    DDX_Control(exchange, IDC_AUTO_ASSEMBLE, m_btnAutoAssemble);
    DDX_Control(exchange, IDC_PASSWORD, m_editPassword);
    DDX_Text(exchange, IDC_PASSWORD, m_strPassword);
    DDX_Control(exchange, IDC_UNLOCK, m_btnUnlock);
    DDX_Control(exchange, IDC_PROGRESS, m_progressGame);
    DDX_Control(exchange, IDC_PLAYER_NAME, m_editPlayerName);
    DDX_Text(exchange, IDC_PLAYER_NAME, m_strPlayerName);
    DDX_Text(exchange, IDC_RECORD, m_strRecordText);
    DDX_Control(exchange, IDC_RECORD, m_editRecord);
    DDX_Text(exchange, IDC_TIME, m_strTimeText);
    DDX_Text(exchange, IDC_MOVES, m_strMovesText);
}

const MessageMap* CGameDlg::GetThisMessageMap() {
    static const MessageEntry entries[] = {
        OnMessage<&CGameDlg::OnSysCommand>(WM_SYSCOMMAND),
        OnMessage<&CGameDlg::OnEndSession>(WM_ENDSESSION),
        OnMessage<&CGameDlg::OnPaint>(WM_PAINT),
        OnMessage<&CGameDlg::OnQueryDragIcon>(WM_QUERYDRAGICON),
        OnMessage<&CGameDlg::OnTimer>(WM_TIMER),
        OnMessage<&CGameDlg::OnDpiChanged>(WM_DPICHANGED),
        // The tiles' ids run in two blocks of eight: the top two rows, then the bottom two.
        OnClickedRange<&CGameDlg::OnTileClicked>(kTileIds[0], kTileIds[7]),
        OnClickedRange<&CGameDlg::OnTileClicked>(kTileIds[8], kTileIds[15]),
        OnClicked<&CGameDlg::OnModeClicked>(IDC_NORMAL),
        OnClicked<&CGameDlg::OnModeClicked>(IDC_ONCE),
        OnClicked<&CGameDlg::OnModeClicked>(IDC_ELF),
        OnClicked<&CGameDlg::OnStartRestart>(IDOK),
        OnClicked<&CGameDlg::OnExitStop>(IDCANCEL),
        OnClicked<&CGameDlg::OnAutoAssemble>(IDC_AUTO_ASSEMBLE),
        OnClicked<&CGameDlg::OnUnlock>(IDC_UNLOCK),
        ::OnCommand<&CGameDlg::OnStartRestart>(ID_GAME_START_RESTART),
        ::OnCommand<&CGameDlg::OnExitStop>(ID_GAME_EXIT_STOP),
        ::OnCommand<&CGameDlg::OnLogOff>(ID_GAME_LOG_OFF),
        ::OnCommand<&CGameDlg::OnAboutCommand>(ID_HELP_ABOUT),
        ::OnCommand<&CGameDlg::OnChangeName>(ID_SETTINGS_CHANGE_NAME),
    };
    static const MessageMap map{CDialog::GetThisMessageMap(), entries};
    return &map;
}

BOOL CGameDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    DescribeTilesForScreenReaders();

    m_nSeconds = 0;
    SetTimer(kClockTimer, 1000, nullptr);

    CreateImageTable();
    ShowNumbersPreview();

    m_progressGame.SendMessage(PBM_SETRANGE, 0, MAKELPARAM(0, 100));

    m_nMoves = 0;
    m_strMovesText = "0";
    UpdateData(FALSE);

    LoadRecord();

    if (CMenu* systemMenu = GetSystemMenu(FALSE)) {
        CString aboutItem;
        aboutItem.LoadString(IDS_ABOUTBOX);
        if (!aboutItem.IsEmpty()) {
            systemMenu->AppendMenu(MF_SEPARATOR);
            systemMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, aboutItem);
        }
    }

    m_hAccel = LoadAccelerators(IDR_ACCELERATORS);

    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    MeasureTile();

    // A cancelled prompt has ended the dialog already; start-up finishes all the same.
    AskPlayerNameAtStartUp();
    return TRUE;
}

void CGameDlg::MeasureTile() {
    // Only the width and height are used: the distance between neighbouring tiles.
    m_btnTiles[0].GetWindowRect(&m_rcTile);
}

void CGameDlg::OnDpiChanged() {
    // The controls take their places from the template again; the tile's size is measured anew.
    Default();
    MeasureTile();
}

[[gnu::hot]] BOOL CGameDlg::PreTranslateMessage(MSG* message) {
    // Keys go to the accelerators alone: Enter, Escape and Tab never reach the dialog manager,
    // while F2 and F3 work whichever control has the focus.
    if (message->message >= WM_KEYFIRST && message->message <= WM_KEYLAST) {
        return TranslateAccelerator(m_hWnd, m_hAccel, message);
    }
    return CDialog::PreTranslateMessage(message);
}

void CGameDlg::OnSysCommand(UINT id, LPARAM lParam) {
    if ((id & 0xFFF0) == IDM_ABOUTBOX) {
        ShowAboutBox();
    } else {
        Default();
    }
}

void CGameDlg::OnPaint() {
    if (!IsIconic()) {
        Default();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(&dc), 0);
    CRect client;
    GetClientRect(&client);
    const int x = (client.Width() - GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.Height() - GetSystemMetrics(SM_CYICON) + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
}

HICON CGameDlg::OnQueryDragIcon() {
    return m_hIcon;
}
