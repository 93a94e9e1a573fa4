// Text through a device context: extents of the dialog font, the pixels TextOut leaves, and lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics/ControlText.h"
#include "platform/graphics/DC.h"
#include "platform/graphics/Font.h"

namespace {

// An opaque grey fill; every pixel the text leaves alone keeps this value.
constexpr std::uint32_t kGrey = 0xFFD4D0C8;

CSize Extent(const char* utf8) {
    // A 1×1 image is enough, because measuring needs a device context, not room to draw.
    Image image(1, 1);
    CDC dc(&image, POINT{0, 0}, RECT{0, 0, 1, 1});
    return dc.GetTextExtent(CString(utf8));
}

// The bounding box of pixels that differ from `background`, in image pixels.
RECT InkBounds(const Image& image, std::uint32_t background) {
    // The box starts inverted, with left and top at the far edge and right and bottom at 0, so the
    // first differing pixel sets all four sides. With no ink the result stays inverted (left >
    // right). Right and bottom are exclusive, hence x + 1 and y + 1.
    RECT bounds{image.Width(), image.Height(), 0, 0};
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            if (image.Pixel(x, y) != background) {
                // The explicit <int> lets the RECT field and the int loop index be compared by one
                // template.
                bounds = RECT{std::min<int>(bounds.left, x), std::min<int>(bounds.top, y),
                              std::max<int>(bounds.right, x + 1), std::max<int>(bounds.bottom, y + 1)};
            }
        }
    }
    return bounds;
}

}  // namespace

TEST(Text, DefaultFontIsTheLiberationSansFile) {
    const std::string path = FindFontFile("Liberation Sans", Font::Weight::Regular);
    // The regular lookup must name the regular file, and the bold lookup must give a different,
    // bold file.
    EXPECT_NE(path.find("LiberationSans-Regular"), std::string::npos) << path;
    EXPECT_NE(FindFontFile("Liberation Sans", Font::Weight::Bold).find("Bold"), std::string::npos);
}

TEST(Text, ExtentsGrowWithTheTextAndShareOneHeight) {
    const char* texts[] = {"", "1", "11", "100%", "Рекорд", "Рекорд установил:"};
    // Starting at -1 lets the empty string's width of 0 pass the strictly-greater check.
    int previousWidth = -1;
    for (const char* text : texts) {
        const CSize size = Extent(text);
        EXPECT_GT(size.cx, previousWidth) << text;
        // Every text, the empty one included, has the font's height, whatever glyphs it holds.
        EXPECT_EQ(size.cy, Font::Default().Height()) << text;
        previousWidth = size.cx;
    }
    EXPECT_EQ(Extent("").cx, 0);
    EXPECT_EQ(Extent("Ау").cx, Extent("Ау").cx);
    // Widths add up for a repeated pair, so the two copies are measured with no spacing between
    // them beyond their own advances.
    EXPECT_EQ(Extent("АуАу").cx, 2 * Extent("Ау").cx);
    // An 11-pixel font: a cell of about 13 rows, and digits about 6 pixels wide.
    EXPECT_GE(Font::Default().Height(), 12);
    EXPECT_LE(Font::Default().Height(), 14);
    EXPECT_GE(Extent("0").cx, 5);
    EXPECT_LE(Extent("0").cx, 7);
    EXPECT_GT(Font::DefaultBold().Measure("Ш", 1).cx, 0);
}

TEST(Text, CyrillicGlyphsStayInsideTheTextCell) {
    Image image(60, 30, kGrey);
    CDC dc(&image, POINT{0, 0}, RECT{0, 0, 60, 30});
    // With TRANSPARENT only glyph pixels change; an opaque box would make InkBounds equal the
    // whole cell and prove nothing.
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(5, 5, CString("АуДЩ"));
    const RECT ink = InkBounds(image, kGrey);
    const CSize size = dc.GetTextExtent(CString("АуДЩ"));
    EXPECT_GE(ink.top, 5);
    EXPECT_LE(ink.bottom, 5 + size.cy);
    EXPECT_GE(ink.left, 5);
    EXPECT_LE(ink.right, 5 + size.cx);
    // Capitals and descenders reach well away from the middle of the cell.
    EXPECT_GT(ink.bottom - ink.top, size.cy - 4);
}

