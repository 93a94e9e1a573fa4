// The game as a screen reader sees it through the window system's tree, with no bus: roles,
// names, states, values, the events of a move and the clicks it asks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/windowing/AccessibleTree.h"
#include "platform/windowing/WindowSystem.h"
#include "tests/support/GameFixture.h"

namespace {

// Stands in for the bridge: keeps every event the tree sends.
class RecordingObserver : public AccessibleObserver {
public:
    // Events are kept in arrival order; tests search or count the whole list, and may clear it
    // between steps to look only at what one change sent.
    void OnAccessibleEvent(const AccessibleEvent& event) override { events.push_back(event); }
    // Matches on type and object only, ignoring text, offset and state, so it reports whether that
    // kind of event reached that object at least once since the last clear.
    bool Has(AccessibleEvent::Type type, AccessibleId object) const {
        return std::any_of(events.begin(), events.end(),
                           [&](const AccessibleEvent& event) { return event.type == type && event.object == object; });
    }
    std::vector<AccessibleEvent> events;
};

class AccessibleGame : public GameFixture {
protected:
    // The observer is a local of the test body, so the tree's pointer is cleared here; this
    // destructor runs before GameFixture's own destruction, so nothing sent while the base is
    // destroyed can reach an observer that no longer exists.
    ~AccessibleGame() override { Tree().SetObserver(nullptr); }

    static WindowAccessibleTree& Tree() { return WindowSystem::Current().Accessible(); }
    // IdOf goes from a dialog control id to its node through the control's window; TileId does the
    // same for m_btnTiles, indexed by position minus one, so positions 1 to 16 read the board row
    // by row.
    AccessibleId IdOf(int controlId) { return window_system::AccessibleIdOf(*Game().GetDlgItem(controlId)->m_hWnd); }
    AccessibleId TileId(int position) {
        return window_system::AccessibleIdOf(*Game().m_btnTiles[static_cast<std::size_t>(position - 1)].m_hWnd);
    }
    // A missing node is a non-fatal failure: the test goes on with a default node, and its later
    // checks fail on the defaults instead of crashing.
    AccessibleNode Node(AccessibleId id) {
        const std::optional<AccessibleNode> node = Tree().Describe(id);
        EXPECT_TRUE(node.has_value()) << "object " << id;
        return node.value_or(AccessibleNode{});
    }
    // A running game with the blank at 16 and "12" above it.
    void StartWithBlankAt16() {
        // F2 deals a running game, and SetCaptions then replaces the deal so that every position
        // is known, e.g. the tile at 12 is named "12" and is the one that can slide.
        PressKey(VK_F2);
        SetCaptions(SolvedLayout());
    }
};

// The states every enabled, shown push button carries; cases OR extra bits into it.
constexpr std::uint32_t kButtonStates =
    kAccessibleEnabled | kAccessibleFocusable | kAccessibleShowing | kAccessibleVisible;

}  // namespace

