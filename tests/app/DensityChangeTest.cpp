// A new density while the game runs: every window is laid out and drawn again at the new factor,
// exactly as a start at that factor shows it, and the game goes on as it was.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Scale.h"
#include "platform/windowing/Window.h"
#include "res/GameResources.h"
#include "tests/support/GameFixture.h"
#include "tests/support/ModalWindow.h"

namespace {

// One run of the program: a fixture of its own, so that two runs can be compared in one test.
class GameRun : public GameFixture {
public:
    explicit GameRun(double factor) : GameFixture(GameResources(), factor) {}
    void TestBody() override {}

    using GameFixture::Boot;
    using GameFixture::Game;
    using GameFixture::Session;
    using GameFixture::TextOf;
    using GameFixture::TileCaptions;

    // The screen under the windows takes density `factor`, and the loop answers it.
    void ChangeDensity(double factor) {
        Session().Backend().ChangeDensity(factor);
        Session().Pump();
    }

    // A game under way: the mode chosen, a deal, slides of whatever tiles lie beside the blank
    // (clicks on the others do nothing), the clock running. `between` happens halfway.
    void PlayAGame(int modeId, const std::function<void()>& between) {
        Click(modeId);
        PressKey(VK_F2);
        for (const int position : {15, 11, 10, 14, 2, 3}) {
            ClickTile(position);
        }
        Wait(2500);
        between();
        for (const int position : {12, 16, 7, 6}) {
            ClickTile(position);
        }
        Wait(1200);
    }

    // Drawn whole: neighbouring tiles share a row of pixels at some factors, so what the last
    // slides repainted would otherwise decide whose edge shows there.
    Image MainWindowOnScreen() {
        Game().Invalidate();
        return Session().Screenshot(&Game());
    }
};

// Where a run starts and the densities it then goes through; the last is the one compared with
// a start at it.
struct Journey {
    double start;
    std::vector<double> changes;
    const char* name;
};

const Journey kJourneys[] = {
    {1.0, {2.0}, "one_to_two"},
    {1.0, {1.5}, "one_to_one_and_a_half"},
    {1.0, {2.0, 1.5, 1.0}, "two_then_one_and_a_half_then_back_to_one"},
    {2.0, {1.0}, "two_to_one"},
};

struct Mode {
    int radioId;
    bool drawnCaption;  // a desktop without title bars: the window system draws the caption
    const char* name;
};

const Mode kModes[] = {
    {IDC_NORMAL, false, "numbers"}, {IDC_ONCE, false, "pictures"}, {IDC_NORMAL, true, "numbers with a drawn caption"}};

// The pixels differ: how many, and the first one, for the failure message.
std::string Difference(const Image& shown, const Image& fresh) {
    if (shown.Width() != fresh.Width() || shown.Height() != fresh.Height()) {
        return "sizes " + std::to_string(shown.Width()) + "x" + std::to_string(shown.Height()) + " and " +
               std::to_string(fresh.Width()) + "x" + std::to_string(fresh.Height());
    }
    int count = 0;
    std::string first;
    for (int y = 0; y < shown.Height(); ++y) {
        for (int x = 0; x < shown.Width(); ++x) {
            if ((shown.Pixel(x, y) & 0xFFFFFF) != (fresh.Pixel(x, y) & 0xFFFFFF)) {
                first = count++ == 0 ? "first at (" + std::to_string(x) + ", " + std::to_string(y) + ")" : first;
            }
        }
    }
    return count == 0 ? "" : std::to_string(count) + " pixels, " + first;
}

std::string Named(const Journey& journey, const Mode& mode) { return std::string(journey.name) + ", " + mode.name; }

}  // namespace

