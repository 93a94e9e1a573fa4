// Accelerator tables: loading them from resources and turning key presses into commands.
#include "platform/windowing/Menu.h"
#include "platform/base/Resources.h"
#include "platform/windowing/WindowSystem.h"

// Tables are built once per id and cached, so each call for an id returns the same pointer.
HACCEL LoadAccelerators(UINT id) { return WindowSystem::Current().Accelerators(id); }

// Returns 1 when the key press is taken as a command, including one swallowed because its menu
// item is disabled, and 0 when the message should be handled normally.
int TranslateAccelerator(HWND window, HACCEL table, MSG* message) {
    if (table == nullptr || message == nullptr || !window_system::IsAlive(window)) {
        return 0;
    }
    const bool keyDown = message->message == WM_KEYDOWN || message->message == WM_SYSKEYDOWN;
    const bool character = message->message == WM_CHAR || message->message == WM_SYSCHAR;
    if (!keyDown && !character) {
        return 0;
    }
    BYTE held = 0;
    held |= window_system::IsKeyDown(VK_SHIFT) ? FSHIFT : 0;
    held |= window_system::IsKeyDown(VK_CONTROL) ? FCONTROL : 0;
    held |= window_system::IsKeyDown(VK_MENU) ? FALT : 0;
    for (const Accelerator& entry : table->entries) {
        const bool virtualKey = (entry.flags & FVIRTKEY) != 0;
        // Virtual-key entries match only key-down messages, and character entries match only
        // character messages; in both cases the key must equal wParam.
        if (virtualKey != keyDown || entry.key != message->wParam) {
            continue;
        }
        // Modifiers must match exactly, and only for virtual-key entries: a Ctrl+S entry does not
        // fire for Ctrl+Shift+S. Character entries ignore the modifiers.
        if (virtualKey && (entry.flags & (FSHIFT | FCONTROL | FALT)) != held) {
            continue;
        }
        // A command whose menu item is disabled is taken but not sent, as with the classic call.
        if (Window* root = window->Root(); root->top->menuBar != nullptr) {
            if (MenuItem* item = FindMenuItem(*root->top->menuBar, entry.command);
                item != nullptr && (item->flags & (MF_GRAYED | MF_DISABLED)) != 0) {
                return 1;
            }
        }
        // A high word of 1 marks the command as coming from an accelerator; since lParam is 0,
        // CWnd::OnCommand reads it as code 0.
        window_system::Send(window, WM_COMMAND, MAKEWPARAM(static_cast<int>(entry.command), 1), 0);
        return 1;
    }
    return 0;
}

// The caller receives a pointer to the table owned by the cache's unique_ptr, which stays valid
// however the map grows.
const AcceleratorTable* WindowSystem::Accelerators(UINT id) {
    auto found = m_accelerators.find(id);
    if (found != m_accelerators.end()) {
        return found->second.get();
    }
    const AcceleratorTemplate& source = GetAcceleratorTemplate(id);
    auto table = std::make_unique<AcceleratorTable>();
    for (const AcceleratorTemplateEntry& entry : source.entries) {
        table->entries.push_back(Accelerator{entry.flags, entry.key, entry.command});
    }
    const AcceleratorTable* result = table.get();
    m_accelerators.emplace(id, std::move(table));
    return result;
}
