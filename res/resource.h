// Resource ids of the game: dialog templates, controls, commands, bitmaps, icon, strings.
#pragma once

#include <array>

// Dialog templates.
inline constexpr unsigned IDD_ABOUTBOX = 100;
inline constexpr unsigned IDD_GAME_DIALOG = 102;
inline constexpr unsigned IDD_NAME_DIALOG = 173;

// Menu, accelerators, icon, strings.
inline constexpr unsigned IDR_MAINMENU = 169;
inline constexpr unsigned IDR_ACCELERATORS = 171;
inline constexpr unsigned IDR_MAINFRAME = 147;  // the window icon
inline constexpr unsigned IDS_ABOUTBOX = 101;   // "&About Game..." in the system menu
inline constexpr unsigned IDM_ABOUTBOX = 0x0010;

// Bitmaps of the picture sets: piece n of the Once set is 129 for n = 1, else 129 + n;
// piece n of the Elf set is 147 + n.
inline constexpr unsigned IDB_ONCE_FIRST_PIECE = 129;
inline constexpr unsigned IDB_BLANK = 146;
inline constexpr unsigned IDB_ELF_FIRST_PIECE = 148;
inline constexpr unsigned IDB_ONCE_PREVIEW = 164;
inline constexpr unsigned IDB_ELF_PREVIEW = 165;
inline constexpr unsigned IDB_NUMBERS_PREVIEW = 166;
inline constexpr unsigned IDB_LOGO = 167;
inline constexpr unsigned IDB_OK_UP = 174;
inline constexpr unsigned IDB_OK_DOWN = 175;
inline constexpr unsigned IDB_CANCEL_UP = 176;
inline constexpr unsigned IDB_CANCEL_DOWN = 177;

// Controls that the code never reaches.
inline constexpr int IDC_STATIC = -1;

// Controls of the main dialog. The tiles, in board order (row by row from the top).
inline constexpr std::array<int, 16> kTileIds = {1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007,
                                                 1016, 1017, 1018, 1019, 1020, 1021, 1022, 1023};
// The message map takes each half of the board as one range of ids.
static_assert(kTileIds[7] - kTileIds[0] == 7 && kTileIds[15] - kTileIds[8] == 7);
inline constexpr int IDC_NORMAL = 1009;
inline constexpr int IDC_ONCE = 1010;
inline constexpr int IDC_ELF = 1012;
inline constexpr int IDC_PREVIEW = 1013;
inline constexpr int IDC_AUTO_ASSEMBLE = 1014;
inline constexpr int IDC_PASSWORD = 1015;
inline constexpr int IDC_UNLOCK = 1024;
inline constexpr int IDC_PROGRESS = 1025;
inline constexpr int IDC_CRACK = 1028;
inline constexpr int IDC_PLAYER_NAME = 1029;
inline constexpr int IDC_RECORD = 1032;
inline constexpr int IDC_TIME = 1033;
inline constexpr int IDC_MOVES = 1034;

// Controls of the name dialog.
inline constexpr int IDC_NAME_EDIT = 1039;
inline constexpr int IDC_NAME_PROMPT = 1040;

// Menu and accelerator commands. F2 and F3 give the commands of the menu items that name them,
// so that each action has one command whichever way the player asks for it.
inline constexpr unsigned ID_GAME_START_RESTART = 32771;  // "Старт\Рестарт", F2
inline constexpr unsigned ID_GAME_EXIT_STOP = 32774;      // "Выход\Стоп", F3
inline constexpr unsigned ID_SETTINGS_COLOR = 32778;
inline constexpr unsigned ID_GAME_LOG_OFF = 32781;
inline constexpr unsigned ID_HELP_ABOUT = 32783;
inline constexpr unsigned ID_SETTINGS_CHANGE_NAME = 32784;