TEST_F(AccessibleGame, TheMainWindowsControlsHaveTheirRolesNamesAndStates) {
    Boot("Вася");
    // Each case gives bits that must all be set and bits that must all be clear; a zero
    // statesClear adds no check.
    struct Case {
        int controlId;
        AccessibleRole role;
        std::string name;
        std::uint32_t statesSet;
        std::uint32_t statesClear;
    };
    const Case cases[] = {
        {IDOK, AccessibleRole::PushButton, "Start game", kButtonStates | kAccessibleDefault, 0},
        {IDC_NORMAL, AccessibleRole::RadioButton, "Normal", kAccessibleCheckable | kAccessibleChecked, 0},
        {IDC_ONCE, AccessibleRole::RadioButton, "Once", kAccessibleCheckable, kAccessibleChecked},
        {IDC_AUTO_ASSEMBLE, AccessibleRole::PushButton, "Aвтосборка", kAccessibleVisible, kAccessibleEnabled},
        // Fields are named by the label above them, or by the group box around them.
        {IDC_TIME, AccessibleRole::Text, "Время игры", kAccessibleReadOnly | kAccessibleSingleLine,
         kAccessibleEditable},
        {IDC_MOVES, AccessibleRole::Text, "Кол-во ходов", kAccessibleReadOnly, kAccessibleEditable},
        {IDC_RECORD, AccessibleRole::Text, "Рекорд установил", kAccessibleReadOnly, 0},
        {IDC_PLAYER_NAME, AccessibleRole::Text, "Your name", kAccessibleReadOnly, 0},
        {IDC_PASSWORD, AccessibleRole::PasswordText, "Enter the password", kAccessibleEditable, kAccessibleReadOnly},
        {IDC_PROGRESS, AccessibleRole::ProgressBar, "Progress", kAccessibleShowing, kAccessibleFocusable},
        {IDC_CRACK, AccessibleRole::Panel, "Crack", kAccessibleShowing, kAccessibleFocusable},
    };
    for (const Case& each : cases) {
        const AccessibleNode node = Node(IdOf(each.controlId));
        EXPECT_EQ(node.role, each.role) << each.name;
        EXPECT_EQ(node.name, each.name);
        EXPECT_EQ(node.states & each.statesSet, each.statesSet) << each.name;
        EXPECT_EQ(node.states & each.statesClear, 0u) << each.name;
        // Every control's parent is the main dialog's own node, so controls hang directly under
        // the frame, with no group level between.
        EXPECT_EQ(node.parent, window_system::AccessibleIdOf(*Game().m_hWnd)) << each.name;
    }

    const AccessibleNode application = Node(kApplicationId);
    // At boot the application root has one child, the main frame; modal windows later show up as
    // further children.
    ASSERT_EQ(application.children.size(), 1u);
    const AccessibleNode frame = Node(application.children[0]);
    EXPECT_EQ(frame.role, AccessibleRole::Frame);
    EXPECT_EQ(frame.name, "Game");
    // Active but not modal: with no other window open, nothing blocks the main dialog.
    EXPECT_NE(frame.states & kAccessibleActive, 0u);
    EXPECT_EQ(frame.states & kAccessibleModal, 0u);
    // The menu bar comes first, then the controls in the template's order.
    const AccessibleNode menuBar = Node(frame.children.at(0));
    EXPECT_EQ(menuBar.role, AccessibleRole::MenuBar);
    std::vector<std::string> menus;
    for (const AccessibleId item : menuBar.children) {
        menus.push_back(Node(item).name);
        EXPECT_EQ(Node(item).role, AccessibleRole::Menu);
    }
    EXPECT_EQ(menus, (std::vector<std::string>{"Игра", "Настройки", "?"}));
    // IDOK at index 1 shows the controls follow the menu bar directly, starting with OK.
    EXPECT_EQ(frame.children.at(1), IdOf(IDOK));
    // The labels read as labels, with their text as it stands on the screen.
    const auto label = std::find_if(frame.children.begin(), frame.children.end(),
                                    [&](AccessibleId child) { return Node(child).name == "Время игры:"; });
    ASSERT_NE(label, frame.children.end());
    EXPECT_EQ(Node(*label).role, AccessibleRole::Label);
    EXPECT_EQ(Node(*label).text, "Время игры:");

    // The values a player follows: the move counter and the record as text, the bar as a value.
    EXPECT_EQ(Node(IdOf(IDC_MOVES)).text, "0");
    EXPECT_EQ(Node(IdOf(IDC_RECORD)).text, "?????  за ?? секунд ?? ходов ");
    EXPECT_EQ(Node(IdOf(IDC_PLAYER_NAME)).text, "Вася");
    // Only the progress bar has a numeric value, 0 to 100 and 0 at boot; a push button has none.
    const std::optional<AccessibleValue> bar = Node(IdOf(IDC_PROGRESS)).value;
    ASSERT_TRUE(bar.has_value());
    EXPECT_EQ(bar->minimum, 0);
    EXPECT_EQ(bar->maximum, 100);
    EXPECT_EQ(bar->current, 0);
    EXPECT_FALSE(Node(IdOf(IDOK)).value.has_value());

    // The extents are where the control is drawn on the screen.
    RECT tileRect;
    Game().m_btnTiles[5].GetWindowRect(&tileRect);
    const RECT extents = Node(TileId(6)).extents;
    // Extents are compared with GetWindowRect, so they are screen coordinates; TileId(6) is
    // m_btnTiles[5].
    EXPECT_EQ(CRect(extents), CRect(tileRect));
}

