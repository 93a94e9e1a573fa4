// The game's top-level windows: what they tell the window manager, and controls as large as
// their templates say.
#include <gtest/gtest.h>

#include "platform/base/Resources.h"
#include "platform/base/Scale.h"
#include "platform/graphics/Bitmap.h"
#include "platform/windowing/Window.h"
#include "tests/support/GameFixture.h"

namespace {

// The fixture checks three dialogs: the main window, the About box and the name prompt.
class TopLevelWindows : public GameFixture {
protected:
    // The dialog's controls made from its template, in template order, against the template's
    // items. A bitmap static takes the size of its picture instead, inside its edges, as the
    // classic static does.
    static void ExpectTemplateLayout(CWnd* dialog, UINT templateId) {
        // Template item i is matched against child i, so the controls must be created in template
        // order. The >= check allows extra children after the template's items.
        const DialogTemplate& dialogTemplate = GetDialogTemplate(templateId);
        const auto& children = dialog->m_hWnd->children;
        ASSERT_GE(children.size(), dialogTemplate.items.size()) << "dialog " << templateId;
        for (std::size_t index = 0; index < dialogTemplate.items.size(); ++index) {
            const DialogItemTemplate& item = dialogTemplate.items[index];
            const Window& control = *children[index];
            // Position and size are converted separately. The position comes from x and y with a
            // zero size, and the size from cx and cy at the origin, so .right and .bottom then
            // read as width and height.
            const RECT position = DialogUnitsToPixels(item.x, item.y, 0, 0);
            RECT size = DialogUnitsToPixels(0, 0, item.cx, item.cy);
            if (control.kind == WindowKind::Static && control.StaticType() == SS_BITMAP) {
                const RECT edges = window_system::EdgeInsets(control);
                const Image picture = DecodeBitmapResource(*FindBitmapResource(item.imageId));
                // The picture's pixel size is divided by its density, then turned into design
                // size, and the static's edges on both sides are added to it.
                const SIZE shown = scale::DesignSize(picture.Width() / picture.Density(), picture.Height() / picture.Density());
                size = RECT{0, 0, shown.cx + edges.left + edges.right, shown.cy + edges.top + edges.bottom};
            }
            const std::string where = "dialog " + std::to_string(templateId) + ", item " + std::to_string(index);
            EXPECT_EQ(control.rect.left, position.left) << where;
            EXPECT_EQ(control.rect.top, position.top) << where;
            EXPECT_EQ(control.rect.right - control.rect.left, size.right) << where;
            EXPECT_EQ(control.rect.bottom - control.rect.top, size.bottom) << where;
        }
    }

    const SurfaceDescription& Surface(CWnd* window) {
        // The surface is found through the window's top-level surface id. A missing surface fails
        // the EXPECT here.
        const HeadlessBackend::Surface* surface = Session().Backend().FindSurface(window->m_hWnd->top->surface);
        EXPECT_NE(surface, nullptr);
        return surface->description;
    }

    // window only labels failure output; decorated and dialog are the hints the window manager
    // must receive.
    struct Expected {
        const char* window;
        bool decorated;
        bool dialog;
    };
    // Every window can be moved and closed and nothing else: no minimise box in any template.
    void ExpectHints(CWnd* window, const Expected& expected) {
        const SurfaceDescription& description = Surface(window);
        EXPECT_EQ(description.decorated, expected.decorated) << expected.window;
        EXPECT_EQ(description.dialog, expected.dialog) << expected.window;
        EXPECT_TRUE(description.closeBox) << expected.window;
        EXPECT_FALSE(description.minimizeBox) << expected.window;
    }
};

}  // namespace

TEST_F(TopLevelWindows, EveryControlOfEachDialogHasItsTemplateSize) {
    Boot();
    ExpectTemplateLayout(&Game(), IDD_GAME_DIALOG);
    // Equal sizes in dialog units are equal in pixels: every tile is as large as tile 1.
    for (const CButton& tile : Game().m_btnTiles) {
        EXPECT_EQ(tile.m_hWnd->rect.bottom - tile.m_hWnd->rect.top, kTileHeight);
        EXPECT_EQ(tile.m_hWnd->rect.right - tile.m_hWnd->rect.left, kTileWidth);
    }

    // Each handler is queued before its menu choice, and each closes its dialog after checking the
    // layout.
    Session().WhenModal([](ModalWindow& about) {
        ExpectTemplateLayout(about.Wnd(), IDD_ABOUTBOX);
        about.PressId(IDOK);
    });
    Session().ChooseMenu(&Game(), "?", "О программе...");

    Session().WhenModal([](ModalWindow& prompt) {
        ExpectTemplateLayout(prompt.Wnd(), IDD_NAME_DIALOG);
        prompt.Type("Петя");
        prompt.PressId(IDOK);
    });
    Session().ChooseMenu(&Game(), "Настройки", "Сменить имя");
}

TEST_F(TopLevelWindows, EachTellsTheWindowManagerWhatItsStyleAllows) {
    // Boot's second argument answers the start-up prompt. The prompt has owner 0 because it
    // appears before the main window exists.
    Boot("Вася", [this](ModalWindow& prompt) {
        ExpectHints(prompt.Wnd(), {"name prompt", false, true});
        EXPECT_EQ(Surface(prompt.Wnd()).owner, 0) << "the prompt comes before the main window";
    });
    // The main window is decorated but is not a dialog, while the prompt is a dialog without
    // decoration.
    ExpectHints(&Game(), {"main window", true, false});

    Session().WhenModal([this](ModalWindow& about) {
        ExpectHints(about.Wnd(), {"About box", true, true});
        about.PressId(IDOK);
    });
    Session().ChooseMenu(&Game(), "?", "О программе...");

    // The box is answered "Нет", so the check ends without a log-off request.
    Session().WhenModal([this](ModalWindow& box) {
        ExpectHints(box.Wnd(), {"message box", true, true});
        box.Press("Нет");
    });
    Session().ChooseMenu(&Game(), "Игра", "Завершение сенса");
}
