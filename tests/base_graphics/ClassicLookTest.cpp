// Pixels of the classic frames, edges, group box, radio button, focus rectangle and message icons.
#include <gtest/gtest.h>

#include <set>

#include "platform/graphics/ClassicLook.h"
#include "platform/graphics/DC.h"

namespace {

// Opaque ARGB fill. kUntouched below has the same RGB, so any pixel that reads kUntouched was
// never painted.
constexpr std::uint32_t kBackground = 0xFF123456;

struct Canvas {
    Image image;
    CDC dc;
    // The CDC draws straight into the image with origin 0,0 and a clip covering the whole canvas.
    Canvas(int width, int height) : image(width, height, kBackground), dc(&image, POINT{0, 0}, RECT{0, 0, width, height}) {}
    COLORREF At(int x, int y) const {
        const std::uint32_t pixel = image.Pixel(x, y);
        // Repacks the ARGB pixel into a COLORREF and drops alpha, so it can be compared with the
        // palette constants.
        return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
    }
    // Collects the distinct colours over every pixel, for checks that a colour appears somewhere
    // or nowhere.
    std::set<COLORREF> Colours() const {
        std::set<COLORREF> colours;
        for (int y = 0; y < image.Height(); ++y) {
            for (int x = 0; x < image.Width(); ++x) {
                colours.insert(At(x, y));
            }
        }
        return colours;
    }
};

constexpr COLORREF kUntouched = RGB(0x12, 0x34, 0x56);

// Compares the four fields one by one.
bool SameRect(const RECT& first, const RECT& second) {
    return first.left == second.left && first.top == second.top && first.right == second.right &&
           first.bottom == second.bottom;
}

}  // namespace

using namespace classic;

// In the 6x5 rectangle the top-left colour covers the top row for x 0 to 4 and the left column for
// y 0 to 3. The far corners (5,0) and (0,4) go to the bottom-right colour, and the inside stays
// unpainted.
TEST(ClassicLook, Draw3dRectGivesTheFarCornersToTheBottomRightColour) {
    Canvas canvas(6, 5);
    canvas.dc.Draw3dRect(RECT{0, 0, 6, 5}, RGB(255, 0, 0), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(4, 0), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(5, 0), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(0, 3), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(0, 4), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(5, 4), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(2, 2), kUntouched);
}

TEST(ClassicLook, PushButtonFrames) {
    const struct {
        const char* name;
        Pressed pressed;
        Default isDefault;
        Flat flat;
        // Along the diagonal from the top-left corner, then the bottom-right corner's colours inward.
        std::vector<COLORREF> topLeft;
        std::vector<COLORREF> bottomRight;
        RECT content;
    } cases[] = {
        {"normal", Pressed::No, Default::No, Flat::No, {kHighlight, kFace, kFace}, {kDarkShadow, kShadow, kFace},
         RECT{2, 2, 18, 12}},
        {"default", Pressed::No, Default::Yes, Flat::No, {kText, kHighlight, kFace, kFace},
         {kText, kDarkShadow, kShadow, kFace}, RECT{3, 3, 17, 11}},
        {"pressed", Pressed::Yes, Default::No, Flat::No, {kShadow, kFace, kFace}, {kShadow, kFace, kFace},
         RECT{2, 2, 18, 12}},
        {"pressed default", Pressed::Yes, Default::Yes, Flat::No, {kText, kShadow, kFace}, {kText, kShadow, kFace},
         RECT{3, 3, 17, 11}},
        {"flat", Pressed::No, Default::No, Flat::Yes, {kText, kFace, kFace}, {kText, kFace, kFace},
         RECT{1, 1, 19, 13}},
    };
    for (const auto& entry : cases) {
        Canvas canvas(20, 14);
        const RECT content = DrawPushButtonFrame(canvas.dc, RECT{0, 0, 20, 14}, entry.pressed, entry.isDefault, entry.flat);
        EXPECT_TRUE(SameRect(content, entry.content)) << entry.name << " content " << content.left << ","
                                                      << content.top << "," << content.right << "," << content.bottom;
        for (int step = 0; step < static_cast<int>(entry.topLeft.size()); ++step) {
            EXPECT_EQ(canvas.At(step, step), entry.topLeft[step]) << entry.name << " top-left " << step;
            EXPECT_EQ(canvas.At(10, step), entry.topLeft[step]) << entry.name << " top edge " << step;
        }
        for (int step = 0; step < static_cast<int>(entry.bottomRight.size()); ++step) {
            EXPECT_EQ(canvas.At(19 - step, 13 - step), entry.bottomRight[step]) << entry.name << " bottom-right " << step;
            EXPECT_EQ(canvas.At(10, 13 - step), entry.bottomRight[step]) << entry.name << " bottom edge " << step;
        }
        // The frame together with the face fill must cover all 20x14 pixels.
        EXPECT_EQ(canvas.Colours().count(kUntouched), 0u) << entry.name << ": the whole button is painted";
    }
}

