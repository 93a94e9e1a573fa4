// The classic grey 3-D look: colours and the frames, edges and glyphs that controls are drawn with.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/Types.h"

class CDC;

namespace classic {

inline constexpr COLORREF kFace = RGB(212, 208, 200);
inline constexpr COLORREF kHighlight = RGB(255, 255, 255);
inline constexpr COLORREF kShadow = RGB(128, 128, 128);
inline constexpr COLORREF kDarkShadow = RGB(64, 64, 64);
inline constexpr COLORREF kWindow = RGB(255, 255, 255);
inline constexpr COLORREF kText = RGB(0, 0, 0);
inline constexpr COLORREF kGrayText = RGB(128, 128, 128);
inline constexpr COLORREF kSelection = RGB(10, 36, 106);
inline constexpr COLORREF kSelectionText = RGB(255, 255, 255);

enum class Pressed { No, Yes };
enum class Default { No, Yes };
enum class Flat { No, Yes };
enum class Enabled { No, Yes };
enum class Checked { No, Yes };
enum class Focused { No, Yes };

// A push button's frame and face; returns the rectangle inside the frame, the same pressed or not
// (the caller moves the content of a pressed button one pixel right and down).
RECT DrawPushButtonFrame(CDC& dc, const RECT& rect, Pressed pressed, Default isDefault, Flat flat);
// The edges of the extended styles: client edge (2 px, sunken), static edge (1 px),
// window edge (2 px, raised), dialog-modal frame; each returns the rectangle inside it.
RECT DrawClientEdge(CDC& dc, const RECT& rect);
RECT DrawStaticEdge(CDC& dc, const RECT& rect);
RECT DrawRaisedEdge(CDC& dc, const RECT& rect);
RECT DrawThinBorder(CDC& dc, const RECT& rect, COLORREF color);
void DrawGroupBox(CDC& dc, const RECT& rect, const CString& caption, Enabled enabled);
void DrawRadioButton(CDC& dc, const RECT& rect, const CString& caption, Checked checked, Pressed pressed,
                     Enabled enabled, Focused focused);
void DrawFocusRect(CDC& dc, const RECT& rect);
// Text as a disabled control shows it: embossed white under grey.
void DrawText(CDC& dc, int x, int y, const CString& text, Enabled enabled);
// Centres `text` in `rect` (one line) and draws it; returns where it went.
RECT DrawCenteredText(CDC& dc, const RECT& rect, const CString& text, Enabled enabled);

enum class MessageIcon { None, Error, Question, Exclamation, Information };
inline constexpr int kMessageIconSize = 32;
void DrawMessageIcon(CDC& dc, int x, int y, MessageIcon icon);

}  // namespace classic
