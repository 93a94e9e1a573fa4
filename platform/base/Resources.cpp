// The registry of resource tables, lookups by id, and the conversion of dialog units to pixels.
#include "platform/base/Resources.h"
#include "platform/base/Scale.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/base/ProgrammerError.h"

namespace {

// The tables that lookups search, the latest added first, so that a test's table can stand in
// front of the application's.
std::vector<const ResourceTable*>& RegisteredTables() {
    static std::vector<const ResourceTable*> tables;
    return tables;
}

// A resource the code names but nobody provides is a programmer's error; it stops the program
// in every build, naming what is missing, instead of drawing a blank.
[[noreturn]] void MissingResource(const char* kind, UINT id) {
    FailProgrammerError("%s %u is missing", kind, id);
}

template <typename Entry, typename Member>
const Entry* FindById(Member member, UINT id) {
    const auto& tables = RegisteredTables();
    for (auto table = tables.rbegin(); table != tables.rend(); ++table) {
        for (const Entry& entry : (*table)->*member) {
            if (entry.id == id) {
                return &entry;
            }
        }
    }
    return nullptr;
}

}  // namespace

void AddResourceTable(const ResourceTable& table) {
    auto& tables = RegisteredTables();
    if (std::find(tables.begin(), tables.end(), &table) == tables.end()) {
        tables.push_back(&table);
    }
}

void RemoveResourceTable(const ResourceTable& table) {
    auto& tables = RegisteredTables();
    tables.erase(std::remove(tables.begin(), tables.end(), &table), tables.end());
}

const DialogTemplate& GetDialogTemplate(UINT id) {
    const DialogTemplate* found = FindById<DialogTemplate>(&ResourceTable::dialogs, id);
    if (found == nullptr) {
        MissingResource("dialog template", id);
    }
    return *found;
}

const MenuTemplate& GetMenuTemplate(UINT id) {
    const MenuTemplate* found = FindById<MenuTemplate>(&ResourceTable::menus, id);
    if (found == nullptr) {
        MissingResource("menu", id);
    }
    return *found;
}

const AcceleratorTemplate& GetAcceleratorTemplate(UINT id) {
    const AcceleratorTemplate* found = FindById<AcceleratorTemplate>(&ResourceTable::accelerators, id);
    if (found == nullptr) {
        MissingResource("accelerator table", id);
    }
    return *found;
}

const StringResource* FindStringResource(UINT id) {
    return FindById<StringResource>(&ResourceTable::strings, id);
}

const BinaryResource* FindBitmapResource(UINT id) { return FindBitmapResource(id, scale::Factor()); }

const BinaryResource* FindBitmapResource(UINT id, double factor) {
    const auto& tables = RegisteredTables();
    for (auto table = tables.rbegin(); table != tables.rend(); ++table) {
        const BinaryResource* finest = nullptr;
        const BinaryResource* fitting = nullptr;  // the smallest density that is at least the factor
        for (const BinaryResource& entry : (*table)->bitmaps) {
            if (entry.id != id) {
                continue;
            }
            if (finest == nullptr || entry.density > finest->density) {
                finest = &entry;
            }
            if (entry.density >= factor && (fitting == nullptr || entry.density < fitting->density)) {
                fitting = &entry;
            }
        }
        if (finest != nullptr) {
            return fitting != nullptr ? fitting : finest;
        }
    }
    return nullptr;
}

const BinaryResource* FindIconResource(UINT id) {
    return FindById<BinaryResource>(&ResourceTable::icons, id);
}

int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) {
        return -1;
    }
    const std::int64_t product = static_cast<std::int64_t>(number) * numerator;
    const bool negative = (product < 0) != (denominator < 0);
    const std::uint64_t magnitude = product < 0 ? 0 - static_cast<std::uint64_t>(product) : static_cast<std::uint64_t>(product);
    const std::uint64_t divisor = denominator < 0 ? 0 - static_cast<std::uint64_t>(static_cast<std::int64_t>(denominator))
                                                  : static_cast<std::uint64_t>(denominator);
    // Halves round away from zero, as the classic function does.
    const std::uint64_t quotient = (magnitude + divisor / 2) / divisor;
    if (quotient > static_cast<std::uint64_t>(INT32_MAX) + (negative ? 1 : 0)) {
        return -1;
    }
    return negative ? static_cast<int>(-static_cast<std::int64_t>(quotient)) : static_cast<int>(quotient);
}

RECT DialogUnitsToPixels(int x, int y, int cx, int cy) {
    return DialogUnitsToPixels(x, y, cx, cy, scale::DialogBaseUnits());
}

RECT DialogUnitsToPixels(int x, int y, int cx, int cy, SIZE baseUnits) {
    RECT rect;
    // Position and size are rounded each on its own, so equal sizes give equal pixels.
    rect.left = MulDiv(x, baseUnits.cx, 4);
    rect.right = rect.left + MulDiv(cx, baseUnits.cx, 4);
    rect.top = MulDiv(y, baseUnits.cy, 8);
    rect.bottom = rect.top + MulDiv(cy, baseUnits.cy, 8);
    return rect;
}
