// HeadlessSession: the harness that lets a test act as the player on the headless backend.
//
// One HeadlessSession per test. It installs a HeadlessBackend (a 1280 x 1024 virtual screen and
// a virtual clock that only the test moves), adds the resource tables it is given, makes a
// private HOME, XDG_DATA_HOME and XDG_CONFIG_HOME for the test (removed again at its end),
// names the executable "pyatnashki", and makes sure an application object exists.
//
//   HeadlessSession session({.resources = {&GameResources()}});
//   session.WhenModal([](ModalWindow& prompt) {       // the next modal window to open
//       prompt.Type("Вася");
//       prompt.PressId(IDOK);                          // or prompt.Press("OK") by caption
//   });
//   CGameDlg dialog;
//   AfxGetApp()->m_pMainWnd = &dialog;
//   dialog.BeginModal();                               // the test stands in for the main loop
//   session.Click(dialog.GetDlgItem(IDOK));            // at the control's centre, then Pump()
//   session.Wait(3000);                                // three seconds: every tick, in order
//   EXPECT_EQ(session.MessageBoxes().back().text, "...");
//
// Time:   Wait(ms) moves the virtual clock and fires every timer tick on the way, in every loop
//         (the main one and modal ones); Pump() handles whatever is waiting (posted messages,
//         input, paint, due timers) until nothing is; SetCalendarTime(t) sets what time() gives.
// Mouse:  Click(CWnd*) at its centre, ClickAt(screen point), ClickClient(window, client point),
//         MoveMouseTo(screen point); each pumps afterwards.
// Keys:   PressKey(VK_..., modifiers) presses and releases one key (modifiers are
//         BackendEvent::Shift | Control | Alt); Type(utf8) types text as an input method would.
// Menus:  ChooseMenu(window, "Игра", "Старт\\Рестарт") opens the bar item and chooses the item
//         (its text up to a tab is enough); ChooseSystemMenu(window, "About Game...") does the
//         same through the small icon at the left end of the menu bar. OpenMenu(window, "Игра")
//         only clicks the bar item: the popup then takes the next WhenModal handler.
// Close:  CloseWindow(window) is the window manager's close button.
// Modal:  WhenModal(handler) queues what the scripted user does in the next modal window that
//         waits for input (dialog, message box or popup menu); each modal window takes the next
//         handler. The handler gets a ModalWindow: Title(), Text(), Icon() (MB_ICON... bits of a
//         message box), Buttons() (captions, or a popup's items), Control(id), Wnd(), and
//         acts with Press(caption), PressId(id), Choose(item), Click(CWnd*), ClickClient(point),
//         Type(utf8), PressKey(vk), Wait(ms), Close(). A modal window that still waits after its
//         handler, or that opens with no handler left, fails the test (ADD_FAILURE naming its
//         text) and is then closed by the harness, so a test never hangs. Handlers left unused
//         at the end fail the test too.
// Record: MessageBoxes() lists every message box shown (title, text, icon, buttons; UTF-8).
// Pixels: Screenshot(window) is what the screen shows of the window's top-level window after
//         painting; SavePng(window, path) writes it.
// Other:  Backend() is the HeadlessBackend (clipboard, log-off requests, raw input); Home(),
//         DataHome() and ConfigHome() are the private folders.
#pragma once

#include <ctime>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ModalWindow.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/base/Image.h"
#include "platform/base/Resources.h"
#include "platform/classlib/CWinApp.h"
#include "platform/windowing/WindowSystem.h"
#include "platform/classlib/CWnd.h"

struct SessionOptions {
    std::vector<const ResourceTable*> resources;
    std::string executablePath = "/usr/games/pyatnashki";
    std::time_t calendarTime = HeadlessBackend::kDefaultCalendarTime;
    double scaleFactor = 1.0;  // what the window system draws at
};

class HeadlessSession {
public:
    explicit HeadlessSession(SessionOptions options = {});
    ~HeadlessSession();
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    HeadlessBackend& Backend() { return *m_backend; }
    const std::filesystem::path& Home() const { return m_home; }
    const std::filesystem::path& DataHome() const { return m_dataHome; }
    const std::filesystem::path& ConfigHome() const { return m_configHome; }

    void Pump();
    void Wait(int milliseconds);
    void SetCalendarTime(std::time_t seconds) { m_backend->SetCalendarTime(seconds); }

    void Click(CWnd* window);
    void ClickAt(POINT screenPoint);
    void ClickClient(CWnd* window, POINT clientPoint);
    void MoveMouseTo(POINT screenPoint);
    void PressKey(UINT virtualKey, unsigned modifiers = 0);
    void Type(const std::string& utf8);
    void CloseWindow(CWnd* window);
    void ChooseMenu(CWnd* window, const std::string& barItem, const std::string& item);
    void OpenMenu(CWnd* window, const std::string& barItem);
    void ChooseSystemMenu(CWnd* window, const std::string& item);

    void WhenModal(std::function<void(ModalWindow&)> handler);
    std::size_t PendingModalHandlers() const { return m_handlers.size(); }
    const std::vector<MessageBoxRecord>& MessageBoxes() const { return m_messageBoxes; }

    Image Screenshot(CWnd* window);
    bool SavePng(CWnd* window, const std::string& path);

private:
    void OnModalIdle();
    void ClickBarItem(Window& topLevel, int index);
    int FindBarItem(CWnd* window, const std::string& barItem);  // -2 (and a failure) when missing

    HeadlessBackend* m_backend = nullptr;
    SessionOptions m_options;
    std::unique_ptr<CWinApp> m_ownApplication;
    std::filesystem::path m_root;
    std::filesystem::path m_home;
    std::filesystem::path m_dataHome;
    std::filesystem::path m_configHome;
    struct SavedVariable {
        std::string name;
        bool wasSet = false;
        std::string value;
    };
    std::vector<SavedVariable> m_savedEnvironment;
    std::deque<std::function<void(ModalWindow&)>> m_handlers;
    std::vector<std::uint64_t> m_servedWindows;
    std::vector<MessageBoxRecord> m_messageBoxes;
};
