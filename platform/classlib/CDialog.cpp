// CDialog: dialogs made from templates, their modal loop, and the default OK and Cancel.
#include "platform/classlib/CDialog.h"

#include "platform/windowing/Density.h"
#include "platform/windowing/MenuBar.h"
#include "platform/windowing/Menu.h"
#include "platform/base/ProgrammerError.h"
#include "platform/base/Resources.h"
#include "platform/base/Scale.h"
#include "platform/classlib/CWinApp.h"
#include "platform/graphics/Bitmap.h"
#include "platform/windowing/WindowSystem.h"

namespace {

// Every class not listed, Static included, becomes a static control.
WindowKind KindOf(ControlClass windowClass) {
    switch (windowClass) {
    case ControlClass::Button:
        return WindowKind::Button;
    case ControlClass::Edit:
        return WindowKind::Edit;
    case ControlClass::ProgressBar:
        return WindowKind::ProgressBar;
    case ControlClass::Static:
        break;
    }
    return WindowKind::Static;
}

void CreateTemplateControl(Window& dialog, const DialogItemTemplate& item, UINT templateId) {
    const RECT rect = DialogUnitsToPixels(item.x, item.y, item.cx, item.cy);
    // WS_CHILD and WS_VISIBLE are always added, so every template control is a visible child of
    // the dialog, whatever its template style says.
    Window* control = window_system::CreateWindowRecord(KindOf(item.windowClass), CString(item.text),
                                                        item.style | WS_CHILD | WS_VISIBLE, item.exStyle, rect,
                                                        &dialog, nullptr, item.id);
    // The control's rectangle is also kept in template units, with right = x + cx and bottom = y +
    // cy.
    control->dialogUnits = RECT{item.x, item.y, item.x + item.cx, item.y + item.cy};
    // A bitmap static that names a picture which cannot be taken is treated as a programmer error
    // and stops the program.
    if (control->kind == WindowKind::Static && control->StaticType() == SS_BITMAP && item.imageId != 0 &&
        !density::TakeTemplatePicture(*control, item.imageId)) {
        FailProgrammerError("dialog %u: bitmap %u of its picture is missing", templateId, item.imageId);
    }
}

}  // namespace

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_parent(parent) {}

// If the object goes away while it still holds an owner it disabled, that owner is enabled again.
CDialog::~CDialog() {
    if (window_system::IsAlive(m_disabledOwner)) {
        window_system::Enable(*m_disabledOwner, true);
    }
}

const MessageMap* CDialog::GetThisMessageMap() {
    // IDOK and IDCANCEL commands reach the virtual OnOK and OnCancel, so a derived dialog can
    // change them by overriding.
    static const MessageEntry entries[] = {
        ::OnCommand<&CDialog::OnOK>(IDOK),
        ::OnCommand<&CDialog::OnCancel>(IDCANCEL),
    };
    static const MessageMap map{CWnd::GetThisMessageMap(), entries};
    return &map;
}

// OnInitDialog's return becomes the message result. InitializeDialog reads it to decide whether to
// focus the first tab stop.
[[gnu::hot]] BOOL CDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_INITDIALOG) {
        *result = OnInitDialog();
        return TRUE;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, result);
}

// The owner is the parent's root window, else the main window's root, unless this dialog is itself
// the main window. Without either, there is no owner.
CWnd* CDialog::FindOwner() {
    Window* preferred = nullptr;
    if (m_parent != nullptr && window_system::IsAlive(m_parent->m_hWnd)) {
        preferred = m_parent->m_hWnd->Root();
    } else if (CWinApp* app = AfxGetApp(); app != nullptr && app->m_pMainWnd != nullptr && app->m_pMainWnd != this &&
                                           window_system::IsAlive(app->m_pMainWnd->m_hWnd)) {
        preferred = app->m_pMainWnd->m_hWnd->Root();
    }
    if (preferred == nullptr) {
        return nullptr;
    }
    // As the class library does, a window opened over a modal one belongs to that modal one.
    return CWnd::FromHandle(WindowSystem::Current().LastActivePopup(preferred));
}

int CDialog::DoModal() {
    if (!BeginModal()) {
        return -1;
    }
    RunModalLoop();
    return FinishModal();
}

// The owner is disabled only if it was enabled, and only then remembered, so the dialog enables
// again only what it disabled itself. If creation fails, the owner is enabled at once and DoModal
// returns -1.
BOOL CDialog::BeginModal() {
    m_modalEnded = false;
    m_modalResult = -1;
    CWnd* owner = FindOwner();
    if (owner != nullptr && owner->IsWindowEnabled()) {
        owner->EnableWindow(FALSE);
        m_disabledOwner = owner->m_hWnd;
    }
    if (!CreateDialogWindow(owner)) {
        if (window_system::IsAlive(m_disabledOwner)) {
            window_system::Enable(*m_disabledOwner, true);
        }
        m_disabledOwner = nullptr;
        return FALSE;
    }
    // A dialog ended during its initialisation is never shown.
    if (!m_modalEnded && window_system::IsAlive(m_hWnd)) {
        ShowWindow(SW_SHOWNORMAL);
    }
    return TRUE;
}