TEST(DensityChange, AGameUnderWayLooksAsAStartAtTheNewFactorShowsIt) {
    for (const Journey& journey : kJourneys) {
        for (const Mode& mode : kModes) {
            Image changed;
            Layout changedBoard;
            std::string changedClock;
            std::string changedMoves;
            {
                GameRun run(journey.start);
                run.Session().Backend().SetDrawnCaption(mode.drawnCaption);
                run.Boot();
                run.PlayAGame(mode.radioId, [&] {
                    for (const double factor : journey.changes) {
                        run.ChangeDensity(factor);
                    }
                });
                changed = run.MainWindowOnScreen();
                changedBoard = run.TileCaptions();
                changedClock = run.TextOf(IDC_TIME);
                changedMoves = run.TextOf(IDC_MOVES);
                ASSERT_EQ(scale::Factor(), journey.changes.back()) << Named(journey, mode);
                ASSERT_EQ(run.Game().m_nGameState, CGameDlg::kGameRunning) << Named(journey, mode);
                ASSERT_GE(run.Game().m_nMoves, 4) << Named(journey, mode) << ": slides before and after the change";
                const Image& framebuffer = run.Game().m_hWnd->top->framebuffer;
                EXPECT_EQ(Difference(changed, framebuffer), "") << Named(journey, mode) << ": the screen and the framebuffer";
            }
            GameRun fresh(journey.changes.back());
            fresh.Session().Backend().SetDrawnCaption(mode.drawnCaption);
            fresh.Boot();
            fresh.PlayAGame(mode.radioId, [] {});
            EXPECT_EQ(changedBoard, fresh.TileCaptions()) << Named(journey, mode);
            EXPECT_EQ(changedClock, fresh.TextOf(IDC_TIME)) << Named(journey, mode);
            EXPECT_EQ(changedMoves, fresh.TextOf(IDC_MOVES)) << Named(journey, mode);
            EXPECT_EQ(Difference(changed, fresh.MainWindowOnScreen()), "") << Named(journey, mode);
        }
    }
}

TEST(DensityChange, TheNamePromptKeepsWhatWasTypedAndPlacesItsButtonsAsAStartWould) {
    for (const Journey& journey : kJourneys) {
        Image changed;
        std::string changedName;
        {
            GameRun run(journey.start);
            run.Boot("Вася", [&](ModalWindow& prompt) {
                prompt.Type("Ва");
                for (const double factor : journey.changes) {
                    run.Session().Backend().ChangeDensity(factor);
                    prompt.Wait(0);
                }
                changed = run.Session().Screenshot(prompt.Wnd());
                prompt.Type("ся");  // the edit still has the focus
            });
            changedName = run.TextOf(IDC_PLAYER_NAME);
        }
        Image fresh;
        GameRun start(journey.changes.back());
        start.Boot("Вася", [&](ModalWindow& prompt) {
            prompt.Type("Ва");
            fresh = start.Session().Screenshot(prompt.Wnd());
            prompt.Type("ся");
        });
        EXPECT_EQ(changedName, start.TextOf(IDC_PLAYER_NAME)) << journey.name;
        EXPECT_EQ(Difference(changed, fresh), "") << journey.name;
    }
}

TEST(DensityChange, ThePlayersScaleWinsAndTheSuggestedPlaceIsStillTaken) {
    GameRun run(1.0);
    run.Session().Backend().SetPlayerScale(1.0);
    run.Boot();
    const Image before = run.MainWindowOnScreen();
    const SIZE size{before.Width(), before.Height()};
    run.Session().Backend().ChangeDensity(2.0, run.Game().m_hWnd->top->surface, RECT{40, 30, 40 + 2 * size.cx, 30 + 2 * size.cy});
    run.Session().Pump();
    EXPECT_EQ(scale::Factor(), 1.0);
    EXPECT_EQ(Difference(run.MainWindowOnScreen(), before), "");
    RECT place;
    run.Game().GetWindowRect(&place);
    EXPECT_EQ(place.left, 40);
    EXPECT_EQ(place.top, 30);
}

TEST(DensityChange, AnOpenMessageBoxIsMeasuredAgainAndAnOpenMenuCloses) {
    // A message box open at the change: its text and button as a box opened at the new factor.
    Image changed;
    {
        GameRun run(1.0);
        run.Boot();
        run.Session().WhenModal([&](ModalWindow& box) {
            run.Session().Backend().ChangeDensity(2.0);
            box.Wait(0);
            changed = run.Session().Screenshot(box.Wnd());
            box.Press("OK");
        });
        run.Session().Click(run.Game().GetDlgItem(IDC_UNLOCK));  // no code typed: a wrong one
        // A menu open at the change closes, as a click elsewhere closes it; the game goes on.
        run.Session().WhenModal([&](ModalWindow& menu) {
            run.Session().Backend().ChangeDensity(1.5);
            menu.Wait(0);
        });
        run.Session().OpenMenu(&run.Game(), "Игра");
        EXPECT_EQ(scale::Factor(), 1.5);
        EXPECT_EQ(run.Session().PendingModalHandlers(), 0u);
    }
    Image fresh;
    GameRun start(2.0);
    start.Boot();
    start.Session().WhenModal([&](ModalWindow& box) {
        fresh = start.Session().Screenshot(box.Wnd());
        box.Press("OK");
    });
    start.Session().Click(start.Game().GetDlgItem(IDC_UNLOCK));
    EXPECT_EQ(Difference(changed, fresh), "");
}
