// CTestDialog: message map, data exchange and the handlers that record what reached them.
#include "TestDialog.h"

#include "TestResources.h"
#include "platform/classlib/DataExchange.h"

// The map chains to CProgressCtrl's, so messages not listed here reach the control's own handlers.
const MessageMap* CRecordingProgress::GetThisMessageMap() {
    static const MessageEntry entries[] = {
        OnMessage<&CRecordingProgress::OnPaint>(WM_PAINT),
    };
    static const MessageMap map{CProgressCtrl::GetThisMessageMap(), entries};
    return &map;
}

// The count is raised before Default, which lets the control paint itself; the tests can read how
// many paints arrived.
void CRecordingProgress::OnPaint() {
    ++m_nPaints;
    Default();
}

CTestDialog::CTestDialog(Keys keys) : CDialog(IDD_TEST_DIALOG), m_keys(keys) {}

const MessageMap* CTestDialog::GetThisMessageMap() {
    // ID_TEST_GREYED and ID_TEST_INERT share OnStop, so a "Stop" in the log after choosing one of
    // them shows that its command was delivered.
    static const MessageEntry entries[] = {
        OnMessage<&CTestDialog::OnTimer>(WM_TIMER),
        OnMessage<&CTestDialog::OnEndSession>(WM_ENDSESSION),
        OnMessage<&CTestDialog::OnSysCommand>(WM_SYSCOMMAND),
        ::OnCommand<&CTestDialog::OnStart>(ID_TEST_START),
        ::OnCommand<&CTestDialog::OnStop>(ID_TEST_STOP),
        ::OnCommand<&CTestDialog::OnStop>(ID_TEST_GREYED),
        ::OnCommand<&CTestDialog::OnStop>(ID_TEST_INERT),
        ::OnCommand<&CTestDialog::OnKeyStart>(ID_TEST_KEY_START),
        ::OnCommand<&CTestDialog::OnKeySave>(ID_TEST_KEY_SAVE),
        OnClicked<&CTestDialog::OnTileClicked>(IDC_TEST_TILE),
        OnClicked<&CTestDialog::OnPictureClicked>(IDC_TEST_PICTURE),
        OnCommandRange<&CTestDialog::OnRadioClicked>(IDC_TEST_FIRST_RADIO, IDC_TEST_THIRD_RADIO),
    };
    static const MessageMap map{CDialog::GetThisMessageMap(), entries};
    return &map;
}

BOOL CTestDialog::PreTranslateMessage(MSG* message) {
    // For key messages in AcceleratorsOnly mode, the result of TranslateAccelerator is returned
    // and CDialog::PreTranslateMessage is never called, so the dialog's own key handling is
    // skipped.
    if (m_keys == Keys::AcceleratorsOnly && message->message >= WM_KEYFIRST && message->message <= WM_KEYLAST) {
        return TranslateAccelerator(m_hWnd, m_hAccel, message);
    }
    return CDialog::PreTranslateMessage(message);
}

void CTestDialog::DoDataExchange(CDataExchange* exchange) {
    CDialog::DoDataExchange(exchange);
    // DDX_Control attaches the members to the template's controls; m_progress must be attached for
    // its map to see WM_PAINT.
    DDX_Control(exchange, IDC_TEST_NAME, m_editName);
    DDX_Text(exchange, IDC_TEST_NAME, m_strName);
    DDX_Text(exchange, IDC_TEST_PASSWORD, m_strPassword);
    // m_nChoice is exchanged for the radio group that starts at IDC_TEST_FIRST_RADIO.
    DDX_Radio(exchange, IDC_TEST_FIRST_RADIO, m_nChoice);
    DDX_Control(exchange, IDC_TEST_TILE, m_btnTile);
    DDX_Control(exchange, IDC_TEST_PROGRESS, m_progress);
}

BOOL CTestDialog::OnInitDialog() {
    // The accelerator handle stays null until this point, so PreTranslateMessage has no table
    // before the dialog is initialised.
    CDialog::OnInitDialog();
    m_hAccel = LoadAccelerators(IDR_TEST_KEYS);
    return TRUE;
}

void CTestDialog::OnOK() {
    // The entry is logged before the base call ends the dialog, so it is recorded even though the
    // dialog closes.
    m_log.push_back("OK");
    CDialog::OnOK();
}

void CTestDialog::OnCancel() {
    m_log.push_back("Cancel");
    CDialog::OnCancel();
}

void CTestDialog::OnStart() { m_log.push_back("Start"); }

void CTestDialog::OnStop() { m_log.push_back("Stop"); }

void CTestDialog::OnKeyStart() { m_log.push_back("F2"); }

void CTestDialog::OnKeySave() { m_log.push_back("Ctrl+S"); }

void CTestDialog::OnTileClicked() {
    m_log.push_back("Tile");
    // The cursor is read inside the handler, so tests can compare where the cursor was when the
    // click was processed.
    GetCursorPos(&m_clickCursor);
}

void CTestDialog::OnPictureClicked() { m_log.push_back("Picture"); }

void CTestDialog::OnRadioClicked(UINT id) { m_log.push_back("Radio " + std::to_string(id)); }

void CTestDialog::OnTimer(UINT_PTR id) { m_log.push_back("Tick " + std::to_string(id)); }

void CTestDialog::OnEndSession(BOOL ending) { m_log.push_back(ending ? "EndSession" : "SessionGoesOn"); }

void CTestDialog::OnSysCommand(UINT id, LPARAM lParam) {
    // The low four bits of a system command id are masked off, so for example SC_CLOSE logs as
    // 61536 whatever those bits held; Default then lets the command act.
    m_log.push_back("SysCommand " + std::to_string(id & 0xFFF0));
    Default();
}