TEST(ClassicLook, Edges) {
    // Three edges sit side by side, ten pixels each. The client edge and the raised edge are two
    // pixels thick and return the rectangle inset by 2, while the static edge is one pixel thick
    // and insets by 1.
    Canvas canvas(30, 10);
    EXPECT_TRUE(SameRect(DrawClientEdge(canvas.dc, RECT{0, 0, 10, 10}), RECT{2, 2, 8, 8}));
    EXPECT_EQ(canvas.At(0, 0), kShadow);
    EXPECT_EQ(canvas.At(9, 9), kHighlight);
    EXPECT_EQ(canvas.At(1, 1), kDarkShadow);
    EXPECT_EQ(canvas.At(8, 8), kFace);
    EXPECT_EQ(canvas.At(2, 2), kUntouched);

    EXPECT_TRUE(SameRect(DrawStaticEdge(canvas.dc, RECT{10, 0, 20, 10}), RECT{11, 1, 19, 9}));
    EXPECT_EQ(canvas.At(10, 5), kShadow);
    EXPECT_EQ(canvas.At(15, 0), kShadow);
    EXPECT_EQ(canvas.At(19, 5), kHighlight);
    EXPECT_EQ(canvas.At(15, 9), kHighlight);
    EXPECT_EQ(canvas.At(11, 1), kUntouched);

    EXPECT_TRUE(SameRect(DrawRaisedEdge(canvas.dc, RECT{20, 0, 30, 10}), RECT{22, 2, 28, 8}));
    EXPECT_EQ(canvas.At(20, 0), kFace);
    EXPECT_EQ(canvas.At(21, 1), kHighlight);
    EXPECT_EQ(canvas.At(28, 8), kShadow);
    EXPECT_EQ(canvas.At(29, 9), kDarkShadow);
}

TEST(ClassicLook, GroupBoxIsAnEtchedLineBrokenByItsCaption) {
    Canvas canvas(120, 60);
    // The canvas is filled with the face colour first, so the break under the caption can be told
    // apart from a drawn line.
    canvas.dc.FillSolidRect(RECT{0, 0, 120, 60}, kFace);
    DrawGroupBox(canvas.dc, RECT{0, 0, 120, 60}, CString("Режим"), Enabled::Yes);
    const CSize text = canvas.dc.GetTextExtent(CString("Режим"));
    // The top line lies at half the caption's height.
    const int line = text.cy / 2;
    // Shadow above highlight on the top, the left, the right and the bottom.
    EXPECT_EQ(canvas.At(100, line), kShadow);
    EXPECT_EQ(canvas.At(100, line + 1), kHighlight);
    EXPECT_EQ(canvas.At(0, 30), kShadow);
    EXPECT_EQ(canvas.At(1, 30), kHighlight);
    EXPECT_EQ(canvas.At(118, 30), kShadow);
    EXPECT_EQ(canvas.At(119, 30), kHighlight);
    EXPECT_EQ(canvas.At(60, 58), kShadow);
    EXPECT_EQ(canvas.At(60, 59), kHighlight);
    // Before the caption the line runs; under the caption it is broken, and the caption is black.
    EXPECT_EQ(canvas.At(4, line), kShadow);
    bool black = false;
    for (int x = 8; x < 8 + text.cx; ++x) {
        EXPECT_NE(canvas.At(x, line + 1), kHighlight) << x;
        for (int y = 0; y < text.cy; ++y) {
            black = black || canvas.At(x, y) == kText;
        }
    }
    EXPECT_TRUE(black);
    EXPECT_EQ(canvas.At(8 + text.cx + 3, line), kShadow);
}

