// CDialogName: the name prompt, its two picture buttons and its own navy paint.
#include "dialogs/DialogName.h"

#include "platform/base/ProgrammerError.h"
#include "platform/base/Scale.h"
#include "platform/classlib/CPaintDC.h"
#include "platform/classlib/DataExchange.h"
#include "res/resource.h"

namespace {

// The template has no buttons: they are placed here in client pixels at factor 1, below the
// edit; at other factors these places follow the dialog's units, as the template's controls do.
constexpr DWORD kPictureButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
constexpr POINT kOkCorner{10, 70};
constexpr POINT kCancelCorner{120, 70};
// A client point that lies inside the prompt label, at factor 1.
constexpr POINT kPromptProbe{30, 30};

// At its place below the edit at the current factor, as large as its picture.
void PlacePictureButton(CBitmapButton& button, POINT corner) {
    const POINT place = scale::DesignPoint(corner);
    button.MoveWindow(place.x, place.y, 0, 0, FALSE);
    button.SizeToContent();
}

void CreatePictureButton(CBitmapButton& button, CWnd* parent, UINT id, POINT corner, UINT upId,
                         UINT pressedId) {
    const RECT rect{0, 0, 0, 0};
    const BOOL created = button.Create(nullptr, kPictureButtonStyle, rect, parent, id);
    Require(created, "the name dialog could not create its picture button");
    // Focused and disabled look like the up picture.
    const BOOL loaded = button.LoadBitmaps(upId, pressedId, upId, upId);
    Require(loaded, "bitmaps 174-177 (the name dialog's OK and Cancel) are missing");
    (void)created;
    (void)loaded;
    PlacePictureButton(button, corner);
    button.ShowWindow(SW_SHOWNORMAL);
}

}  // namespace

CDialogName::CDialogName() : CDialog(IDD_NAME_DIALOG) {}

CDialogName::~CDialogName() = default;

const MessageMap* CDialogName::GetThisMessageMap() {
    static const MessageEntry entries[] = {
        OnMessage<&CDialogName::OnPaint>(WM_PAINT),
        OnMessage<&CDialogName::OnDpiChanged>(WM_DPICHANGED),
    };
    static const MessageMap map{CDialog::GetThisMessageMap(), entries};
    return &map;
}

void CDialogName::DoDataExchange(CDataExchange* exchange) {
    CDialog::DoDataExchange(exchange);
    DDX_Control(exchange, IDC_NAME_EDIT, m_editName);
    DDX_Text(exchange, IDC_NAME_EDIT, m_strName);
    DDX_Control(exchange, IDC_NAME_PROMPT, m_staticPrompt);
}

BOOL CDialogName::OnInitDialog() {
    CDialog::OnInitDialog();
    // Made after the template's controls, so the tab order runs edit, OK, Cancel.
    CreatePictureButton(m_btnOK, this, IDOK, kOkCorner, IDB_OK_UP, IDB_OK_DOWN);
    CreatePictureButton(m_btnCancel, this, IDCANCEL, kCancelCorner, IDB_CANCEL_UP, IDB_CANCEL_DOWN);
    m_editName.SetFocus();
    return TRUE;
}

void CDialogName::OnDpiChanged() {
    // The template's controls are laid out again by default; the picture buttons are the dialog's
    // own, so it places them where a start at the new factor would.
    Default();
    PlacePictureButton(m_btnOK, kOkCorner);
    PlacePictureButton(m_btnCancel, kCancelCorner);
}

void CDialogName::OnPaint() {
    CPaintDC dialogContext(this);
    CBrush brush(kBackgroundColor);
    CRect client;
    GetClientRect(&client);
    dialogContext.FillRect(&client, &brush);

    // The label is painted here in place of its own grey look, so the prompt stands on navy.
    CWnd* label = ChildWindowFromPoint(scale::DesignPoint(kPromptProbe));
    {
        CPaintDC labelContext(label);
        CRect labelRect;
        m_staticPrompt.GetClientRect(&labelRect);
        labelContext.FillRect(&labelRect, &brush);
        labelContext.SetBkMode(TRANSPARENT);
        labelContext.SetTextColor(kPromptColor);
        const CString prompt("Введи свое имя:");
        labelContext.TextOut(labelRect.left, labelRect.top, prompt);
        Default();
    }
    brush.DeleteObject();
}
