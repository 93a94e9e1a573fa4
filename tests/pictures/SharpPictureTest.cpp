// At factor 2 every picture on screen is the one drawn for that factor, pixel for pixel, not the
// factor-1 bitmap enlarged: the tiles' pieces, the preview, the About box's logo, the bitmap buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/base/Resources.h"
#include "platform/base/Scale.h"
#include "platform/graphics/Bitmap.h"
#include "platform/windowing/Window.h"
#include "res/GameResources.h"
#include "tests/support/GameFixture.h"
#include "tests/support/ModalWindow.h"

namespace {

constexpr double kFactor = 2.0;

Image Drawn(UINT id, double factor) { return DecodeBitmapResource(*FindBitmapResource(id, factor)); }

// How a window's client pixels on screen compare with a picture laid over them with its pixel
// (0, 0) at `origin` of the client area: pixels that differ, and the mean difference per channel.
struct Comparison {
    int differing = 0;
    double meanDifference = 0;
};

// Only where the picture reaches: a smaller one leaves the button's face around it.
Comparison Compare(const Image& screen, POINT clientOnScreen, const RECT& area, const Image& picture, POINT origin) {
    Comparison result;
    long long sum = 0;
    int count = 0;
    const int top = std::max<int>(area.top, origin.y);
    const int bottom = std::min<int>(area.bottom, origin.y + picture.Height());
    const int left = std::max<int>(area.left, origin.x);
    const int right = std::min<int>(area.right, origin.x + picture.Width());
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const std::uint32_t shown = screen.Pixel(clientOnScreen.x + x, clientOnScreen.y + y);
            const std::uint32_t drawn = picture.Pixel(x - origin.x, y - origin.y);
            result.differing += (shown & 0xFFFFFF) != (drawn & 0xFFFFFF) ? 1 : 0;
            for (int shift = 0; shift < 24; shift += 8) {
                sum += std::abs(static_cast<int>((shown >> shift) & 0xFF) - static_cast<int>((drawn >> shift) & 0xFF));
            }
            ++count;
        }
    }
    EXPECT_GT(count, 0) << "the picture lies outside the area";
    result.meanDifference = count == 0 ? 0 : static_cast<double>(sum) / (3.0 * count);
    return result;
}

// What the game showed before it had a set for each factor: the factor-1 picture taken to factor 2
// with the sharp cubic, which makes every pixel at factor 1 two on screen.
Image EnlargedFromFactorOne(UINT id) {
    const Image small = Drawn(id, 1.0);
    return ResampleSharp(small, small.Width() * 2, small.Height() * 2);
}

class SharpPicture : public GameFixture {
protected:
    SharpPicture() : GameFixture(GameResources(), kFactor) {}

    // A template's bitmap button lays its picture out as at factor 1, centred on its client area
    // there, and doubles everything: where the picture's pixel (0, 0) lies in the client area now.
    POINT PictureOrigin(CWnd& button, const Image& picture) {
        const Window& window = *button.m_hWnd;
        const RECT& units = window.dialogUnits;
        const RECT atOne = DialogUnitsToPixels(units.left, units.top, units.right - units.left, units.bottom - units.top,
                                               SIZE{kBaseUnitX, kBaseUnitY});
        const RECT insets = window_system::EdgeInsets(window);
        const int edgeAtOne = insets.left / scale::Line();
        const int originX = atOne.left + edgeAtOne + (atOne.right - atOne.left - 2 * edgeAtOne - picture.Width() / 2) / 2;
        const int originY = atOne.top + edgeAtOne + (atOne.bottom - atOne.top - 2 * edgeAtOne - picture.Height() / 2) / 2;
        return POINT{2 * originX - (window.rect.left + insets.left), 2 * originY - (window.rect.top + insets.top)};
    }

    // The client area of a bitmap button less its two-line frame, which stays over the picture.
    static RECT InsideFrame(CWnd& button) {
        RECT inside = window_system::ClientRect(*button.m_hWnd);
        const int frame = 2 * scale::Line();
        return RECT{inside.left + frame, inside.top + frame, inside.right - frame, inside.bottom - frame};
    }