TEST_F(AccessibleGame, TilesAreButtonsNamedByTheirNumbersWithTheirPlaceAndTheBlankIsEmpty) {
    Boot();
    StartWithBlankAt16();
    for (int position = 1; position <= 16; ++position) {
        const AccessibleNode tile = Node(TileId(position));
        EXPECT_EQ(tile.role, AccessibleRole::PushButton);
        EXPECT_TRUE(tile.clickable);
        EXPECT_EQ(tile.name, position == 16 ? "пусто" : std::to_string(position));
        // Worked example: position 7 gives row (7 - 1) / 4 + 1 = 2 and column (7 - 1) % 4 + 1 = 3.
        EXPECT_EQ(tile.description, "строка " + std::to_string((position - 1) / 4 + 1) + ", столбец " +
                                        std::to_string((position - 1) % 4 + 1));
    }
    // A picture mode shows pictures, and the numbers still name the tiles.
    PressKey(VK_F3);
    // F3 ends the running game before the mode radio is clicked.
    Click(IDC_ONCE);
    // kTileIds[6] is the seventh tile, the same control as TileId(7).
    EXPECT_TRUE(ShowsBitmap(kTileIds[6]));
    EXPECT_EQ(Node(TileId(7)).name, "7");
    EXPECT_NE(Node(IdOf(IDC_ONCE)).states & kAccessibleChecked, 0u);
    EXPECT_EQ(Node(IdOf(IDC_NORMAL)).states & kAccessibleChecked, 0u);
}

TEST_F(AccessibleGame, AClickAskedThroughTheTreeIsPostedThenMovesTheTileAsTheMouseDoes) {
    Boot();
    StartWithBlankAt16();
    RecordingObserver observer;
    Tree().SetObserver(&observer);

    // Click returns true once the request is taken; the click itself is only posted.
    ASSERT_TRUE(Tree().Click(TileId(12)));
    // Nothing happens inside the request: a click may open a message box with its own loop.
    EXPECT_EQ(TileCaptions(), SolvedLayout());
    // Pump delivers the posted click, and only then does the tile move.
    Session().Pump();

    Layout moved = SolvedLayout();
    // Tile 12 (index 11) and the blank (index 15) trade places: one move.
    std::swap(moved[11], moved[15]);
    EXPECT_EQ(TileCaptions(), moved);
    EXPECT_EQ(Game().m_nMoves, 1);
    EXPECT_EQ(Node(TileId(12)).name, "пусто");
    EXPECT_EQ(Node(TileId(16)).name, "12");
    EXPECT_EQ(Node(IdOf(IDC_MOVES)).text, " 1");
    // The clicked tile takes the focus, as under the mouse, so that its new name is spoken.
    EXPECT_NE(Node(TileId(12)).states & kAccessibleFocused, 0u);

    using Type = AccessibleEvent::Type;
    EXPECT_TRUE(observer.Has(Type::FocusGained, TileId(12)));
    EXPECT_TRUE(observer.Has(Type::NameChanged, TileId(12)));
    EXPECT_TRUE(observer.Has(Type::NameChanged, TileId(16)));
    // One move also changes the progress bar's value, so it is announced as well.
    EXPECT_TRUE(observer.Has(Type::ValueChanged, IdOf(IDC_PROGRESS)));
    const auto inserted =
        std::find_if(observer.events.begin(), observer.events.end(), [&](const AccessibleEvent& event) {
            return event.type == Type::TextInserted && event.object == IdOf(IDC_MOVES);
        });
    ASSERT_NE(inserted, observer.events.end());
    // "0" became " 1": the least change is all of it.
    EXPECT_EQ(inserted->offset, 0);
    EXPECT_EQ(inserted->text, " 1");

    // What is not a button takes no click, and a disabled button's click reaches nothing.
    EXPECT_FALSE(Tree().Click(IdOf(IDC_MOVES)));
    // Auto-assemble is disabled at this point, yet the request is still accepted; after Pump the
    // board is unchanged.
    ASSERT_TRUE(Tree().Click(IdOf(IDC_AUTO_ASSEMBLE)));
    Session().Pump();
    EXPECT_EQ(TileCaptions(), moved);
}

