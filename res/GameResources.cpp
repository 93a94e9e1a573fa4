// The game's resource table: the three dialog templates, the menu, the accelerators, the string
// of the system menu, and the embedded bitmaps and icon.
#include "res/GameResources.h"

#include "platform/windowing/Menu.h"
#include "res/AboutTexts.h"
#include "res/EmbeddedResources.h"
#include "res/resource.h"

namespace {

using Control = ControlClass;

// This is the style shared by all sixteen tiles: plain push buttons in the tab order, with no
// default-button frame.
constexpr DWORD kTileStyle = BS_PUSHBUTTON | WS_TABSTOP;
// Used for the record, time, moves and player-name boxes: the player cannot type into them, and a
// text longer than the box scrolls instead of being cut off.
constexpr DWORD kReadOnlyEditStyle = WS_BORDER | WS_TABSTOP | ES_READONLY | ES_AUTOHSCROLL;

// The tiles touch one another: each is 30 units square and the next starts 30 units further on.
constexpr DialogItemTemplate Tile(int position, const char* caption) {
    // Positions are 1-based and pick kTileIds[position - 1]. For example, position 6 gives column
    // 1 and row 1, so the tile sits at (37, 37); position 16 sits at (97, 97), which puts the
    // board between 7 and 127 units.
    const int column = (position - 1) % 4;
    const int row = (position - 1) / 4;
    return {kTileIds[static_cast<std::size_t>(position - 1)], Control::Button, caption, 7 + 30 * column, 7 + 30 * row,
            30, 30, kTileStyle, WS_EX_STATICEDGE};
}

// Each item gives the id, the control class, the caption, x, y, width, height, the style and the
// extended style, all in dialog units. Auto-assembly starts disabled, and OnUnlock removes
// WS_DISABLED once the right password is entered. WS_GROUP on Normal starts the radio group that
// Once and Elf join.
constexpr DialogItemTemplate kGameItems[] = {
    {IDOK, Control::Button, "Start game", 291, 7, 92, 21, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {IDCANCEL, Control::Button, "Exit", 291, 81, 90, 16, BS_PUSHBUTTON | WS_TABSTOP},
    Tile(1, "1"), Tile(2, "2"), Tile(3, "3"), Tile(4, "4"),
    Tile(5, "5"), Tile(6, "6"), Tile(7, "7"), Tile(8, "8"),
    Tile(9, "9"), Tile(10, "10"), Tile(11, "11"), Tile(12, "12"),
    Tile(13, "13"), Tile(14, "14"), Tile(15, "15"), Tile(16, " 16"),
    {IDC_NORMAL, Control::Button, "  Normal", 202, 57, 45, 10, BS_AUTORADIOBUTTON | WS_GROUP},
    {IDC_ONCE, Control::Button, "  Once", 202, 67, 38, 12, BS_AUTORADIOBUTTON},
    {IDC_ELF, Control::Button, "  Elf", 202, 79, 38, 11, BS_AUTORADIOBUTTON},
    {IDC_PREVIEW, Control::Button, "Picture", 263, 218, 143, 138, BS_PUSHBUTTON | BS_BITMAP | WS_TABSTOP,
     WS_EX_CLIENTEDGE},
    {IDC_STATIC, Control::Static, "", 194, 52, 61, 45, SS_BLACKFRAME, WS_EX_STATICEDGE | WS_EX_CLIENTEDGE},
    // The first letter is a Latin capital A, the rest Cyrillic.
    {IDC_AUTO_ASSEMBLE, Control::Button, "Aвтосборка", 37, 277, 60, 22,
     BS_PUSHBUTTON | BS_FLAT | WS_TABSTOP | WS_DISABLED},
    {IDC_PASSWORD, Control::Edit, "", 15, 313, 90, 16, WS_BORDER | WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL},
    {IDC_UNLOCK, Control::Button, "OK!", 37, 332, 43, 17, BS_PUSHBUTTON | WS_TABSTOP},
    {IDC_STATIC, Control::Static, "Enter the password", 15, 305, 90, 8, SS_LEFT},
    {IDC_PROGRESS, Control::ProgressBar, "", 15, 165, 120, 19, WS_BORDER | PBS_SMOOTH, WS_EX_STATICEDGE},
    {IDC_STATIC, Control::Static, "Progress:", 19, 153, 78, 10, SS_LEFT},
    {IDC_CRACK, Control::Button, "Crack", 7, 265, 110, 91, BS_GROUPBOX, WS_EX_TRANSPARENT},
    {IDC_STATIC, Control::Button, "Your name:", 305, 37, 90, 39, BS_GROUPBOX},
    {IDC_RECORD, Control::Edit, "", 202, 158, 158, 14, kReadOnlyEditStyle},
    {IDC_STATIC, Control::Static, "Рекорд установил:", 202, 147, 89, 8, SS_LEFT},
    {IDC_TIME, Control::Edit, "", 21, 207, 66, 12, kReadOnlyEditStyle},
    {IDC_MOVES, Control::Edit, "", 87, 207, 48, 12, kReadOnlyEditStyle},
    {IDC_STATIC, Control::Static, "Время игры:", 21, 197, 65, 8, SS_LEFT},
    {IDC_STATIC, Control::Static, "Кол-во ходов:", 79, 197, 56, 9, SS_LEFT},
    {IDC_STATIC, Control::Button, "Режим игры:", 185, 37, 78, 68, BS_GROUPBOX},
    {IDC_STATIC, Control::Button, "Показатели", 7, 144, 137, 84, BS_GROUPBOX},
    {IDC_PLAYER_NAME, Control::Edit, "", 309, 52, 79, 15, kReadOnlyEditStyle, WS_EX_CLIENTEDGE},
};

// The edit is listed before its prompt, so it comes first in the template order even though it
// sits below the prompt.
constexpr DialogItemTemplate kNameItems[] = {
    {IDC_NAME_EDIT, Control::Edit, "", 14, 26, 129, 14, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {IDC_NAME_PROMPT, Control::Static, "Введи свое имя:", 14, 15, 84, 8, SS_LEFT | WS_GROUP},
};

// The About texts begin with "\n", which leaves a blank first line in each centred box. The logo
// static passes IDB_LOGO in the field after its extended style, so it shows that bitmap instead of
// a caption.
constexpr DialogItemTemplate kAboutItems[] = {
    {IDC_STATIC, Control::Static, "Game Version 1.1", 40, 10, 119, 8, SS_LEFT | SS_NOPREFIX | WS_GROUP},
    {IDC_STATIC, Control::Static, kAboutRights, 40, 25, 85, 8, SS_LEFT | WS_GROUP},
    {IDOK, Control::Button, "OK", 338, 7, 50, 16, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP},
    {IDC_STATIC, Control::Static, kAboutDescription, 37, 53, 201, 74, SS_CENTER | WS_GROUP,
     WS_EX_DLGMODALFRAME | WS_EX_CLIENTEDGE},
    {IDC_STATIC, Control::Static, kAboutCredits, 37, 134, 199, 61, SS_CENTER | WS_GROUP,
     WS_EX_STATICEDGE | WS_EX_CLIENTEDGE},
    {IDC_STATIC, Control::Static, "", 6, 205, 382, 118, SS_BITMAP, WS_EX_STATICEDGE | WS_EX_CLIENTEDGE, IDB_LOGO},
    {IDC_STATIC, Control::Static, "\n Введи пароль\n для разблокирования\n автосборки в поле Crack!", 251, 144, 117,
     43, SS_CENTER | WS_GROUP, WS_EX_CLIENTEDGE},
    {IDC_STATIC, Control::Static, kAboutBuildNote, 251, 65, 114, 51, SS_CENTER | WS_GROUP,
     WS_EX_STATICEDGE | WS_EX_CLIENTEDGE},
};

// The field after the extended style is the menu id: only the game dialog carries IDR_MAINMENU,
// and 0 gives the other two no menu.
constexpr DialogTemplate kDialogs[] = {
    {IDD_GAME_DIALOG, "Game", 0, 0, 413, 358,
     WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
     WS_EX_APPWINDOW | WS_EX_STATICEDGE | WS_EX_CLIENTEDGE | WS_EX_WINDOWEDGE, IDR_MAINMENU, kGameItems},
    // A thin border and no title bar.
    {IDD_NAME_DIALOG, "", 0, 0, 162, 70, WS_POPUP | WS_VISIBLE | WS_BORDER | WS_SYSMENU | DS_SETFONT | DS_FIXEDSYS,
     WS_EX_CLIENTEDGE, 0, kNameItems},
    // Not visible in the template: the modal loop shows it.
    {IDD_ABOUTBOX, "About Game", 0, 0, 395, 330,
     WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS, WS_EX_STATICEDGE | WS_EX_CLIENTEDGE,
     0, kAboutItems},
};

// The backslash and the tab with the key name are part of the item texts.
constexpr MenuTemplateItem kMainMenuItems[] = {
    {0, "Игра", 0, MF_POPUP},
    {1, "Старт\\Рестарт\tF2", ID_GAME_START_RESTART, MF_STRING},
    {1, "Выход\\Стоп\tF3", ID_GAME_EXIT_STOP, MF_STRING},
    {1, "Завершение сенса", ID_GAME_LOG_OFF, MF_STRING},
    {0, "Настройки", 0, MF_POPUP},
    {1, "Сменить имя", ID_SETTINGS_CHANGE_NAME, MF_STRING},
    // Inactive without being greyed, and never enabled.
    {1, "Цвет", ID_SETTINGS_COLOR, MF_STRING | MF_DISABLED},
    {0, "?", 0, MF_POPUP},
    {1, "О программе...", ID_HELP_ABOUT, MF_STRING},
};

// In the item list, the first field is the depth: 0 opens a popup, and 1 adds an item to the
// nearest popup above it. The "F2" and "F3" in the texts are only labels, since the keys
// themselves come from the accelerators.
constexpr MenuTemplate kMenus[] = {
    {IDR_MAINMENU, kMainMenuItems},
};

// F2 and F3 send the same command ids as the Start/Restart and Exit/Stop menu items, so a key
// press and a menu click reach the same handler. FNOINVERT keeps the menu bar from flashing on a
// key press.
constexpr AcceleratorTemplateEntry kAcceleratorEntries[] = {
    {FVIRTKEY | FNOINVERT, VK_F2, ID_GAME_START_RESTART},
    {FVIRTKEY | FNOINVERT, VK_F3, ID_GAME_EXIT_STOP},
};

constexpr AcceleratorTemplate kAccelerators[] = {
    {IDR_ACCELERATORS, kAcceleratorEntries},
};

// The '&' marks A as the mnemonic letter of this system-menu entry.
constexpr StringResource kStrings[] = {
    {IDS_ABOUTBOX, "&About Game..."},
};

}  // namespace

// The table is built on the first call, once, under C++ static initialization, and every later
// call returns the same table.
const ResourceTable& GameResources() {
    static const ResourceTable table{kDialogs, kMenus, kAccelerators, kStrings, EmbeddedBitmaps(), EmbeddedIcons()};
    return table;
}
