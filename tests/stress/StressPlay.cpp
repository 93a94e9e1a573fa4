// StressPlay: the random player's actions, the sessions they make up, and the rules checked after
// every step.
#include "StressPlay.h"

#include <algorithm>
#include <fstream>

#include "platform/windowing/MenuBar.h"
#include "platform/windowing/Window.h"
#include "platform/windowing/WindowSystem.h"
#include "tests/records_hostile/RecordsFileShape.h"

namespace {

// A code with Cyrillic letters, for the sessions that set one of their own in settings.ini.
constexpr const char* kOwnUnlockCode = "Ключ42";

// A menu command, given as its bar title and its item label, in the form ChooseMenu looks them up
// by.
struct MenuCommand {
    const char* bar;
    const char* item;
};
// Only the start and exit items give logged events; the others open windows that the scripted user
// answers.
constexpr MenuCommand kMenuCommands[] = {
    {"Игра", "Старт\\Рестарт"}, {"Игра", "Выход\\Стоп"},      {"Игра", "Завершение сенса"},
    {"Настройки", "Сменить имя"}, {"?", "О программе..."},
};

}  // namespace

StressPlay::StressPlay() = default;

// The same 0..99 draw as the scripted user's, made from the shared generator.
bool StressPlay::Chance(int percent) { return Pick(0, 99) < percent; }

// Both ends are inclusive: Pick(1, 16) can return 1 and 16.
int StressPlay::Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

void StressPlay::Log(PlayEvent kind, int value) {
    m_events.push_back(LoggedEvent{kind, Session().Backend().NowMilliseconds(), value});
}

// --- Sessions -------------------------------------------------------------------------------

void StressPlay::Play(std::uint64_t seed, int steps, Trace trace) {
    m_trace = trace == Trace::EveryStep;
    // The scripted user draws from this same generator, so seeding it first makes the whole run,
    // both sides included, follow from `seed`.
    m_random.seed(seed);
    m_user = std::make_unique<ScriptedUser>(Session(), m_random, m_events);
    // Half the runs write a code of their own to settings.ini before the first boot, and the user
    // types that code; the other runs type the other code.
    if (Chance(50)) {
        m_user->SetUnlockCode(kOwnUnlockCode);
        const std::filesystem::path settings = Session().ConfigHome() / "pyatnashki" / "settings.ini";
        WriteBytes(settings, std::string("unlock-code = ") + kOwnUnlockCode + "\n");
    } else {
        m_user->SetUnlockCode("GolemWakesNow");
    }
    for (m_step = 1; m_step <= steps; ++m_step) {
        if (!m_sessionOpen) {
            BootSession();
        }
        // The captions and event index taken before the step let CheckStep compare boards and read
        // only this step's events.
        const Layout before = TileCaptions();
        const std::size_t firstEvent = m_events.size();
        // Armed before every step, so that any modal window the step opens has an answer waiting.
        m_user->Arm();
        TakeRandomStep();
        if (m_trace) {
            std::printf("[ stress   ] step %d: %s\n", m_step, m_action.c_str());
        }
        CheckStep(before, firstEvent);
        if (HasFailure()) {
            ADD_FAILURE() << "stopped at step " << m_step << " of session " << m_sessions << " (" << m_action
                          << "); its events:";
            // Only the failing step's events are listed, starting from the index taken before it.
            for (std::size_t index = firstEvent; index < m_events.size(); ++index) {
                ADD_FAILURE() << "  " << NameOf(m_events[index].kind) << " " << m_events[index].value << " at "
                              << m_events[index].at << " ms";
            }
            break;
        }
    }
    // The answer left waiting after the last step is used up while the session is still open.
    if (m_sessionOpen) {
        m_user->Drain();
    }
    CountEvents();
    // m_step - 1 is the number of steps taken: after a full loop m_step is steps + 1, and after a
    // break the failing step is left out.
    std::printf("[ stress   ] %d steps in %d sessions: %d deals, %d moves, %d wins, %d records, %d unlocks; "
                "pictures checked on %d steps\n",
                m_step - 1, m_sessions, m_counts.deals, m_counts.moves, m_counts.wins, m_counts.records,
                m_counts.unlocks, m_counts.pictureChecks);
}