TEST_F(AccessibleGame, AWinsMessageBoxesAreModalAlertsThatReadTheirText) {
    Boot();
    PressKey(VK_F2);
    Layout board = SolvedLayout();
    // One slide from solved: the blank is at 15 and "15" at 16, so clicking 16 wins.
    std::swap(board[14], board[15]);
    SetCaptions(board);
    RecordingObserver observer;
    Tree().SetObserver(&observer);

    // The handlers are queued before the click and answer the boxes in the order they open: the
    // first is inspected, then each box gets the answer given here.
    Session().WhenModal([&](ModalWindow& box) {
        const AccessibleNode application = Node(kApplicationId);
        // Two children while a box is open: the main frame and, at index 1, the alert.
        ASSERT_EQ(application.children.size(), 2u);
        const AccessibleNode alert = Node(application.children[1]);
        EXPECT_EQ(alert.role, AccessibleRole::Alert);
        EXPECT_EQ(alert.name, "pyatnashki");
        EXPECT_EQ(alert.description, box.Text());
        EXPECT_NE(alert.states & kAccessibleModal, 0u);
        EXPECT_NE(alert.states & kAccessibleActive, 0u);
        EXPECT_TRUE(observer.Has(AccessibleEvent::Type::WindowShown, alert.id));
        EXPECT_TRUE(observer.Has(AccessibleEvent::Type::WindowActivated, alert.id));
        // Under the box, the main window takes no input.
        EXPECT_EQ(Node(TileId(1)).states & kAccessibleEnabled, 0u);
        box.Press("OK");
    });
    Session().WhenModal([](ModalWindow& box) { box.Press("OK"); });
    Session().WhenModal([](ModalWindow& box) { box.Press("Нет"); });
    ClickTile(16);

    // With all three boxes closed, only the frame is left, and three WindowHidden events were
    // sent, one per box.
    EXPECT_EQ(Node(kApplicationId).children.size(), 1u);
    EXPECT_EQ(
        std::count_if(observer.events.begin(), observer.events.end(),
                      [](const AccessibleEvent& event) { return event.type == AccessibleEvent::Type::WindowHidden; }),
        3);
}

TEST_F(AccessibleGame, TheNamePromptIsTheOnlyWindowShownAndItsFieldTakesTextFromTheTree) {
    Boot("Вася", [this](ModalWindow& prompt) {
        const AccessibleNode application = Node(kApplicationId);
        // During the prompt the dialog is the root's only child, so the main frame is not shown
        // yet.
        ASSERT_EQ(application.children.size(), 1u);
        const AccessibleNode dialog = Node(application.children[0]);
        EXPECT_EQ(dialog.role, AccessibleRole::Dialog);
        EXPECT_EQ(dialog.name, "Введи свое имя");
        EXPECT_NE(dialog.states & kAccessibleModal, 0u);

        const AccessibleId field = window_system::AccessibleIdOf(*prompt.Control(IDC_NAME_EDIT)->m_hWnd);
        EXPECT_NE(Node(field).states & kAccessibleFocused, 0u);
        EXPECT_TRUE(Node(field).editableText);
        // Text the code page cannot hold is refused, as when it is typed.
        EXPECT_FALSE(Tree().EditText(field, 0, 0, "日本"));
        // EditText is accepted at once but, like a click, takes effect only when the prompt's own
        // loop runs in Wait(0).
        ASSERT_TRUE(Tree().EditText(field, 0, 0, "Петя"));
        EXPECT_EQ(Node(field).text, "");
        prompt.Wait(0);
        EXPECT_EQ(Node(field).text, "Петя");
        ASSERT_TRUE(Tree().EditText(field, 1, 3, "аша"));
        prompt.Wait(0);
        EXPECT_EQ(Node(field).text, "Паша");
        // The caret ends at 4, just after the inserted "аша" that starts at offset 1.
        EXPECT_EQ(Node(field).caret, 4);
        ASSERT_TRUE(Tree().EditText(field, 0, 4, ""));
        prompt.Wait(0);
        EXPECT_EQ(Node(field).text, "");
    });
    // The field was left empty through the tree, yet the player name shown is still the one passed
    // to Boot.
    EXPECT_EQ(TextOf(IDC_PLAYER_NAME), "Вася");
}

