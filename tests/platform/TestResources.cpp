// The window-system tests' resource table.
#include "TestResources.h"

#include <cstdint>
#include <vector>

#include "platform/windowing/Menu.h"

namespace {

// An uncompressed 24-bit BMP file of one colour.
std::vector<unsigned char> SolidBmp(int width, int height, unsigned char red, unsigned char green, unsigned char blue) {
    // Each BMP pixel row is padded up to a multiple of 4 bytes: width 20 gives 60 bytes, already
    // aligned, while width 5 gives 15, rounded to 16.
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    const int dataSize = rowBytes * height;
    // The 54 bytes are the 14-byte BMP file header plus the 40-byte info header; for 20 x 10 the
    // file is 54 + 600 = 654 bytes.
    std::vector<unsigned char> file(54 + static_cast<std::size_t>(dataSize), 0);
    const auto put32 = [&](std::size_t offset, std::uint32_t value) {
        for (int byte = 0; byte < 4; ++byte) {
            file[offset + static_cast<std::size_t>(byte)] = static_cast<unsigned char>(value >> (8 * byte));
        }
    };
    file[0] = 'B';
    file[1] = 'M';
    // These are the standard BMP header fields, stored little-endian by put32: file size, pixel
    // data offset, info header size, width, height, one plane, 24 bits per pixel and the image
    // size.
    put32(2, static_cast<std::uint32_t>(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(width));
    put32(22, static_cast<std::uint32_t>(height));
    file[26] = 1;
    file[28] = 24;
    put32(34, static_cast<std::uint32_t>(dataSize));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t at = 54 + static_cast<std::size_t>(y * rowBytes + x * 3);
            // A 24-bit BMP stores each pixel as blue, green, red, in that order.
            file[at] = blue;
            file[at + 1] = green;
            file[at + 2] = red;
        }
    }
    return file;
}

const std::vector<unsigned char>& RedBmp() {
    // Each bitmap is built once, on first use, and the reference stays valid for the program's
    // run.
    static const std::vector<unsigned char> bytes = SolidBmp(kTestBitmapWidth, kTestBitmapHeight, 255, 0, 0);
    return bytes;
}

const std::vector<unsigned char>& GreenBmp() {
    static const std::vector<unsigned char> bytes = SolidBmp(kTestBitmapWidth, kTestBitmapHeight, 0, 255, 0);
    return bytes;
}

// Only items carrying this style take part in tab order; the read-only edit, the radios, the
// hidden button and the label do not.
constexpr DWORD kChildTab = WS_TABSTOP;

// Each item is given its id, class, caption, x, y, width, height, style, extended style and one
// last field; the entries with WS_GROUP begin a new group.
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

// The first field is the nesting level: 0 opens a top-level popup and the 1 entries below it
// belong to that popup; the text after the tab is the shortcut shown beside the item.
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

// The key commands differ from the menu's, so the log tells F2 and Ctrl+S apart from choosing
// Старт in the menu.
const AcceleratorTemplateEntry kKeys[] = {
    {FVIRTKEY | FNOINVERT, VK_F2, ID_TEST_KEY_START},
    {FVIRTKEY | FCONTROL, 'S', ID_TEST_KEY_SAVE},
};

const AcceleratorTemplate kAccelerators[] = {{IDR_TEST_KEYS, kKeys}};

}  // namespace

const ResourceTable& TestResources() {
    static const BinaryResource bitmaps[] = {
        {IDB_TEST_RED, RedBmp()},
        {IDB_TEST_GREEN, GreenBmp()},
    };
    // The table is built on the first call and then shared; the empty braces leave those resource
    // kinds empty.
    static const ResourceTable table{kDialogs, kMenus, kAccelerators, {}, bitmaps, {}};
    return table;
}