void StressPlay::BootSession() {
    ++m_sessions;
    // Counting first folds the previous session's events into the totals, so the new session
    // starts with an empty log.
    CountEvents();
    if (Chance(10)) {
        // Now and then the records file is gone, as on a first start.
        std::filesystem::remove(RecordsPath());
        // With the file gone, the saved record is forgotten too, so the start-up comparison below
        // is skipped.
        m_recordSaved = false;
    }
    // Every session deals from a calendar second of its own.
    Session().SetCalendarTime(HeadlessBackend::kDefaultCalendarTime + Pick(0, 1'000'000));
    std::string name = m_user->RandomName();
    if (name.empty()) {
        // An empty random name is replaced, so the session always boots with a name.
        name = "Игрок";
    }
    Boot(name);
    m_sessionOpen = true;
    m_user->SetGame(&Game());
    m_user->SetPlayerName(name);
    // The model's clock origin is the boot time, so its one-second grid starts with the session.
    m_model = std::make_unique<PlayModel>(Session().Backend().NowMilliseconds());
    if (m_recordSaved) {
        // The record the last session left in the file comes back at start-up.
        EXPECT_EQ(Game().m_strRecordHolder.Bytes(), m_savedHolder);
        EXPECT_EQ(Game().m_nRecordTime, m_savedTime);
        EXPECT_EQ(Game().m_nRecordMoves, m_savedMoves);
    }
}

void StressPlay::EndSession() {
    // The file is compared while Game() still holds the record values it is checked against.
    CheckRecordsFileAfterExit();
    Game().FinishModal();
    AfxGetApp()->m_pMainWnd = nullptr;
    m_user->SetGame(nullptr);
    // The game is detached before draining, so the drain box runs no checks against it.
    m_user->Drain();
    // With the session marked closed, the next step of Play boots a new one.
    m_sessionOpen = false;
}

void StressPlay::CheckRecordsFileAfterExit() {
    const RecordsFileShape shape = ReadRecordsFileShape(ReadBytes(RecordsPath()));
    // ASSERT_TRUE returns from this method on a malformed file, so the saved record keeps its
    // earlier values.
    ASSERT_TRUE(shape.fault.empty()) << "the records file after Exit: " << shape.fault;
    EXPECT_EQ(shape.holder, Game().m_strRecordHolder.Bytes());
    EXPECT_EQ(shape.time, Game().m_nRecordTime);
    EXPECT_EQ(shape.moves, Game().m_nRecordMoves);
    m_recordSaved = true;
    m_savedHolder = shape.holder;
    m_savedTime = shape.time;
    m_savedMoves = shape.moves;
}

void StressPlay::CountEvents() {
    for (const LoggedEvent& event : m_events) {
        switch (event.kind) {
            case PlayEvent::PlayAgainYes:
            case PlayEvent::StartRestart: ++m_counts.deals; break;
            case PlayEvent::Congratulated: ++m_counts.wins; break;
            case PlayEvent::NewRecord: ++m_counts.records; break;
            case PlayEvent::Unlocked: ++m_counts.unlocks; break;
            case PlayEvent::Moved: ++m_counts.moves; break;
            default: break;
        }
    }
    m_events.clear();
}

// --- Steps ----------------------------------------------------------------------------------

void StressPlay::TakeRandomStep() {
    // Cleared here because LetTimePass appends to it.
    m_action.clear();
    // A running game gets every other step as a click on the board, so that games grow long.
    if (m_model->Running() && Chance(50)) {
        ClickRandomTile();
        return;
    }
    const int roll = Pick(0, 99);
    // Out of 100 rolls: 40 click a tile, 12 wait, 10 click anywhere, 10 press a key, 7 choose from
    // a menu, 7 pick a mode, 6 try to unlock, 5 press auto-assembly, 2 win and 1 presses the close
    // button.
    if (roll < 34 || (roll >= 91 && roll < 97)) {
        ClickRandomTile();
    } else if (roll < 46) {
        LetTimePass();
    } else if (roll < 56) {
        ClickAnywhere();
    } else if (roll < 66) {
        PressRandomKey();
    } else if (roll < 73) {
        ChooseRandomMenuItem();
    } else if (roll < 80) {
        ClickRandomMode();
    } else if (roll < 86) {
        TryToUnlock();
    } else if (roll < 91) {
        m_action = "auto-assembly";
        // Logged only when the button is enabled and visible, as NoteCommandOf requires.
        NoteCommandOf(Game().m_btnAutoAssemble.m_hWnd);
        Click(IDC_AUTO_ASSEMBLE);
    } else if (roll >= 97 && roll < 99) {
        WinWithTheNextMove();
    } else {
        PressCloseButton();
    }
}

