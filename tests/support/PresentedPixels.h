// PresentedPixels: which pixels of a window the presents recorded by the headless backend sent
// to the screen, for tests of how much a change repaints.
#pragma once

#include <vector>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/classlib/CWnd.h"

class PresentedPixels {
public:
    // The presents of `window`'s top-level surface since HeadlessBackend::RecordPresents.
    PresentedPixels(const HeadlessBackend& backend, CWnd* window);

    int Rectangles() const { return m_rectangles; }
    // Every pixel of the control was presented.
    bool Covers(CWnd* control) const;
    // Presented pixels that lie outside all of `controls`.
    int CountOutside(const std::vector<CWnd*>& controls) const;
    // Presented pixels outside the client area of `control`: its edges count as outside.
    int CountOutsideClientOf(CWnd* control) const;

private:
    int CountOutside(const std::vector<RECT>& allowed) const;

    int m_width = 0;
    int m_height = 0;
    int m_rectangles = 0;
    std::vector<bool> m_presented;  // framebuffer pixels, row by row
};