TEST(ClassicLook, RadioButtonStates) {
    const struct {
        Checked checked;
        Pressed pressed;
        Enabled enabled;
        COLORREF centre;
        COLORREF well;
    } cases[] = {
        {Checked::No, Pressed::No, Enabled::Yes, kWindow, kWindow},
        {Checked::Yes, Pressed::No, Enabled::Yes, kText, kWindow},
        {Checked::Yes, Pressed::Yes, Enabled::Yes, kText, kFace},
        {Checked::Yes, Pressed::No, Enabled::No, kGrayText, kFace},
    };
    for (const auto& entry : cases) {
        Canvas canvas(80, 16);
        DrawRadioButton(canvas.dc, RECT{0, 0, 80, 16}, CString("Обычный"), entry.checked, entry.pressed,
                        entry.enabled, Focused::No);
        // The glyph is 12 x 12, centred vertically: rows 2 to 13.
        EXPECT_EQ(canvas.At(5, 7), entry.centre);
        EXPECT_EQ(canvas.At(2, 6), entry.well);
        // The ring colours stay the same in every state.
        EXPECT_EQ(canvas.At(5, 2), kShadow);
        EXPECT_EQ(canvas.At(2, 3), kShadow);
        EXPECT_EQ(canvas.At(5, 3), kDarkShadow);
        EXPECT_EQ(canvas.At(6, 13), kHighlight);
        EXPECT_EQ(canvas.At(11, 8), kHighlight);
        EXPECT_EQ(canvas.At(0, 2), kUntouched);
        EXPECT_EQ(canvas.At(11, 2), kUntouched);
        const auto colours = canvas.Colours();
        // The caption uses kText only when it is enabled.
        EXPECT_EQ(colours.count(kText) > 0, entry.enabled == Enabled::Yes) << "caption ink";
    }
}

TEST(ClassicLook, FocusRectangleIsDotted) {
    Canvas canvas(10, 6);
    // The dots alternate from the corner: (1,1) and (3,1) are drawn and (2,1) is skipped, and the
    // left side follows the same pattern downward.
    DrawFocusRect(canvas.dc, RECT{1, 1, 9, 5});
    EXPECT_EQ(canvas.At(1, 1), kText);
    EXPECT_EQ(canvas.At(2, 1), kUntouched);
    EXPECT_EQ(canvas.At(3, 1), kText);
    EXPECT_EQ(canvas.At(1, 2), kUntouched);
    EXPECT_EQ(canvas.At(1, 3), kText);
    EXPECT_EQ(canvas.At(4, 3), kUntouched);  // inside stays
    EXPECT_EQ(canvas.At(0, 0), kUntouched);
}

TEST(ClassicLook, DisabledTextIsEmbossed) {
    Canvas canvas(60, 16);
    DrawText(canvas.dc, 2, 1, CString("Выход"), Enabled::No);
    const auto colours = canvas.Colours();
    // Disabled text uses exactly the highlight and gray text colours over the background, with
    // nothing else painted.
    EXPECT_EQ(colours, (std::set<COLORREF>{kUntouched, kHighlight, kGrayText}));

    Canvas centred(100, 21);
    const RECT where = DrawCenteredText(centred.dc, RECT{0, 0, 100, 21}, CString("50%"), Enabled::Yes);
    const CSize size = centred.dc.GetTextExtent(CString("50%"));
    // The centred text's position uses integer halves of the spare space, for example (21 -
    // height) / 2.
    EXPECT_EQ(where.left, (100 - size.cx) / 2);
    EXPECT_EQ(where.top, (21 - size.cy) / 2);
    EXPECT_TRUE(centred.Colours().count(kText));
}

TEST(ClassicLook, MessageIconsHaveTheirColoursAndStayInTheirSquare) {
    const struct {
        MessageIcon icon;
        std::set<COLORREF> colours;
    } cases[] = {
        {MessageIcon::Error, {RGB(255, 0, 0), kHighlight}},
        {MessageIcon::Question, {kHighlight, RGB(0, 0, 255), kText}},
        {MessageIcon::Exclamation, {RGB(255, 255, 0), kText}},
        {MessageIcon::Information, {kHighlight, RGB(0, 0, 255), kText}},
    };
    // Each icon must contain all its listed colours and paint nothing outside the 32x32 square
    // from (4,4). ASSERT stops at the first stray pixel.
    for (const auto& entry : cases) {
        Canvas canvas(40, 40);
        DrawMessageIcon(canvas.dc, 4, 4, entry.icon);
        const auto colours = canvas.Colours();
        for (const COLORREF colour : entry.colours) {
            EXPECT_TRUE(colours.count(colour)) << static_cast<int>(entry.icon) << " lacks " << std::hex << colour;
        }
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                if (x < 4 || y < 4 || x >= 36 || y >= 36) {
                    ASSERT_EQ(canvas.At(x, y), kUntouched) << x << "," << y;
                }
            }
        }
    }
    Canvas none(40, 40);
    // MessageIcon::None paints nothing at all.
    DrawMessageIcon(none.dc, 4, 4, MessageIcon::None);
    EXPECT_EQ(none.Colours(), std::set<COLORREF>{kUntouched});
}