void StressPlay::ClickRandomTile() {
    int position = Pick(1, 16);
    // Half the clicks go beside the blank, so that games see many moves.
    const Layout captions = TileCaptions();
    // The blank is the one cell whose caption is empty; without one, the first draw is kept.
    const auto blank = std::find(captions.begin(), captions.end(), "");
    if (blank != captions.end() && Chance(50)) {
        const int index = static_cast<int>(blank - captions.begin());
        std::vector<int> neighbours;
        // Neighbours must share the blank's row or column, which keeps out wrap-around. With the
        // blank at index 3, index 7 shares its column and index 2 its row, while index 4 shares
        // neither, so positions 8 and 3 are the candidates.
        for (const int other : {index - 4, index + 4, index - 1, index + 1}) {
            if (other >= 0 && other < 16 && (other / 4 == index / 4 || other % 4 == index % 4)) {
                neighbours.push_back(other + 1);
            }
        }
        // Every cell has at least two neighbours, so the list is never empty here.
        position = neighbours[static_cast<std::size_t>(Pick(0, static_cast<int>(neighbours.size()) - 1))];
    }
    // A random point inside the chosen tile.
    const POINT offset{Pick(0, kTileWidth - 1), Pick(0, kTileHeight - 1)};
    m_action = "click tile " + std::to_string(position) + " at " + std::to_string(offset.x) + "," +
               std::to_string(offset.y);
    ClickTileAt(position, offset);
}

void StressPlay::ClickAnywhere() {
    Window& main = *Game().m_hWnd;
    const RECT frame = window_system::WindowRectOnScreen(main);
    POINT point;
    if (Chance(85)) {
        // Somewhere on the window, its menu bar included.
        point = POINT{Pick(frame.left, frame.right - 1), Pick(frame.top, frame.bottom - 1)};
    } else {
        point = POINT{Pick(0, HeadlessBackend::kScreenWidth - 1), Pick(0, HeadlessBackend::kScreenHeight - 1)};
    }
    POINT client = point;
    Game().ScreenToClient(&client);
    m_action = "click the screen at " + std::to_string(point.x) + "," + std::to_string(point.y);
    const RECT clientRect = window_system::ClientRect(main);
    // A press is mapped to a control only when it lies in both the client area and the frame;
    // points on the menu bar or off the window log nothing here.
    if (CRect(clientRect).PtInRect(client) && CRect(frame).PtInRect(point)) {
        NoteCommandOf(window_system::InputTargetFromPoint(main, client));
    }
    Session().ClickAt(point);
}

void StressPlay::NoteCommandOf(const Window* target) {
    // A disabled or hidden control gives no command.
    if (target == nullptr || !target->IsEnabled() || !target->IsVisible()) {
        return;
    }
    switch (target->id) {
        case IDOK: Log(PlayEvent::StartRestart); break;
        case IDCANCEL: Log(PlayEvent::ExitStop); break;
        case IDC_NORMAL: Log(PlayEvent::ModeClicked, 0); break;
        case IDC_ONCE: Log(PlayEvent::ModeClicked, 1); break;
        case IDC_ELF: Log(PlayEvent::ModeClicked, 2); break;
        case IDC_AUTO_ASSEMBLE: Log(PlayEvent::AutoAssemble); break;
        default: break;
    }
}

void StressPlay::PressRandomKey() {
    // Out of ten: F2 twice, F3 once, Alt+F4 or nothing once, Alt+Space once, space once, and an
    // ignored key four times.
    switch (Pick(0, 9)) {
        case 0:
        case 1:
            m_action = "F2";
            Log(PlayEvent::StartRestart);
            PressKey(VK_F2);
            break;
        case 2:
            m_action = "F3";
            Log(PlayEvent::ExitStop);
            PressKey(VK_F3);
            break;
        case 3:
            // Half the time this case does nothing, and the step's action stays empty.
            if (Chance(50)) {
                break;
            }
            m_action = "Alt+F4";
            Log(PlayEvent::ExitStop);
            Session().PressKey(VK_F4, BackendEvent::Alt);
            break;
        case 4:
            // The system menu; the scripted user chooses in it.
            m_action = "Alt+Space";
            Session().PressKey(VK_SPACE, BackendEvent::Alt);
            break;
        case 5: {
            // The space bar presses the control that has the focus.
            m_action = "space";
            const CWnd* focus = CWnd::GetFocus();
            // Logged only when the focus lies inside the game window's tree.
            if (focus != nullptr && focus->m_hWnd->Root() == Game().m_hWnd) {
                NoteCommandOf(focus->m_hWnd);
            }
            PressKey(VK_SPACE);
            break;
        }
        default: {
            // Keys that the main window must ignore.
            static constexpr UINT kIgnored[] = {VK_RETURN, VK_ESCAPE, VK_TAB, VK_LEFT, VK_DOWN, VK_F1};
            const UINT key = kIgnored[Pick(0, static_cast<int>(std::size(kIgnored)) - 1)];
            m_action = "key " + std::to_string(key);
            PressKey(key);
            break;
        }
    }
}