TEST(Text, TransparentAndOpaqueBackgrounds) {
    Image image(40, 20, kGrey);
    CDC dc(&image, POINT{0, 0}, RECT{0, 0, 40, 20});
    dc.SetTextColor(RGB(255, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(2, 2, CString("8"));
    int red = 0;
    for (const std::uint32_t pixel : image.Pixels()) {
        // Each pixel is either untouched grey or pure red, so no blended edge pixels are drawn.
        EXPECT_TRUE(pixel == kGrey || pixel == 0xFFFF0000);
        red += pixel == 0xFFFF0000;
    }
    EXPECT_GT(red, 10);  // monochrome: only text colour and untouched background

    // OPAQUE fills the whole extent box with the background colour: both its corners turn blue and
    // the column just right of it stays grey.
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(RGB(0, 0, 255));
    const CSize size = dc.GetTextExtent(CString("8"));
    dc.TextOut(20, 2, CString("8"));
    // The ink's right edge equals the opaque box's edge, so the first "8" at x = 2 ends before x =
    // 20.
    EXPECT_EQ(InkBounds(image, kGrey).right, 20 + size.cx);
    EXPECT_EQ(image.Pixel(20, 2), 0xFF0000FFu);
    EXPECT_EQ(image.Pixel(20 + size.cx - 1, 2 + size.cy - 1), 0xFF0000FFu);
    EXPECT_EQ(image.Pixel(20 + size.cx, 2), kGrey);
}

TEST(Text, DrawingStaysInsideTheClipAndFollowsTheOrigin) {
    Image image(80, 30, kGrey);
    // Client (0, 0) is at (10, 5); only target columns 10 to 19 may change.
    CDC dc(&image, POINT{10, 5}, RECT{10, 0, 20, 30});
    dc.SetBkMode(TRANSPARENT);
    // This text is far wider than 10 columns, so only the clip keeps the ink inside columns 10 to
    // 19.
    dc.TextOut(0, 0, CString("Длинный текст"));
    const RECT ink = InkBounds(image, kGrey);
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 20);
    EXPECT_GE(ink.top, 5);
    // Some ink must survive the clip, or the bounds checks above would pass on an untouched image.
    EXPECT_LT(ink.left, ink.right);
    const RECT clip = dc.ClipInClient();
    EXPECT_EQ(clip.left, 0);
    EXPECT_EQ(clip.right, 10);
    EXPECT_EQ(clip.top, -5);
}

TEST(Text, LinesBreakAtWordsAndInsideAWordWiderThanTheLine) {
    Image image(1, 1);
    CDC dc(&image, POINT{0, 0}, RECT{0, 0, 1, 1});
    // Each line may be four W's wide.
    const int fourW = dc.GetTextExtent(CString("WWWW")).cx;
    const struct {
        const char* text;
        Wrap wrap;
        std::vector<std::string> lines;
    } cases[] = {
        {"WW WW WW", Wrap::WordsAndInsideWords, {"WW", "WW", "WW"}},
        {"W WW W", Wrap::WordsAndInsideWords, {"W WW", "W"}},
        {"WWWWWWWWWW", Wrap::WordsAndInsideWords, {"WWWW", "WWWW", "WW"}},
        {"W WWWWWWWWW W", Wrap::WordsAndInsideWords, {"W", "WWWW", "WWWW", "W W"}},
        {"WWWWWWWWWW\nW", Wrap::WordsAndInsideWords, {"WWWW", "WWWW", "WW", "W"}},
        {"WWWWWWWWWW", Wrap::Words, {"WWWWWWWWWW"}},
        {"WW WW WW", Wrap::No, {"WW WW WW"}},
    };
    for (const auto& each : cases) {
        std::vector<std::string> lines;
        // In the cases above, ten W's break into 4, 4 and 2. In "W WWWWWWWWW W", the nine-W word
        // starts a new line and is cut 4 and 4, and its leftover W joins the last word as "W W". A
        // newline always ends a line. Wrap::Words leaves an over-wide word whole, and Wrap::No
        // never breaks.
        for (const CString& line : LayoutLines(dc, CString(each.text), fourW, each.wrap)) {
            // ToUtf8 lets the lines be compared with the UTF-8 literals.
            lines.push_back(line.ToUtf8());
        }
        EXPECT_EQ(lines, each.lines) << each.text;
    }
}
