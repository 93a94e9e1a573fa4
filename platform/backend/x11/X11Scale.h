// The screen's density as a scale factor: from the Xft.dpi resource, in steps of 0.25.
#pragma once

#include "platform/backend/x11/XlibHeaders.h"

// dpi / 96 to the nearest step of 0.25, from 1 to 4; 1 when the resource is missing or bad.
double ScaleFromDpiResource(const char* resourceManagerString);