void StressPlay::ChooseRandomMenuItem() {
    // The system menu's About item is chosen in 15 of 100 cases; the dialog it opens is answered
    // by the scripted user.
    if (Chance(15)) {
        m_action = "system menu: About";
        Session().ChooseSystemMenu(&Game(), "About Game...");
        return;
    }
    const MenuCommand& command = kMenuCommands[Pick(0, static_cast<int>(std::size(kMenuCommands)) - 1)];
    const std::string item = command.item;
    m_action = std::string("menu: ") + command.bar + " / " + item;
    if (item == "Старт\\Рестарт") {
        Log(PlayEvent::StartRestart);
    } else if (item == "Выход\\Стоп") {
        Log(PlayEvent::ExitStop);
    }
    Session().ChooseMenu(&Game(), command.bar, item);
}

void StressPlay::ClickRandomMode() {
    static constexpr int kRadios[] = {IDC_NORMAL, IDC_ONCE, IDC_ELF};
    const int mode = Pick(0, 2);
    m_action = "mode " + std::to_string(mode);
    Log(PlayEvent::ModeClicked, mode);
    Click(kRadios[mode]);
}

void StressPlay::TryToUnlock() {
    m_action = "unlock";
    CWnd* edit = Game().GetDlgItem(IDC_PASSWORD);
    // Once unlocked, the edit is disabled; pressing Unlock then must change nothing, and
    // auto-assembly stays enabled.
    if (!edit->IsWindowEnabled()) {
        Click(IDC_UNLOCK);  // disabled along with the edit once unlocked: nothing happens
        EXPECT_TRUE(Game().m_btnAutoAssemble.IsWindowEnabled());
        return;
    }
    Click(IDC_PASSWORD);
    const std::string code = m_user->UnlockCode();
    if (Chance(40)) {
        Session().Type(code);
    } else {
        // A wrong try types either the first half of the code or a random name.
        Session().Type(Chance(50) ? code.substr(0, code.size() / 2) : m_user->RandomName());
    }
    if (Chance(30)) {
        LetTimePass();  // the clock must leave the typing alone
    }
    if (Chance(15)) {
        return;  // typed, but not yet confirmed
    }
    // `right` is judged from the field's actual text, which may also hold what an earlier
    // unconfirmed try typed.
    const bool right = TextOf(IDC_PASSWORD) == code;
    const std::size_t eventsBefore = m_events.size();
    Click(IDC_UNLOCK);
    // The Unlocked event comes from the scripted user, when it answers the box this click opened.
    const bool unlocked = std::any_of(m_events.begin() + static_cast<std::ptrdiff_t>(eventsBefore), m_events.end(),
                                      [](const LoggedEvent& event) { return event.kind == PlayEvent::Unlocked; });
    EXPECT_EQ(unlocked, right) << "the code typed was \"" << code << "\" " << (right ? "" : "not ");
    EXPECT_EQ(TextOf(IDC_PASSWORD), "") << "the password field keeps the code after OK!";
}

void StressPlay::LetTimePass() {
    const int milliseconds = Chance(20) ? Pick(3000, 20000) : Pick(1, 2500);
    // Appends, because TryToUnlock calls it after setting its own action.
    m_action += " wait " + std::to_string(milliseconds);
    Wait(milliseconds);
}

void StressPlay::PressCloseButton() {
    m_action = "close button";
    Log(PlayEvent::ExitStop);
    Session().CloseWindow(&Game());
}

void StressPlay::WinWithTheNextMove() {
    // Random clicks almost never solve a deal; this lays out the board one slide from solved,
    // as a player could have brought it, with the pictures that such a board shows, and makes
    // that slide.
    if (!m_model->Running()) {
        // Without a running game there is no board to set up, so a tile click is taken instead.
        ClickRandomTile();
        return;
    }
    m_action = "win with the next move";
    Layout layout = SolvedLayout();
    const bool fromAbove = Chance(50);
    const int from = fromAbove ? 12 : 15;
    // Position 12 lies just above position 16 and position 15 just left of it, so the blank is put
    // in one of them and its tile's caption goes to 16. With `from` at 12, tile 12 sits at
    // position 16, and clicking it slides it up into place.
    layout[static_cast<std::size_t>(from - 1)] = "";
    layout[15] = std::to_string(from);
    SetCaptions(layout);
    // Pictures are set only while the model says they follow captions; otherwise the board keeps
    // its pictures.
    if (m_model->PicturesFollowCaptions()) {
        for (int position = 1; position <= 16; ++position) {
            const std::string& caption = layout[static_cast<std::size_t>(position - 1)];
            // A caption n shows picture slot n - 1, and the blank shows the blank slot.
            const int slot = caption.empty() ? CGameDlg::kBlankSlot : std::stoi(caption) - 1;
            Game().m_btnTiles[static_cast<std::size_t>(position - 1)].SendMessage(
                BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(Game().m_pImages[slot].GetSafeHandle()));
        }
    }
    // Logged before the click, since this step makes the move itself.
    Log(PlayEvent::Moved);
    ClickTile(16);
}
