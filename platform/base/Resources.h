// Resources: dialog templates, menus, accelerators, strings and embedded bitmaps, by numeric id.
#pragma once

#include <span>

#include "platform/base/Types.h"

// The window classes a dialog template can name.
enum class ControlClass { Button, Edit, Static, ProgressBar };

// Positions and sizes are dialog units; texts are UTF-8.
struct DialogItemTemplate {
    int id = -1;  // -1 for controls the code never reaches
    ControlClass windowClass = ControlClass::Static;
    const char* text = "";
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    DWORD style = 0;  // WS_CHILD | WS_VISIBLE are added by the dialog
    DWORD exStyle = 0;
    UINT imageId = 0;  // the bitmap of an SS_BITMAP static
};

struct DialogTemplate {
    UINT id = 0;
    const char* caption = "";
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    UINT menuId = 0;
    std::span<const DialogItemTemplate> items;
};

// A menu template as a flat list: `level` 0 for the items of the bar, 1 for the items of
// the popup above them, and so on.
struct MenuTemplateItem {
    int level = 0;
    const char* text = "";
    UINT id = 0;
    UINT flags = 0;
};
struct MenuTemplate {
    UINT id = 0;
    std::span<const MenuTemplateItem> items;
};

struct AcceleratorTemplateEntry {
    BYTE flags = 0;
    UINT key = 0;
    UINT command = 0;
};
struct AcceleratorTemplate {
    UINT id = 0;
    std::span<const AcceleratorTemplateEntry> entries;
};

struct StringResource {
    UINT id = 0;
    const char* text = "";
};

// A file embedded in the binary at build time: a PNG or BMP for bitmaps, a BMP for icons. A
// bitmap may come at several densities under one id, as an icon comes in several sizes: the
// density is how many of its pixels stand for one pixel at factor 1 (1 to 4).
struct BinaryResource {
    UINT id = 0;
    std::span<const unsigned char> bytes;
    int density = 1;
};

struct ResourceTable {
    std::span<const DialogTemplate> dialogs;
    std::span<const MenuTemplate> menus;
    std::span<const AcceleratorTemplate> accelerators;
    std::span<const StringResource> strings;
    std::span<const BinaryResource> bitmaps;
    std::span<const BinaryResource> icons;
};

// Adds a table to the resources that lookups search (the application's, a test's own).
void AddResourceTable(const ResourceTable& table);
void RemoveResourceTable(const ResourceTable& table);

// Lookups of things the code names: a missing id is a programmer's error and asserts,
// naming the id. The Find... forms return nullptr instead, for resources that may be absent.
const DialogTemplate& GetDialogTemplate(UINT id);
const MenuTemplate& GetMenuTemplate(UINT id);
const AcceleratorTemplate& GetAcceleratorTemplate(UINT id);
const StringResource* FindStringResource(UINT id);
// The bitmap drawn for the current factor: of the densities the first table holding `id` has,
// the smallest that is at least the factor (made smaller to fit, never enlarged), else the
// largest there is.
const BinaryResource* FindBitmapResource(UINT id);
const BinaryResource* FindBitmapResource(UINT id, double factor);
const BinaryResource* FindIconResource(UINT id);

// Dialog units to pixels with the base units of the dialog font: 6 x 13 pixels at factor 1,
// those of the font's size at the current factor otherwise (see Scale.h).
inline constexpr int kBaseUnitX = 6;
inline constexpr int kBaseUnitY = 13;
int MulDiv(int number, int numerator, int denominator);  // rounded to the nearest, as the classic one
RECT DialogUnitsToPixels(int x, int y, int cx, int cy);
RECT DialogUnitsToPixels(int x, int y, int cx, int cy, SIZE baseUnits);
