// The window-system tests' resource table.
#include "TestResources.h"

#include "platform/win/Menu.h"

namespace {

constexpr DWORD kChildTab = WS_TABSTOP;

const DialogItemTemplate kItems[] = {
    {IDOK, ControlClass::Button, "Пуск", 150, 7, 50, 14, BS_DEFPUSHBUTTON | kChildTab, 0, 0},
    {IDCANCEL, ControlClass::Button, "Отмена", 150, 25, 50, 14, BS_PUSHBUTTON | kChildTab, 0, 0},
    {IDC_TEST_NAME, ControlClass::Edit, "", 7, 7, 100, 14, WS_BORDER | ES_AUTOHSCROLL | kChildTab, 0, 0},
    {IDC_TEST_PASSWORD, ControlClass::Edit, "", 7, 26, 100, 14, WS_BORDER | ES_PASSWORD | ES_AUTOHSCROLL | kChildTab, 0, 0},
    {IDC_TEST_READONLY, ControlClass::Edit, "только чтение", 7, 43, 100, 14, WS_BORDER | ES_READONLY | ES_AUTOHSCROLL, 0, 0},
    {IDC_TEST_FIRST_RADIO, ControlClass::Button, "Первый", 12, 75, 60, 10, BS_AUTORADIOBUTTON | WS_GROUP, 0, 0},
    {IDC_TEST_SECOND_RADIO, ControlClass::Button, "Второй", 12, 87, 60, 10, BS_AUTORADIOBUTTON, 0, 0},
    {IDC_TEST_THIRD_RADIO, ControlClass::Button, "Третий", 12, 99, 60, 10, BS_AUTORADIOBUTTON, 0, 0},
    {IDC_TEST_PROGRESS, ControlClass::ProgressBar, "", 7, 120, 100, 12, WS_BORDER, WS_EX_STATICEDGE, 0},
    {IDC_TEST_TILE, ControlClass::Button, "7", 150, 50, 30, 30, BS_PUSHBUTTON | kChildTab, WS_EX_STATICEDGE, 0},
    {IDC_TEST_DISABLED, ControlClass::Button, "Нельзя", 150, 85, 50, 14, BS_PUSHBUTTON | WS_DISABLED | kChildTab, 0, 0},
    {IDC_TEST_HIDDEN, ControlClass::Button, "Скрыта", 150, 103, 50, 14, BS_PUSHBUTTON, 0, 0},
    {IDC_TEST_LABEL, ControlClass::Static, "Метка:", 7, 140, 60, 8, SS_LEFT, 0, 0},
    {IDC_TEST_GROUP, ControlClass::Button, "Выбор", 7, 63, 100, 50, BS_GROUPBOX | WS_GROUP, 0, 0},
};

const DialogTemplate kDialogs[] = {
    {IDD_TEST_DIALOG, "Проба", 0, 0, 210, 160, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, IDR_TEST_MENU,
     kItems},
};

const MenuTemplateItem kMenuItems[] = {
    {0, "&Игра", 0, MF_POPUP},
    {1, "Старт\tF2", ID_TEST_START, 0},
    {1, "", 0, MF_SEPARATOR},
    {1, "Стоп", ID_TEST_STOP, 0},
    {1, "Серый", ID_TEST_GREYED, MF_GRAYED},
    {0, "Настройки", 0, MF_POPUP},
    {1, "Недоступный", ID_TEST_INERT, MF_DISABLED},
};

const MenuTemplate kMenus[] = {{IDR_TEST_MENU, kMenuItems}};

const AcceleratorTemplateEntry kKeys[] = {
    {FVIRTKEY | FNOINVERT, VK_F2, ID_TEST_KEY_START},
    {FVIRTKEY | FCONTROL, 'S', ID_TEST_KEY_SAVE},
};

const AcceleratorTemplate kAccelerators[] = {{IDR_TEST_KEYS, kKeys}};

const ResourceTable kTable{kDialogs, kMenus, kAccelerators, {}, {}, {}};

}  // namespace

const ResourceTable& TestResources() { return kTable; }