    // The button shows `id` as drawn for factor 2, and that picture is no enlargement of factor 1's.
    void ExpectDrawnForFactorTwo(CWnd& button, UINT id, const std::string& what) {
        const Image drawn = Drawn(id, kFactor);
        ASSERT_EQ(drawn.Density(), 2) << what;
        const Image screen = Session().Screenshot(&Game());
        const POINT client = window_system::ClientOriginInFramebuffer(*button.m_hWnd);
        const RECT area = InsideFrame(button);
        const POINT origin = PictureOrigin(button, drawn);
        EXPECT_EQ(Compare(screen, client, area, drawn, origin).differing, 0) << what << " is not the picture drawn for factor 2";
        // A picture drawn at twice the size has detail that the enlargement of the small one lacks:
        // ours differ from it by 1.8 to 6 steps a channel on average, an enlargement by about 0.
        const Comparison enlarged = Compare(screen, client, area, EnlargedFromFactorOne(id), origin);
        EXPECT_GT(enlarged.meanDifference, 1.0) << what << " looks like the factor-1 picture enlarged";
    }
};

}  // namespace

TEST_F(SharpPicture, TilesAndPreviewShowThePicturesDrawnForFactorTwo) {
    Boot();
    struct Set {
        int radioId;
        UINT firstPiece;
        UINT preview;
        const char* name;
    };
    for (const Set& set : {Set{IDC_ONCE, IDB_ONCE_FIRST_PIECE, IDB_ONCE_PREVIEW, "once"},
                           Set{IDC_ELF, IDB_ELF_FIRST_PIECE, IDB_ELF_PREVIEW, "elf"}}) {
        Click(set.radioId);  // idle: tile p shows piece p
        for (int position = 1; position <= 16; ++position) {
            const bool once = set.radioId == IDC_ONCE;
            const UINT piece = once && position > 1 ? set.firstPiece + static_cast<UINT>(position)
                                                    : set.firstPiece + static_cast<UINT>(position - 1);
            ExpectDrawnForFactorTwo(Game().m_btnTiles[static_cast<std::size_t>(position - 1)], piece,
                                    std::string(set.name) + " piece " + std::to_string(position));
        }
        ExpectDrawnForFactorTwo(Game().m_btnPreview, set.preview, std::string(set.name) + " preview");
    }
    Click(IDC_NORMAL);
    ExpectDrawnForFactorTwo(Game().m_btnPreview, IDB_NUMBERS_PREVIEW, "numbers preview");
}

TEST_F(SharpPicture, TheLogoAndTheNamePromptsButtonsAreDrawnForFactorTwo) {
    // A picture that takes its own size shows the factor-2 bitmap from its client's corner.
    const auto expectShown = [this](CWnd& owner, CWnd& control, UINT id, const std::string& what) {
        const Image drawn = Drawn(id, kFactor);
        const Image screen = Session().Screenshot(&owner);
        const POINT client = window_system::ClientOriginInFramebuffer(*control.m_hWnd);
        const RECT area = window_system::ClientRect(*control.m_hWnd);
        ASSERT_EQ(area.right, drawn.Width()) << what;
        ASSERT_EQ(area.bottom, drawn.Height()) << what;
        EXPECT_EQ(Compare(screen, client, area, drawn, POINT{0, 0}).differing, 0) << what;
        EXPECT_GT(Compare(screen, client, area, EnlargedFromFactorOne(id), POINT{0, 0}).meanDifference, 1.0)
            << what << " looks like the factor-1 picture enlarged";
    };
    Boot("Вася", [&expectShown](ModalWindow& prompt) {
        expectShown(*prompt.Wnd(), *prompt.Control(IDOK), IDB_OK_UP, "OK");
        expectShown(*prompt.Wnd(), *prompt.Control(IDCANCEL), IDB_CANCEL_UP, "Cancel");
    });

    Session().WhenModal([&expectShown](ModalWindow& about) {
        CWnd* logo = nullptr;
        for (const auto& child : about.Wnd()->m_hWnd->children) {
            if (child->kind == WindowKind::Static && child->StaticType() == SS_BITMAP) {
                logo = CWnd::FromHandle(child.get());
            }
        }
        ASSERT_NE(logo, nullptr);
        expectShown(*about.Wnd(), *logo, IDB_LOGO, "logo");
        about.Press("OK");
    });
    Session().ChooseMenu(&Game(), "?", "О программе...");
}
