// The button window class: push, default, flat, bitmap, owner-drawn and radio buttons and
// group boxes; their mouse and Space key behaviour and their classic look.
#include <cmath>
#include <optional>

#include "platform/base/Resources.h"
#include "platform/base/Scale.h"
#include "platform/windowing/AccessibleTree.h"
#include "platform/windowing/ClassProcedures.h"
#include "platform/graphics/ClassicLook.h"
#include "platform/graphics/ControlText.h"
#include "platform/graphics/DC.h"
#include "platform/windowing/WindowSystem.h"

namespace {

void SetPressed(Window& window, bool pressed) {
    if (window.button.pressed != pressed) {
        window.button.pressed = pressed;
        window_system::Invalidate(&window, nullptr, false);
    }
}

// What a click does: an auto radio button checks itself and clears the others of its
// group; then the parent hears BN_CLICKED.
void Click(Window& window) {
    if (window.IsRadio()) {
        for (Window* sibling : window_system::GroupOf(window)) {
            if (sibling != &window && sibling->IsRadio() && sibling->button.check != BST_UNCHECKED) {
                AccessibleChangeScope change(*sibling);
                sibling->button.check = BST_UNCHECKED;
                window_system::Invalidate(sibling, nullptr, false);
            }
        }
        if (window.button.check != BST_CHECKED) {
            AccessibleChangeScope change(window);
            window.button.check = BST_CHECKED;
            window_system::Invalidate(&window, nullptr, false);
        }
    }
    window_system::NotifyParent(window, BN_CLICKED);
}

bool HasFocusCue(const Window& window) {
    return window_system::GetFocus() == &window && window.Root()->top->showFocusCues;
}

// The dark default frame follows the keyboard, as Enter does: a focused push button wears it,
// and the default button wears it while no other push button has the focus.
bool LooksDefault(const Window& window) {
    const Window* focus = window_system::GetFocus();
    if (focus == &window) {
        return true;
    }
    const bool otherButtonFocused = focus != nullptr && focus->parent == window.parent && focus->IsPushButtonLike();
    return window.ButtonType() == BS_DEFPUSHBUTTON && !otherButtonFocused;
}

// The focus moving from `from` to `to` moves the default frame: the two repaint themselves,
// and a default button repaints only when its frame comes or goes with the move.
void RepaintDefaultFrames(Window& window, const Window* from, const Window* to) {
    if (window.parent == nullptr || !window.IsPushButtonLike()) {
        return;
    }
    const auto takesFrame = [&window](const Window* focus) {
        return window_system::IsAlive(focus) && focus->parent == window.parent && focus->IsPushButtonLike();
    };
    if (takesFrame(from) == takesFrame(to)) {
        return;
    }
    for (const auto& sibling : window.parent->children) {
        if (sibling->kind == WindowKind::Button && sibling->ButtonType() == BS_DEFPUSHBUTTON) {
            window_system::Invalidate(sibling.get(), nullptr, false);
        }
    }
}

std::uint64_t Fingerprint(const Image& image) {
    std::uint64_t hash = 1469598103934665603ull;
    for (const std::uint32_t pixel : image.Pixels()) {
        hash = (hash ^ pixel) * 1099511628211ull;
    }
    return hash ^ (static_cast<std::uint64_t>(image.Width()) << 32) ^ static_cast<std::uint64_t>(image.Height());
}

// Where the button's picture lies: for each axis, the place in the picture's own pixels of the
// client area's pixels. A template's button lays the picture out as at factor 1, centred on its
// client area there, and takes every pixel through the dialog's units from there: the pictures
// of neighbouring tiles then join into one, whatever the rounding of their places. A picture of
// a finer density has that many pixels for each pixel at factor 1.
struct PicturePlace {
    ResampleAxis x;
    ResampleAxis y;
};

PicturePlace PlacePicture(const Window& window, const Image& image, const RECT& client) {
    const SIZE units = scale::DialogBaseUnits();
    const double unitX = static_cast<double>(kBaseUnitX) / units.cx;  // pixels at factor 1 per pixel now
    const double unitY = static_cast<double>(kBaseUnitY) / units.cy;
    const int density = image.Density();
    const int widthAtOne = image.Width() / density;
    const int heightAtOne = image.Height() / density;
    const RECT insets = window_system::EdgeInsets(window);
    double originX = 0;  // where the picture's top-left lies, in pixels at factor 1 ...
    double originY = 0;
    double clientX = 0;  // ... and where the client area's top-left lies, in pixels now
    double clientY = 0;
    const RECT& units1 = window.dialogUnits;
    if (units1.right > units1.left && window.parent != nullptr) {
        const RECT atOne = DialogUnitsToPixels(units1.left, units1.top, units1.right - units1.left,
                                               units1.bottom - units1.top, SIZE{kBaseUnitX, kBaseUnitY});
        const int edgeAtOne = insets.left / scale::Line();
        const int clientWidthAtOne = atOne.right - atOne.left - 2 * edgeAtOne;
        const int clientHeightAtOne = atOne.bottom - atOne.top - 2 * edgeAtOne;
        originX = atOne.left + edgeAtOne + (clientWidthAtOne - widthAtOne) / 2;
        originY = atOne.top + edgeAtOne + (clientHeightAtOne - heightAtOne) / 2;
        clientX = window.rect.left + insets.left;
        clientY = window.rect.top + insets.top;
    } else {
        // A button made in code: the picture scaled with the dialog's units and centred.
        originX = (client.right * unitX - widthAtOne) / 2;
        originY = (client.bottom * unitY - heightAtOne) / 2;
    }
    // A client pixel's centre lies (clientX + x + 0.5) x unitX - originX pixels at factor 1 into
    // the picture, and `density` times as many of the picture's own.
    return PicturePlace{ResampleAxis{((clientX + 0.5) * unitX - originX) * density - 0.5, unitX * density},
                        ResampleAxis{((clientY + 0.5) * unitY - originY) * density - 0.5, unitY * density}};
}

// A picture drawn for the current factor sits on whole pixels with nothing to scale: its own
// pixels go to the screen as they are, at this offset from the client area.
std::optional<POINT> PixelForPixel(const PicturePlace& place) {
    constexpr double kNear = 1e-6;
    const auto whole = [](double value) { return std::fabs(value - std::round(value)) < kNear; };
    if (std::fabs(place.x.step - 1) > kNear || std::fabs(place.y.step - 1) > kNear || !whole(place.x.start) ||
        !whole(place.y.start)) {
        return std::nullopt;
    }
    return POINT{-static_cast<int>(std::lround(place.x.start)), -static_cast<int>(std::lround(place.y.start))};
}

// The button's picture at the current factor, covering its client area (transparent where the
// picture does not reach), kept until the picture or the size changes.
const Image& ScaledImage(Window& window, const Image& image, const RECT& client, const PicturePlace& place) {
    ButtonState& state = window.button;
    const std::uint64_t fingerprint = Fingerprint(image);
    if (state.scaledFrom == &image && state.scaledFingerprint == fingerprint &&
        state.scaledImage.Width() == client.right && state.scaledImage.Height() == client.bottom) {
        return state.scaledImage;
    }
    state.scaledImage = Resample(image, client.right, client.bottom, place.x, place.y);
    state.scaledFrom = &image;
    state.scaledFingerprint = fingerprint;
    return state.scaledImage;
}

void PaintPushButton(Window& window, CDC& dc, const RECT& client, classic::Enabled enabled) {
    const bool pressed = window.button.pressed;
    const RECT inner = classic::DrawPushButtonFrame(
        dc, client, pressed ? classic::Pressed::Yes : classic::Pressed::No,
        LooksDefault(window) ? classic::Default::Yes : classic::Default::No,
        (window.style & BS_FLAT) != 0 ? classic::Flat::Yes : classic::Flat::No);
    const int shift = pressed ? scale::Line() : 0;
    if ((window.style & BS_BITMAP) != 0) {
        // The picture is centred on the whole button and the frame stays over it.
        if (const Image* image = window.button.image; image != nullptr && !image->IsEmpty()) {
            const RECT previous = dc.IntersectClip(inner);
            if (scale::Factor() == 1.0 && image->Density() == 1) {
                const int x = (client.right - client.left - image->Width()) / 2 + shift;
                const int y = (client.bottom - client.top - image->Height()) / 2 + shift;
                dc.DrawImage(x, y, image);
            } else if (const PicturePlace place = PlacePicture(window, *image, client);
                       const std::optional<POINT> offset = PixelForPixel(place)) {
                dc.DrawImage(offset->x + shift, offset->y + shift, image);
            } else {
                dc.DrawImage(shift, shift, &ScaledImage(window, *image, client, place));
            }
            dc.RestoreClip(previous);
        }
    } else {
        CRect textRect(inner);
        textRect.OffsetRect(shift, shift);
        dc.SetBkMode(TRANSPARENT);
        classic::DrawCenteredText(dc, textRect, StripMnemonic(window.text), enabled);
    }
    if (HasFocusCue(window)) {
        CRect focusRect(inner);
        focusRect.DeflateRect(scale::Line(), scale::Line());
        classic::DrawFocusRect(dc, focusRect);
    }
}

void PaintOwnerDrawn(Window& window, CDC& dc, const RECT& client) {
    DRAWITEMSTRUCT drawItem;
    drawItem.CtlType = ODT_BUTTON;
    drawItem.CtlID = static_cast<UINT>(window.id);
    drawItem.itemAction = ODA_DRAWENTIRE;
    drawItem.itemState = (window.button.pressed ? ODS_SELECTED : 0) |
                         (window_system::GetFocus() == &window ? ODS_FOCUS : 0) |
                         ((window.style & WS_DISABLED) != 0 ? ODS_DISABLED : 0);
    drawItem.hwndItem = &window;
    drawItem.pDC = &dc;
    drawItem.rcItem = client;
    window_system::Send(window.parent, WM_DRAWITEM, static_cast<WPARAM>(window.id), reinterpret_cast<LPARAM>(&drawItem));
}

void Paint(Window& window, CDC& dc) {
    const RECT client = window_system::ClientRect(window);
    const classic::Enabled enabled = (window.style & WS_DISABLED) == 0 ? classic::Enabled::Yes : classic::Enabled::No;
    switch (window.ButtonType()) {
    case BS_GROUPBOX:
        classic::DrawGroupBox(dc, client, StripMnemonic(window.text), enabled);
        break;
    case BS_AUTORADIOBUTTON:
        dc.FillSolidRect(client, classic::kFace);
        classic::DrawRadioButton(dc, client, StripMnemonic(window.text),
                                 window.button.check == BST_CHECKED ? classic::Checked::Yes : classic::Checked::No,
                                 window.button.pressed ? classic::Pressed::Yes : classic::Pressed::No, enabled,
                                 HasFocusCue(window) ? classic::Focused::Yes : classic::Focused::No);
        break;
    case BS_OWNERDRAW:
        PaintOwnerDrawn(window, dc, client);
        break;
    default:
        PaintPushButton(window, dc, client, enabled);
        break;
    }
}

bool InsideClient(const Window& window, LPARAM lParam) {
    const POINT point{static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))),
                      static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam)))};
    return CRect(window_system::ClientRect(window)).PtInRect(point);
}

}  // namespace

