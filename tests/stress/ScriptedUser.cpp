// ScriptedUser: random answers to message boxes, dialogs and popup menus, with what each one means
// for the game noted as an event.
#include "ScriptedUser.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/windowing/Menu.h"
#include "platform/classlib/CWinApp.h"
#include "platform/windowing/Window.h"
#include "platform/windowing/WindowSystem.h"
#include "res/resource.h"

namespace {

bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

int NumberAtStart(const std::string& text) { return static_cast<int>(std::strtol(text.c_str(), nullptr, 10)); }

std::string TextOf(CGameDlg& game, int id) { return game.GetDlgItem(id)->GetWindowText().ToUtf8(); }

}  // namespace

// At most one answer is ever queued: while one waits, a second Arm does nothing, so no window is
// served twice.
void ScriptedUser::Arm() {
    if (m_pending > 0) {
        return;
    }
    ++m_pending;
    m_session.WhenModal([this](ModalWindow& window) { Serve(window); });
}

// With no answer waiting there is nothing to use up. Otherwise a box of its own is opened for the
// waiting answer to land on; m_draining makes Serve press OK there without re-arming, which leaves
// m_pending at zero.
void ScriptedUser::Drain() {
    if (m_pending == 0) {
        return;
    }
    m_draining = true;
    AfxMessageBox(CString("Drain"));
    m_draining = false;
}

// A uniform draw in 0..99 is compared with `percent`: Chance(25) holds for 25 of the 100 values,
// Chance(0) never holds and Chance(100) always does.
bool ScriptedUser::Chance(int percent) { return std::uniform_int_distribution<int>(0, 99)(m_random) < percent; }

void ScriptedUser::Log(PlayEvent kind, int value) {
    // Stamps the event with the backend's virtual clock at the moment it is logged.
    m_events.push_back(LoggedEvent{kind, m_session.Backend().NowMilliseconds(), value});
}

// Stamps the event with the time the current modal window opened, so a wait spent under the window
// does not shift it.
void ScriptedUser::LogOnArrival(PlayEvent kind, int value) { m_events.push_back(LoggedEvent{kind, m_arrivedAt, value}); }

std::string ScriptedUser::RandomName() {
    // Each entry is a whole UTF-8 sequence, so a name is never cut inside a letter, and a Cyrillic
    // pick adds two bytes.
    static const char* const kLetters[] = {"a", "k", "z", "Q", "Я", "ж", "ё", "Щ", " ", "-", "0", "7", "_", "Ъ"};
    // One name in ten comes back empty.
    if (Chance(10)) {
        return "";
    }
    std::string name;
    // The count is of picks, not bytes: six picks that are all Cyrillic make twelve bytes.
    const int length = std::uniform_int_distribution<int>(1, 12)(m_random);
    for (int index = 0; index < length; ++index) {
        name += kLetters[std::uniform_int_distribution<std::size_t>(0, std::size(kLetters) - 1)(m_random)];
    }
    return name;
}

void ScriptedUser::Serve(ModalWindow& window) {
    // The answer now being served is used up first, so that the Arm below can queue the next one.
    --m_pending;
    // While draining, this is the box Drain opened: OK closes it and nothing is re-armed.
    if (m_draining) {
        window.PressId(IDOK);
        return;
    }
    // Re-arming before acting lets a window that this very answer opens, such as a box that
    // follows the congratulation, find an answer waiting.
    Arm();
    // Taken before any wait, so events logged on arrival carry the time the window opened.
    m_arrivedAt = m_session.Backend().NowMilliseconds();
    if (Chance(25)) {
        // The clock goes on under every modal window.
        window.Wait(std::uniform_int_distribution<int>(1, 2500)(m_random));
    }
    // The disturbing clicks come before the real answer, and each checks that the window is still
    // open afterwards.
    if (Chance(15)) {
        ClickBesides(window);
    }
    // A popup menu gets no click inside it; it is answered only through ServePopupMenu.
    if (!window.IsPopupMenu() && Chance(15)) {
        ClickInsideBesideItsButtons(window);
    }
    // The tests run in this order: popup menu, message box, a dialog holding the name edit, then
    // any other dialog.
    if (window.IsPopupMenu()) {
        ServePopupMenu(window);
    } else if (window.IsMessageBox()) {
        ServeMessageBox(window);
    } else if (window.Control(IDC_NAME_EDIT) != nullptr) {
        ServeNameDialog(window);
    } else {
        ServeOtherDialog(window);
    }
}

