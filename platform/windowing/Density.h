// A new density while the game runs: the factor that fits the screen, and the windows of a
// template laid out again at it.
#pragma once

#include "platform/base/Types.h"
#include "platform/windowing/Window.h"

class Backend;

namespace density {

// The pixel size at the current factor of a captioned window whose client area a template gives
// as `clientUnits` dialog units, with its menu bar when it has one; the frame is not counted.
SIZE TemplateWindowSize(SIZE clientUnits, bool menuBar);

// The largest factor, from `requested` down in steps and never below 1, at which such a window
// with the desktop's frame (or the one the window system draws) fits the backend's work area.
// Both the start and every later change of density choose the factor here; the current factor is
// left as it was.
double FittingFactor(Backend& backend, double requested, SIZE clientUnits, bool menuBar);

// A template's picture static takes bitmap `imageId` from the set of the current factor's
// density, at the size the dialog's units give it, and the size of its picture; FALSE when the
// resources hold no such bitmap.
bool TakeTemplatePicture(Window& control, UINT imageId);

// What every window does by default when the factor changed: one made from a template takes its
// rectangle (a top-level window its client size, keeping its top-left) and its picture from the
// template again; a window made in code is left to its owner's answer to the change.
void ApplyTemplate(Window& window);

}  // namespace density