TEST_F(AccessibleGame, APasswordIsShownAsStarsInTheTreeAndInItsEvents) {
    Boot();
    RecordingObserver observer;
    Tree().SetObserver(&observer);
    // The click gives the password field the focus, so the typed keys go into it.
    Click(IDC_PASSWORD);
    Session().Type("abc");
    EXPECT_EQ(Node(IdOf(IDC_PASSWORD)).text, "***");
    for (const AccessibleEvent& event : observer.events) {
        // find_first_of looks for each of a, b and c separately, so not even a single typed letter
        // may appear in any event's text.
        EXPECT_EQ(event.text.find_first_of("abc"), std::string::npos) << "event " << static_cast<int>(event.type);
    }
    EXPECT_TRUE(observer.Has(AccessibleEvent::Type::TextInserted, IdOf(IDC_PASSWORD)));
    EXPECT_TRUE(observer.Has(AccessibleEvent::Type::CaretMoved, IdOf(IDC_PASSWORD)));
}

TEST_F(AccessibleGame, AMenuOpenedThroughTheTreeShowsItsItemsAndAClickOnOneChoosesIt) {
    Boot();
    const AccessibleNode frame = Node(window_system::AccessibleIdOf(*Game().m_hWnd));
    // The frame's first child is the menu bar, and the bar's first child is the "Игра" menu.
    const AccessibleId gameMenu = Node(frame.children.at(0)).children.at(0);
    // An opened menu is a modal popup and a second child of the root; the click on its first item
    // is posted, and Wait(0) lets the popup's loop handle it.
    Session().WhenModal([&](ModalWindow& popup) {
        const AccessibleNode application = Node(kApplicationId);
        ASSERT_EQ(application.children.size(), 2u);
        const AccessibleNode menu = Node(application.children[1]);
        EXPECT_EQ(menu.role, AccessibleRole::Menu);
        std::vector<std::string> items;
        for (const AccessibleId item : menu.children) {
            items.push_back(Node(item).name);
        }
        EXPECT_EQ(items, (std::vector<std::string>{"Старт\\Рестарт", "Выход\\Стоп", "Завершение сенса"}));
        ASSERT_TRUE(Tree().Click(menu.children.at(0)));
        popup.Wait(0);
    });
    // The click on the menu is posted too; Pump opens the popup, and the handler runs inside its
    // loop.
    ASSERT_TRUE(Tree().Click(gameMenu));
    Session().Pump();
    // A running game shows the first item gives the same command as F2.
    EXPECT_EQ(Game().m_nGameState, CGameDlg::kGameRunning);
}

TEST_F(AccessibleGame, AControlMovedHiddenOrDisabledIsToldOnceForEachChange) {
    Boot();
    RecordingObserver observer;
    Tree().SetObserver(&observer);
    // m_btnExit is the IDCANCEL control, so both names reach one window.
    Window& exit = *Game().m_btnExit.m_hWnd;
    const AccessibleId id = IdOf(IDCANCEL);

    RECT moved = exit.rect;
    moved.left += 5;
    moved.right += 5;
    window_system::Move(exit, moved, true);
    EXPECT_TRUE(observer.Has(AccessibleEvent::Type::BoundsChanged, id));

    // Hidden through its style, as ModifyStyle does: showing and visible go, each told once.
    observer.events.clear();
    // One SetStyle call both hides and disables the button.
    window_system::SetStyle(exit, (exit.style & ~WS_VISIBLE) | WS_DISABLED);
    std::vector<std::pair<std::uint32_t, bool>> changes;
    for (const AccessibleEvent& event : observer.events) {
        if (event.type == AccessibleEvent::Type::StateChanged && event.object == id) {
            changes.emplace_back(event.state, event.on);
        }
    }
    // Sorting makes the check independent of the order of sending; the expected vector must
    // already be in sorted order, and having exactly three entries rules out any change being told
    // twice.
    std::sort(changes.begin(), changes.end());
    const std::vector<std::pair<std::uint32_t, bool>> expected = {
        {kAccessibleEnabled, false}, {kAccessibleVisible, false}, {kAccessibleShowing, false}};
    EXPECT_EQ(changes, expected);
}