void ScriptedUser::ClickBesides(ModalWindow& window) {
    // The serial is kept along with the pointer, so the check below also fails when the window
    // closed and another one took its place at the same address.
    Window* modal = window.Wnd()->m_hWnd;
    const std::uint64_t serial = modal->serial;
    const RECT rect = window_system::WindowRectOnScreen(*modal);
    POINT point;
    // Draws again until the point falls outside the modal window's screen rectangle.
    do {
        point.x = std::uniform_int_distribution<int>(0, HeadlessBackend::kScreenWidth - 1)(m_random);
        point.y = std::uniform_int_distribution<int>(0, HeadlessBackend::kScreenHeight - 1)(m_random);
    } while (CRect(rect).PtInRect(point));
    // Without a game, only the window's survival is checked below; with one, its state and first
    // tile caption must be unchanged by the click.
    const int stateBefore = m_game != nullptr ? m_game->m_nGameState : CGameDlg::kGameIdle;
    const CString firstTileBefore = m_game != nullptr ? m_game->m_btnTiles[0].GetWindowText() : CString();
    m_session.ClickAt(point);
    EXPECT_TRUE(WindowSystem::Current().IsAlive(modal) && modal->serial == serial)
        << "a click at " << point.x << "," << point.y << " beside a modal window closed it";
    if (m_game != nullptr) {
        EXPECT_EQ(m_game->m_nGameState, stateBefore) << "a click beside a modal window reached the game";
        EXPECT_EQ(m_game->m_btnTiles[0].GetWindowText(), firstTileBefore)
            << "a click beside a modal window reached the game";
    }
}

void ScriptedUser::ClickInsideBesideItsButtons(ModalWindow& window) {
    Window* modal = window.Wnd()->m_hWnd;
    const std::uint64_t serial = modal->serial;
    const RECT client = window_system::ClientRect(*modal);
    // The point is drawn inside the client area; std::max keeps the range valid, as 0..0, when the
    // client area is empty.
    const POINT point{std::uniform_int_distribution<int>(0, std::max(0, static_cast<int>(client.right) - 1))(m_random),
                      std::uniform_int_distribution<int>(0, std::max(0, static_cast<int>(client.bottom) - 1))(m_random)};
    const Window* target = window_system::InputTargetFromPoint(*modal, point);
    if (target != nullptr && target->IsPushButtonLike()) {
        return;  // the buttons are the answers, given on purpose below
    }
    m_session.ClickClient(window.Wnd(), point);
    EXPECT_TRUE(WindowSystem::Current().IsAlive(modal) && modal->serial == serial)
        << "a click at " << point.x << "," << point.y << " inside \"" << window.Title() << "\", beside its buttons, closed it";
}

void ScriptedUser::ServePopupMenu(ModalWindow& popup) {
    // Only items that are not separators, grayed or disabled can be chosen.
    const Menu* menu = popup.Wnd()->m_hWnd->popup.menu;
    std::vector<const MenuItem*> choices;
    for (const MenuItem& item : menu->items) {
        if ((item.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)) == 0) {
            choices.push_back(&item);
        }
    }
    // Escape is pressed when nothing can be chosen, and otherwise in 15 cases of 100.
    if (choices.empty() || Chance(15)) {
        popup.PressKey(VK_ESCAPE);
        return;
    }
    const MenuItem& item = *choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(m_random)];
    // Only the start and exit items, and the system menu's close, give logged events; the other
    // items act through windows of their own.
    if (item.id == ID_GAME_START_RESTART) {
        Log(PlayEvent::StartRestart);
    } else if (item.id == ID_GAME_EXIT_STOP || item.id == SC_CLOSE) {
        Log(PlayEvent::ExitStop);
    }
    // Choose takes the visible label: the '&' mnemonic marks are removed and everything from the
    // tab on is cut, so "&Start\tF2" becomes "Start".
    std::string text = item.text.ToUtf8();
    std::erase(text, '&');
    popup.Choose(text.substr(0, text.find('\t')));
}