void CDialog::RunModalLoop() {
    // A dialog ended during OnInitDialog, or whose window is already gone, skips the loop and goes
    // straight to FinishModal.
    if (m_modalEnded || !window_system::IsAlive(m_hWnd)) {
        return;
    }
    ModalFrame frame;
    frame.window = m_hWnd;
    // The loop also ends when the window is destroyed from elsewhere. forceEnd lets the window
    // system end the dialog as a cancel.
    frame.hasEnded = [this] { return m_modalEnded || !window_system::IsAlive(m_hWnd); };
    frame.forceEnd = [this] { EndDialog(IDCANCEL); };
    WindowSystem::Current().RunModalLoop(frame);
}

int CDialog::FinishModal() {
    // The owner comes back before the dialog goes, so that it takes the activation.
    if (window_system::IsAlive(m_disabledOwner)) {
        window_system::Enable(*m_disabledOwner, true);
    }
    m_disabledOwner = nullptr;
    if (window_system::IsAlive(m_hWnd)) {
        window_system::Show(*m_hWnd, false);
        window_system::DestroyWindowRecord(m_hWnd);
    }
    // m_hWnd is cleared even when the window was already gone, so a later BeginModal passes the
    // "already has a window" check.
    m_hWnd = nullptr;
    // The result stays -1 when the loop ended without EndDialog, as when the window was destroyed.
    return m_modalResult;
}

// A modeless dialog disables no owner and is shown only when its template has WS_VISIBLE.
BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    m_templateId = templateId;
    m_parent = parent;
    m_modalEnded = false;
    if (!CreateDialogWindow(FindOwner())) {
        return FALSE;
    }
    if ((GetDialogTemplate(templateId).style & WS_VISIBLE) != 0 && window_system::IsAlive(m_hWnd)) {
        ShowWindow(SW_SHOW);
    }
    return TRUE;
}

// Only flags are set here: a modal dialog's window is destroyed later by FinishModal, after its
// loop notices the flag.
void CDialog::EndDialog(int result) {
    m_modalEnded = true;
    m_modalResult = result;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    // When validation fails, the dialog stays open.
    if (!UpdateData(TRUE)) {
        return;
    }
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::CreateDialogWindow(CWnd* owner) { return CreateFromTemplate(owner); }

BOOL CDialog::CreateFromTemplate(CWnd* owner) {
    const DialogTemplate& dialogTemplate = GetDialogTemplate(m_templateId);
    // The template's cx and cy in dialog units become the client size in pixels.
    const RECT size = DialogUnitsToPixels(0, 0, dialogTemplate.cx, dialogTemplate.cy);
    Window* window = CreateTopLevelWindow(CString(dialogTemplate.caption), dialogTemplate.style, dialogTemplate.exStyle,
                                          SIZE{size.right, size.bottom}, owner, dialogTemplate.menuId);
    window->dialogUnits = RECT{0, 0, dialogTemplate.cx, dialogTemplate.cy};
    for (const DialogItemTemplate& item : dialogTemplate.items) {
        CreateTemplateControl(*window, item, m_templateId);
    }
    // The controls exist before InitializeDialog, so OnInitDialog can reach them. This path always
    // returns TRUE.
    InitializeDialog();
    return TRUE;
}

Window* CDialog::CreateTopLevelWindow(const CString& caption, DWORD style, DWORD exStyle, SIZE clientSize, CWnd* owner,
                                      UINT menuId) {
    Require(!window_system::IsAlive(m_hWnd), "the dialog already has a window");
    Window* ownerWindow = owner != nullptr && window_system::IsAlive(owner->m_hWnd) ? owner->m_hWnd->Root() : nullptr;
    // The dialog is a popup with WS_CHILD and WS_VISIBLE removed; it is shown later on purpose. It
    // starts at 1 x 1 with no parent, and its owner is the owner's root window.
    const DWORD topLevelStyle = (style & ~(WS_CHILD | WS_VISIBLE)) | WS_POPUP;
    Window* window = window_system::CreateWindowRecord(WindowKind::Dialog, caption, topLevelStyle, exStyle,
                                                       RECT{0, 0, 1, 1}, nullptr, ownerWindow, 0);
    // The window is bound to this object before the menu and size are set, so messages from then
    // on reach this object.
    SubclassWindow(window);
    if (menuId != 0) {
        window->top->menuBar = LoadMenuTemplate(menuId);
    }
    window_system::SetClientSize(*window, clientSize);
    return window;
}

void CDialog::InitializeDialog() {
    // Centred on its owner, or on the screen while the owner is not shown yet.
    CenterWindow();
    // A zero result means OnInitDialog chose the focus itself. The window may also have been
    // destroyed during initialisation.
    const LRESULT focusFirst = SendMessage(WM_INITDIALOG);
    if (focusFirst == 0 || !window_system::IsAlive(m_hWnd)) {
        return;
    }
    for (const auto& child : m_hWnd->children) {
        // The first child in creation order that is a tab stop, visible and not disabled gets the
        // focus.
        if ((child->style & WS_TABSTOP) != 0 && (child->style & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE) {
            GotoDlgCtrl(CWnd::FromHandle(child.get()));
            break;
        }
    }
}