LRESULT ButtonProcedure(Window& window, UINT message, WPARAM wParam, LPARAM lParam) {
    ButtonState& state = window.button;
    switch (message) {
    case WM_PAINT:
        return PaintControl(window, &Paint);
    case WM_ERASEBKGND:
        return TRUE;  // buttons paint all of themselves; group boxes leave their inside alone
    case WM_LBUTTONDOWN:
        if (window.IsGroupBox()) {
            return 0;
        }
        window_system::SetFocus(&window);
        window_system::SetCapture(&window);
        state.tracking = true;
        SetPressed(window, true);
        return 0;
    case WM_MOUSEMOVE:
        if (state.tracking) {
            SetPressed(window, InsideClient(window, lParam));
        }
        return 0;
    case WM_LBUTTONUP:
        if (state.tracking) {
            state.tracking = false;
            const bool clicked = InsideClient(window, lParam);
            window_system::ReleaseCapture();
            SetPressed(window, false);
            if (clicked) {
                Click(window);
            }
        }
        return 0;
    case WM_CAPTURECHANGED:
        if (state.tracking) {
            state.tracking = false;
            SetPressed(window, false);
        }
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && !window.IsGroupBox() && !state.spacePressed) {
            state.spacePressed = true;
            SetPressed(window, true);
        }
        return 0;
    case WM_KEYUP:
        if (wParam == VK_SPACE && state.spacePressed) {
            state.spacePressed = false;
            SetPressed(window, false);
            Click(window);
        }
        return 0;
    case WM_SETFOCUS:
        window_system::Invalidate(&window, nullptr, false);
        RepaintDefaultFrames(window, reinterpret_cast<const Window*>(wParam), &window);
        return 0;
    case WM_KILLFOCUS:
        state.spacePressed = false;
        if (!state.tracking) {
            SetPressed(window, false);
        }
        window_system::Invalidate(&window, nullptr, false);
        RepaintDefaultFrames(window, &window, reinterpret_cast<const Window*>(wParam));
        return 0;
    case WM_ENABLE:
        window_system::Invalidate(&window, nullptr, false);
        return 0;
    case BM_GETCHECK:
        return state.check;
    case BM_SETCHECK:
        if (state.check != static_cast<int>(wParam)) {
            AccessibleChangeScope change(window);
            state.check = static_cast<int>(wParam);
            window_system::Invalidate(&window, nullptr, false);
        }
        return 0;
    case BM_GETSTATE:
        return state.check | (state.pressed ? BST_PUSHED : 0) | (window_system::GetFocus() == &window ? BST_FOCUS : 0);
    case BM_SETSTATE:
        SetPressed(window, wParam != 0);
        return 0;
    case BM_SETSTYLE:
        window.style = (window.style & ~BS_TYPEMASK) | (static_cast<DWORD>(wParam) & BS_TYPEMASK);
        if (lParam != 0) {
            window_system::Invalidate(&window, nullptr, true);
            WindowSystem::Current().PaintWindowNow(&window);
        }
        return 0;
    case BM_CLICK:
        Click(window);
        return 0;
    case BM_GETIMAGE:
        return reinterpret_cast<LRESULT>(state.image);
    case BM_SETIMAGE: {
        HBITMAP previous = state.image;
        state.image = reinterpret_cast<HBITMAP>(lParam);
        window_system::Invalidate(&window, nullptr, false);
        return reinterpret_cast<LRESULT>(previous);
    }
    default:
        return DefaultWindowProcedure(window, message, wParam, lParam);
    }
}