void ScriptedUser::ServeMessageBox(ModalWindow& box) {
    const std::string text = box.Text();
    const auto answerOk = [&] {
        // Enter, Escape and the close button answer a box that has OK alone.
        switch (std::uniform_int_distribution<int>(0, 3)(m_random)) {
            case 0: box.PressKey(VK_RETURN); break;
            case 1: box.PressKey(VK_ESCAPE); break;
            case 2: box.Close(); break;
            default: box.PressId(IDOK); break;
        }
    };
    // The congratulation: the seconds it names follow the fixed prefix.
    if (StartsWith(text, "Поздравляю!!!Ты победил! Для этого тебе понадобилось ")) {
        const std::string rest = text.substr(std::string("Поздравляю!!!Ты победил! Для этого тебе понадобилось ").size());
        // The game took its seconds when the box came, before any tick under it.
        LogOnArrival(PlayEvent::Congratulated, NumberAtStart(rest));
        if (m_game != nullptr) {
            // The time and moves read from the game window when the box comes. A record is
            // expected for a strictly lower time, or an equal time with fewer moves: against a
            // record of 40 s and 90 moves, 40 s and 85 moves is a record, while 40 s and 90 moves
            // is not.
            m_winTime = NumberAtStart(TextOf(*m_game, IDC_TIME));
            m_winMoves = NumberAtStart(TextOf(*m_game, IDC_MOVES));
            m_recordExpected = m_winTime < m_game->m_nRecordTime ||
                               (m_winTime == m_game->m_nRecordTime && m_winMoves < m_game->m_nRecordMoves);
            // Cleared so that the play-again check sees only a record box belonging to this win.
            m_recordShown = false;
        }
        answerOk();
    } else if (StartsWith(text, "Поздравляю, ")) {
        Log(PlayEvent::NewRecord);
        m_recordShown = true;
        // The record box must name the player as last entered.
        EXPECT_EQ(text, "Поздравляю, " + m_playerName + "!Ты установил новый рекорд!");
        answerOk();
        if (m_game != nullptr) {
            // The stored record must equal what the window showed at the congratulation.
            EXPECT_EQ(m_game->m_nRecordTime, m_winTime) << "the new record's time is not the time shown";
            EXPECT_EQ(m_game->m_nRecordMoves, m_winMoves) << "the new record's moves are not the moves shown";
        }
    } else if (text == "Ты желаешь еще сыграть?") {
        // The play-again question closes the win, so a record box must have come exactly when the
        // rule above predicted one.
        EXPECT_EQ(m_recordShown, m_recordExpected)
            << "time " << m_winTime << ", moves " << m_winMoves << ": a record was "
            << (m_recordShown ? "" : "not ") << "announced";
        const bool again = Chance(50);
        Log(again ? PlayEvent::PlayAgainYes : PlayEvent::PlayAgainNo);
        box.PressId(again ? IDYES : IDNO);
    } else if (text == "Поздравляю!! Ты угадал пароль!!!") {
        Log(PlayEvent::Unlocked);
        answerOk();
    } else if (text == "Ты ввел неправильный пароль!!!" || text == "Вы не ввели имя!") {
        answerOk();
    } else if (text == "Вы действительно хотите выключить компьютер?") {
        const bool yes = Chance(50);
        // Only Yes answers are counted, for LogOffsAnswered.
        m_logOffsAnswered += yes ? 1 : 0;
        box.PressId(yes ? IDYES : IDNO);
    } else {
        // An unknown box fails the test; a two-button box is answered No, any other box OK.
        ADD_FAILURE() << "a message box the game never shows: \"" << text << "\"";
        box.PressId(box.Buttons().size() == 2 ? IDNO : IDOK);
    }
}

void ScriptedUser::ServeNameDialog(ModalWindow& dialog) {
    // The edit is clicked first so that the typed text goes into it.
    dialog.Click(dialog.Control(IDC_NAME_EDIT));
    dialog.Type(RandomName());
    // One dialog in five is dismissed, half by Cancel and half by Escape, and the typed name is
    // then not kept.
    if (Chance(20)) {
        if (Chance(50)) {
            dialog.PressId(IDCANCEL);
        } else {
            dialog.PressKey(VK_ESCAPE);
        }
        return;
    }
    // The name is read back from the field rather than taken from RandomName, so the expectation
    // follows what the edit really holds; an empty field keeps the previous name.
    const std::string name = dialog.Control(IDC_NAME_EDIT)->GetWindowText().ToUtf8();
    if (!name.empty()) {
        m_playerName = name;
    }
    if (Chance(30)) {
        dialog.PressKey(VK_RETURN);
    } else {
        dialog.PressId(IDOK);
    }
}

void ScriptedUser::ServeOtherDialog(ModalWindow& dialog) {
    // Close, Escape or OK, each in one case of three.
    switch (std::uniform_int_distribution<int>(0, 2)(m_random)) {
        case 0: dialog.Close(); break;
        case 1: dialog.PressKey(VK_ESCAPE); break;
        default: dialog.PressId(IDOK); break;
    }
}
