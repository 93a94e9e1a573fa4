// The texts of the About box: the rights notice, the description, the picture credits and how
// the game was built. UTF-8, like every text of the templates.
#pragma once

// One line: the label holds no more.
inline constexpr const char* kAboutRights = "© 2026 pyatnashki";

inline constexpr const char* kAboutDescription =
    "\n"
    "Разработчики pyatnashki представляют:\n"
    "пятнашки и пазл из картинок в одной игре.\n"
    "Расставь по порядку числа от 1 до 15\n"
    "или собери картинку из шестнадцати частей;\n"
    "в режиме картинок выбери, какую собирать.\n"
    "Рискни проверить свою смекалку!";

inline constexpr const char* kAboutCredits =
    "\n"
    "Откуда картинки:\n"
    "«Once» — замок и дракон: нарисованы кодом игры\n"
    "«Elf» — эльф у водопада: нарисован кодом игры\n"
    "«Normal» — плитки с числами: из того же кода\n"
    "(tools/picturegen в исходниках pyatnashki)";

inline constexpr const char* kAboutBuildNote =
    "\n"
    "pyatnashki — диалоговое\n"
    "приложение на C++20,\n"
    "построенное на собственной\n"
    "библиотеке классов окон.";
