// Reads the screen density as a scale factor.
#include "platform/backend/x11/X11Scale.h"

#include <cmath>
#include <cstdlib>

#include "platform/base/Scale.h"

double ScaleFromDpiResource(const char* resourceManagerString) {
    // Without a resource string, or with one Xrm cannot parse, the scale stays at 1.
    if (resourceManagerString == nullptr) {
        return 1.0;
    }
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(resourceManagerString);
    if (database == nullptr) {
        return 1.0;
    }
    double scale = 1.0;
    char* type = nullptr;
    XrmValue value{};
    // The string must start with a positive, finite number, so "abc" or "0" keep the scale at 1.
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) == True && value.addr != nullptr) {
        char* end = nullptr;
        const double dpi = std::strtod(value.addr, &end);
        if (end != value.addr && std::isfinite(dpi) && dpi > 0) {
            scale = scale::FromDpi(dpi);
        }
    }
    // `value.addr` points into the database, so the number is parsed before the database is
    // destroyed.
    XrmDestroyDatabase(database);
    return scale;
}
