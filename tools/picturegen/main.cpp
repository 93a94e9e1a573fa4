// Generates every bitmap and icon of the game into a repository tree: picturegen <root> [--look <folder>].
// Each bitmap is drawn at every density the game picks from (pixels for each pixel at factor 1):
// the factors up to 4 take the set at their own density, or the next finer one made smaller.
#include "AppIcon.h"
#include "DialogButtons.h"
#include "ElfScene.h"
#include "Logo.h"
#include "NumbersPreview.h"
#include "OnceScene.h"
#include "OutputWriter.h"
#include "PictureSet.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <string>

namespace {

// Each factor here is drawn in turn by the loop in main, so every bitmap below is written once for
// each entry.
constexpr int kDensities[] = {1, 2, 3, 4};

// Piece 1 gets identifier 129 and pieces 2 to 16 get 131 to 145 (number 2 gives 129 + 2 = 131), so
// 130 is skipped; every piece carries the same 45 and 51 as the blank tile canvas written as 146.
std::array<BitmapEntry, 16> oncePieces()
{
    std::array<BitmapEntry, 16> pieces{};
    for (int number = 1; number <= 16; ++number)
        pieces[number - 1] = {number == 1 ? 129 : 129 + number, 45, 51};
    return pieces;
}

// Elf pieces differ in size; all are centred on their cells and overlap them a little.
std::array<BitmapEntry, 16> elfPieces()
{
    std::array<BitmapEntry, 16> pieces{};
    // The defaults give pieces 1 to 16 the identifiers 148 to 163 with 52 and 60. The overrides
    // below keep each identifier (pieces[3] is piece 4, 147 + 4 = 151) and change only the two
    // size values.
    for (int number = 1; number <= 16; ++number)
        pieces[number - 1] = {147 + number, 52, 60};
    pieces[0] = {148, 53, 61};
    pieces[1] = {149, 50, 58};
    pieces[3] = {151, 50, 58};
    pieces[12] = {160, 53, 60};
    pieces[15] = {163, 52, 59};
    return pieces;
}

}

int main(int argumentCount, char** arguments)
{
    // Accepts just the root, or the root plus --look and a folder; three arguments, or any other
    // second word, fall through to the usage line and exit code 2.
    if (argumentCount != 2 && !(argumentCount == 4 && std::string(arguments[2]) == "--look")) {
        std::fprintf(stderr, "usage: %s <repository root> [--look <folder for PNG copies>]\n", arguments[0]);
        return 2;
    }
    try {
        std::optional<std::filesystem::path> lookFolder;
        if (argumentCount == 4)
            lookFolder = arguments[3];
        const OutputWriter output(arguments[1], lookFolder);

        const OnceScene once;
        const ElfScene elf;
        const DialogButtons buttons;
        for (const int density : kDensities) {
            // The picture sets and the fixed bitmaps are rebuilt at each density, so each
            // identifier is written once per factor in kDensities.
            PictureSet("once", once, oncePieces(), {164, 196, 210}).generate(output, density);
            PictureSet("elf", elf, elfPieces(), {165, 210, 214}).generate(output, density);
            // The blank tile of both picture sets.
            output.bitmap(146, Canvas(45 * density, 51 * density, rgb(255, 255, 255)), density);
            output.bitmap(166, NumbersPreview().make(density), density);
            output.bitmap(167, Logo().make(density), density);
            output.bitmap(174, buttons.make(U"OK", ButtonState::Up, density), density);
            output.bitmap(175, buttons.make(U"OK", ButtonState::Pressed, density), density);
            output.bitmap(176, buttons.make(U"CANCEL", ButtonState::Up, density), density);
            output.bitmap(177, buttons.make(U"CANCEL", ButtonState::Pressed, density), density);
            std::printf("density %d drawn\n", density);
        }
        // The look copies are drawn at density 1, except logo@2x, which is drawn at density 2 so
        // the two logo renderings can be compared.
        output.look("numbers-preview", NumbersPreview().make(1), 2);
        output.look("logo", Logo().make(1), 2);
        output.look("logo@2x", Logo().make(2), 1);

        const Canvas okUp = buttons.make(U"OK", ButtonState::Up, 1);
        const Canvas okPressed = buttons.make(U"OK", ButtonState::Pressed, 1);
        const Canvas cancelUp = buttons.make(U"CANCEL", ButtonState::Up, 1);
        const Canvas cancelPressed = buttons.make(U"CANCEL", ButtonState::Pressed, 1);
        // The sheet keeps 4 pixels of margin around and between the four buttons: 4 + width + 4 +
        // width + 4 gives 2 * width + 12, and the second column starts at width + 8.
        Canvas buttonSheet(2 * DialogButtons::width + 12, 2 * DialogButtons::height + 12, rgb(18, 35, 63));
        buttonSheet.paste(okUp, 4, 4);
        buttonSheet.paste(okPressed, DialogButtons::width + 8, 4);
        buttonSheet.paste(cancelUp, 4, DialogButtons::height + 8);
        buttonSheet.paste(cancelPressed, DialogButtons::width + 8, DialogButtons::height + 8);
        output.look("buttons", buttonSheet, 4);

        const AppIcon icon;
        // The window icon is written at 32 and 16 with magenta keying, while the desktop icons
        // below are written as RGBA at each listed size.
        output.icon("147", AppIcon::magentaKeyed(icon.make(32)));
        output.icon("147-16", AppIcon::magentaKeyed(icon.make(16)));
        output.look("icon-32", AppIcon::magentaKeyed(icon.make(32)), 8);
        output.look("icon-16", AppIcon::magentaKeyed(icon.make(16)), 8);
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
            output.desktopIcon(size, AppIcon::rgba(icon.make(size)));
    } catch (const std::exception& error) {
        // Any exception from drawing or writing ends the run with exit code 1, and whatever was
        // written before it stays.
        std::fprintf(stderr, "picturegen: %s\n", error.what());
        return 1;
    }
    return 0;
}
