// The common window procedure and the dialog class's procedure.
#include <strings.h>

#include <algorithm>
#include <cstring>

#include "platform/windowing/AccessibleTree.h"
#include "platform/windowing/ClassProcedures.h"
#include "platform/windowing/Density.h"
#include "platform/graphics/ClassicLook.h"
#include "platform/graphics/DC.h"
#include "platform/windowing/MenuBar.h"
#include "platform/base/ProgrammerError.h"
#include "platform/windowing/WindowSystem.h"

// The window's kind picks its class procedure. Any kind without a case falls to
// DefaultWindowProcedure, which is also where DialogProcedure passes what it does not take.
[[gnu::hot]] LRESULT window_system::CallClassProcedure(Window& window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (window.kind) {
    case WindowKind::Dialog:
        return DialogProcedure(window, message, wParam, lParam);
    case WindowKind::Button:
        return ButtonProcedure(window, message, wParam, lParam);
    case WindowKind::Edit:
        return EditProcedure(window, message, wParam, lParam);
    case WindowKind::Static:
        return StaticProcedure(window, message, wParam, lParam);
    case WindowKind::ProgressBar:
        return ProgressProcedure(window, message, wParam, lParam);
    case WindowKind::PopupMenu:
        return PopupMenuProcedure(window, message, wParam, lParam);
    }
    return DefaultWindowProcedure(window, message, wParam, lParam);
}

WindowKind WindowKindFromClassName(const char* className) {
    struct Entry {
        const char* name;
        WindowKind kind;
    };
    static constexpr Entry kClasses[] = {
        {"Button", WindowKind::Button},
        {"Edit", WindowKind::Edit},
        {"Static", WindowKind::Static},
        {"msctls_progress32", WindowKind::ProgressBar},
        {"#32770", WindowKind::Dialog},
    };
    // Names match case-insensitively. A null name matches no entry and reaches the failure with
    // "(null)" in its message, and PopupMenu has no name in the table.
    for (const Entry& entry : kClasses) {
        if (className != nullptr && strcasecmp(entry.name, className) == 0) {
            return entry.kind;
        }
    }
    FailProgrammerError("unknown window class \"%s\"", className != nullptr ? className : "(null)");
}

[[gnu::hot]] LRESULT DefaultWindowProcedure(Window& window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETTEXT:
        // The lParam string is read as code page 1251 bytes, and a null lParam sets empty text.
        window_system::SetText(window, CString::FromCp1251(lParam != 0 ? reinterpret_cast<const char*>(lParam) : ""));
        return TRUE;
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<char*>(lParam);
        // wParam is the buffer's size, including the terminator, so at most wParam - 1 bytes are
        // copied. For example, 10 bytes of text with wParam 5 copies 4 bytes and returns 4. A null
        // buffer or zero size copies nothing.
        if (buffer == nullptr || wParam == 0) {
            return 0;
        }
        const std::string& bytes = window.text.Bytes();
        const std::size_t length = std::min<std::size_t>(bytes.size(), wParam - 1);
        std::memcpy(buffer, bytes.data(), length);
        buffer[length] = '\0';
        return static_cast<LRESULT>(length);
    }
    case WM_PAINT:
        window_system::BeginPaint(&window);
        window_system::EndPaint(&window);
        return 0;
    case WM_ERASEBKGND: {
        // wParam carries a CDC pointer. Only a top-level window fills its client rectangle with
        // the face colour, but every window returns TRUE as erased.
        auto* dc = reinterpret_cast<CDC*>(wParam);
        if (dc != nullptr && window.IsTopLevel()) {
            dc->FillSolidRect(window_system::ClientRect(window), classic::kFace);
        }
        return TRUE;
    }
    case WM_SETICON: {
        if (!window.IsTopLevel()) {
            return 0;
        }
        auto* icon = reinterpret_cast<HICON>(lParam);
        // ICON_BIG picks the big slot and any other wParam the small one. The cached menu icon is
        // dropped so that it is made again from the new icon, the frame is repainted and the
        // previous handle is returned.
        HICON& slot = wParam == ICON_BIG ? window.top->bigIcon : window.top->smallIcon;
        HICON previous = slot;
        slot = icon;
        window.top->menuIcon = Image();
        window_system::InvalidateFrame(&window);
        return reinterpret_cast<LRESULT>(previous);
    }
    case WM_SYSKEYDOWN:
        // Bit 29 of lParam is set while Alt is held. Alt+F4 closes and Alt+Space opens the system
        // menu, and both are sent to the root window, so a child's key acts on its top-level
        // window.
        if ((lParam & (LPARAM{1} << 29)) != 0 && wParam == VK_F4) {
            window_system::Send(window.Root(), WM_SYSCOMMAND, SC_CLOSE, 0);
        } else if ((lParam & (LPARAM{1} << 29)) != 0 && wParam == VK_SPACE) {
            window_system::Send(window.Root(), WM_SYSCOMMAND, SC_KEYMENU, ' ');
        }
        return 0;
    case WM_SYSCOMMAND:
        if (!window.IsTopLevel()) {
            return 0;
        }
        // The low four bits are masked off before matching, since a system command value may carry
        // them.
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            window_system::Send(&window, WM_CLOSE);
            break;
        case SC_KEYMENU:
            // Only the Alt+Space form, with ' ' in lParam, opens the system menu, and only on a
            // window with WS_SYSMENU.
            if (lParam == ' ' && (window.style & WS_SYSMENU) != 0) {
                menu_bar::OpenSystemMenu(window);
            }
            break;
        default:
            break;  // moving, sizing and minimising belong to the window manager
        }
        return 0;
    case WM_CLOSE:
        // A top-level window's WM_CLOSE destroys its record, and a child ignores the message.
        if (window.IsTopLevel()) {
            window_system::DestroyWindowRecord(&window);
        }
        return 0;
    case WM_DPICHANGED:
    case WM_DPICHANGED_BEFOREPARENT:
        // Both density messages lay the window out again from its dialog-unit template.
        density::ApplyTemplate(window);
        return 0;
    case WM_ACCESSIBLE_CLICK:
        window_system::PerformAccessibleClick(window, static_cast<AccessibleId>(lParam));
        return 0;
    case WM_ACCESSIBLE_FOCUS:
        // Focus asked for by an accessibility client is refused for a hidden or disabled window.
        if (window.IsVisible() && window.IsEnabled()) {
            window_system::SetFocus(&window);
        }
        return 0;
    case WM_ACCESSIBLE_EDIT:
        WindowSystem::Current().Accessible().ApplyPendingEdit(window);
        return 0;
    default:
        return 0;
    }
}

[[gnu::hot]] LRESULT DialogProcedure(Window& window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_CLOSE: {
        // Closing a dialog is its Cancel: the IDCANCEL command, as the button would send it,
        // unless that button is there and disabled.
        Window* cancel = window_system::FindChild(window, IDCANCEL);
        if (cancel != nullptr && (cancel->style & WS_DISABLED) != 0) {
            return 0;
        }
        // lParam carries the Cancel button's window pointer, or null when the dialog has no
        // IDCANCEL child.
        window_system::Send(&window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    default:
        return DefaultWindowProcedure(window, message, wParam, lParam);
    }
}

[[gnu::hot]] LRESULT PaintControl(Window& window, void (*paint)(Window& window, CDC& dc)) {
    const window_system::DrawTarget target = window_system::BeginPaint(&window);
    {
        CDC dc(target.framebuffer, target.origin, target.clip);
        paint(window, dc);
    }
    window_system::EndPaint(&window);
    return 0;
}
