// The Wayland backend against a compositor of the test's own: what it commits, at which scale,
// through which buffers, and when, as the compositor's events arrive.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "FakeCompositor.h"
#include "xdg-decoration-unstable-v1-server-protocol.h"
#include "platform/backend/wayland/WaylandBackend.h"

namespace {

// Both sides are even, so a buffer scale of 2 divides them exactly and the logical size is kAtOne;
// the tests compare the compositor's buffer size against these values.
constexpr SIZE kFramebuffer{1240, 1202};  // the main window drawn at factor 2
constexpr SIZE kAtOne{620, 601};          // and at factor 1

// Each test owns one fake compositor and one backend connected to it through WAYLAND_DISPLAY.
// Start must run before the helpers, since they use both and take the compositor's first surface.
class WaylandSurfaceTest : public ::testing::Test {
protected:
    // The compositor comes up first because Open finds its socket through WAYLAND_DISPLAY. One
    // surface is then created, shown and presented in a single colour, and Start returns only
    // after the compositor has seen that commit, so each test begins at commits == 1.
    void Start(FakeCompositor::Options options, SIZE framebuffer = kFramebuffer) {
        m_compositor = std::make_unique<FakeCompositor>(options);
        setenv("WAYLAND_DISPLAY", m_compositor->SocketName().c_str(), 1);
        std::string error;
        m_backend = WaylandBackend::Open(BackendOptions{"pyatnashki-test", std::nullopt}, error);
        ASSERT_NE(m_backend, nullptr) << error;
        m_framebuffer = Image(framebuffer.cx, framebuffer.cy, 0xFF336699u);
        SurfaceDescription description;
        description.title = "Game";
        description.width = framebuffer.cx;
        description.height = framebuffer.cy;
        m_surface = m_backend->CreateSurface(description);
        m_backend->ShowSurface(m_surface, true);
        m_backend->Present(m_surface, m_framebuffer, RECT{0, 0, framebuffer.cx, framebuffer.cy});
        ASSERT_TRUE(RunUntil([](FakeCompositor::Surface& surface) { return surface.commits == 1; }));
    }

    // The backend is released before the compositor it is connected to.
    void TearDown() override {
        m_backend.reset();
        m_compositor.reset();
    }

    // Lets the backend wait and read until the compositor's surface meets `condition`.
    template <typename Condition>
    bool RunUntil(Condition condition) {
        // There are at most 200 rounds of a wait bounded at 10 ms, which is about two seconds. The
        // condition is checked inside With before each wait, so the compositor's state is read
        // there.
        for (int round = 0; round < 200; ++round) {
            if (m_compositor->With([&](FakeCompositor& compositor) {
                    // No surface yet counts as not met, so the condition is never given an empty
                    // list.
                    return !compositor.Surfaces().empty() && condition(*compositor.Surfaces().front());
                })) {
                return true;
            }
            // The returned event is dropped, because this wait only lets the backend send and
            // read.
            m_backend->WaitEvent(m_backend->NowMilliseconds() + 10);
        }
        return false;
    }

    // Runs action inside With on the first surface, so a surface must already exist, as it does
    // after Start.
    template <typename Action>
    auto OnSurface(Action action) {
        return m_compositor->With([&](FakeCompositor& compositor) { return action(compositor, *compositor.Surfaces().front()); });
    }

    // The next event within a second; nothing when none came.
    std::optional<BackendEvent> NextEvent() {
        // Loops because WaitEvent can return nothing before the deadline, and each pass waits up
        // to the same absolute deadline.
        const std::uint64_t deadline = m_backend->NowMilliseconds() + 1000;
        while (m_backend->NowMilliseconds() < deadline) {
            if (std::optional<BackendEvent> event = m_backend->WaitEvent(deadline)) {
                return event;
            }
        }
        return std::nullopt;
    }

    // Waits for the backend's next event of `type`, the others passing by as the loop takes them.
    std::optional<BackendEvent> NextEventOf(BackendEvent::Type type) {
        // Events of other types are taken and dropped here, so a test cannot wait for them
        // afterwards. As in RunUntil, 200 rounds of 10 ms bound the wait.
        for (int round = 0; round < 200; ++round) {
            if (std::optional<BackendEvent> event = m_backend->WaitEvent(m_backend->NowMilliseconds() + 10);
                event && event->type == type) {
                return event;
            }
        }
        return std::nullopt;
    }

    std::unique_ptr<FakeCompositor> m_compositor;
    std::unique_ptr<WaylandBackend> m_backend;
    Image m_framebuffer;
    int m_surface = 0;
};

// At a whole output scale of 2 the backend asks for factor 2 from the start. The first commit is
// the full 1240 by 1202 buffer at scale 2, which is 620 by 601 logical, with no viewport.
TEST_F(WaylandSurfaceTest, WholeOutputScaleGoesToTheBufferScaleGuessedBeforeTheFirstCommit) {
    Start({.viewporter = true, .fractionalScale = false, .outputScale = 2});
    EXPECT_DOUBLE_EQ(m_backend->RequestedScaleFactor(), 2.0);
    OnSurface([](FakeCompositor&, FakeCompositor::Surface& surface) {
        EXPECT_EQ(surface.bufferScale, 2);
        EXPECT_FALSE(surface.viewport);
        EXPECT_EQ(surface.bufferSize.cx, kFramebuffer.cx);
        EXPECT_EQ(surface.bufferSize.cy, kFramebuffer.cy);
    });
}

// The preferred scale comes in 120ths, so 180 means 1.5. The buffer stays 1240 by 1202 at scale 1,
// and the viewport gives the logical size: 1240 / 1.5 = 826.67 and 1202 / 1.5 = 801.33, expected
// as 827 and 801.
TEST_F(WaylandSurfaceTest, FractionalScaleShowsTheSameBufferThroughAViewportAtTheLogicalSize) {
    Start({.viewporter = true, .fractionalScale = true, .outputScale = 2});
    OnSurface([](FakeCompositor& compositor, FakeCompositor::Surface& surface) {
        ASSERT_NE(surface.fractional, nullptr);
        compositor.SendPreferredScale(surface, 180);  // 1.5
    });
    // The second commit comes from the backend reacting to the new scale alone, because the test
    // presents nothing in between.
    ASSERT_TRUE(RunUntil([](FakeCompositor::Surface& surface) { return surface.commits == 2; }));
    OnSurface([](FakeCompositor&, FakeCompositor::Surface& surface) {
        EXPECT_EQ(surface.bufferScale, 1);
        ASSERT_TRUE(surface.viewport);
        EXPECT_EQ(surface.viewport->cx, 827);  // 1240 / 1.5, so each buffer pixel is one output pixel
        EXPECT_EQ(surface.viewport->cy, 801);
        EXPECT_EQ(surface.bufferSize.cx, kFramebuffer.cx);
    });
    // Back at a whole scale, the viewport steps aside.
    OnSurface([](FakeCompositor& compositor, FakeCompositor::Surface& surface) { compositor.SendPreferredScale(surface, 240); });
    // 240 means 2.0, a whole scale, so buffer scale 2 returns and the viewport goes, again without
    // a new Present.
    ASSERT_TRUE(RunUntil([](FakeCompositor::Surface& surface) { return surface.commits == 3; }));
    OnSurface([](FakeCompositor&, FakeCompositor::Surface& surface) {
        EXPECT_EQ(surface.bufferScale, 2);
        EXPECT_FALSE(surface.viewport);
    });
}

// Without a viewport a fraction cannot be shown one pixel for one, so the fractional-scale object
// is never created and the whole output scale of 2 is kept.
TEST_F(WaylandSurfaceTest, WithoutAViewporterTheFractionalScaleIsNotAskedFor) {
    Start({.viewporter = false, .fractionalScale = true, .outputScale = 2});
    OnSurface([](FakeCompositor&, FakeCompositor::Surface& surface) {
        EXPECT_EQ(surface.fractional, nullptr);
        EXPECT_EQ(surface.bufferScale, 2);
    });
}

// Each of ten presents moves a 45 by 49 rectangle 10 pixels to the right. Each commit must carry
// exactly that rectangle as damage, and the eleven commits together may use no more than two
// distinct buffers.
TEST_F(WaylandSurfaceTest, OnlyTheDamagedRectangleIsSentThroughTwoBuffersReusedInTurn) {
    Start({.viewporter = true, .fractionalScale = false, .outputScale = 2});
    for (int present = 0; present < 10; ++present) {
        const RECT damage{10 * present, 20, 10 * present + 45, 69};
        m_backend->Present(m_surface, m_framebuffer, damage);
        // The expected count is present + 2, because Start's commit is the first.
        ASSERT_TRUE(RunUntil([&](FakeCompositor::Surface& surface) { return surface.commits == present + 2; }));
        OnSurface([&](FakeCompositor&, FakeCompositor::Surface& surface) {
            ASSERT_EQ(surface.lastDamage.size(), 1u);
            EXPECT_EQ(surface.lastDamage[0].left, damage.left);
            EXPECT_EQ(surface.lastDamage[0].right, damage.right);
            EXPECT_EQ(surface.lastDamage[0].bottom, damage.bottom);
        });
    }
    OnSurface([](FakeCompositor&, FakeCompositor::Surface& surface) { EXPECT_LE(surface.buffersUsed.size(), 2u); });
}

TEST_F(WaylandSurfaceTest, PresentsWaitForTheLastFrameToBeShownAndThenGoTogether) {
    // With frames held, the compositor does not report the first frame as shown until ShowFrames
    // is called.
    Start({.viewporter = true, .fractionalScale = false, .outputScale = 1, .holdFrames = true});
    m_backend->Present(m_surface, m_framebuffer, RECT{0, 0, 10, 10});
    m_backend->Present(m_surface, m_framebuffer, RECT{100, 100, 110, 110});
    // This runs the full two seconds of RunUntil: both presents must stay back while the earlier
    // frame is unshown.
    EXPECT_FALSE(RunUntil([](FakeCompositor::Surface& surface) { return surface.commits > 1; }));
    OnSurface([](FakeCompositor& compositor, FakeCompositor::Surface& surface) { compositor.ShowFrames(surface); });
    ASSERT_TRUE(RunUntil([](FakeCompositor::Surface& surface) { return surface.commits == 2; }));
    // The two waiting presents go out in one commit that carries both damage rectangles.
    OnSurface([](FakeCompositor&, FakeCompositor::Surface& surface) { EXPECT_EQ(surface.lastDamage.size(), 2u); });
}

// raise sends each signal to this process. The backend must turn it into EndSession from its wait,
// so the signal's default action never ends the test run.
TEST_F(WaylandSurfaceTest, EndSignalsEndTheSessionThroughTheWaitInsteadOfTheProcess) {
    Start({.viewporter = true, .fractionalScale = false, .outputScale = 1});
    for (const int signalNumber : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signalNumber);
        ASSERT_EQ(std::raise(signalNumber), 0);
        const std::optional<BackendEvent> event = NextEvent();
        ASSERT_TRUE(event);
        EXPECT_EQ(event->type, BackendEvent::Type::EndSession);
        // The handler goes after one signal; the next backend's wait must hear the next one.
        m_backend.reset();
        std::string error;
        m_backend = WaylandBackend::Open(BackendOptions{"pyatnashki-test", std::nullopt}, error);
        ASSERT_NE(m_backend, nullptr) << error;
    }
}

// Resetting the compositor closes the backend's connection. After that every wait returns
// EndSession right away, even when no deadline is given.
TEST_F(WaylandSurfaceTest, ALostCompositorEndsTheSessionAndWhatFollowsOnTheWayOutIsHarmless) {
    Start({.viewporter = true, .fractionalScale = false, .outputScale = 1});
    m_compositor.reset();
    for (int wait = 0; wait < 2; ++wait) {  // every loop still running hears it at once
        const std::optional<BackendEvent> event = m_backend->WaitEvent(std::nullopt);
        ASSERT_TRUE(event);
        EXPECT_EQ(event->type, BackendEvent::Type::EndSession);
    }
    // The windows close and repaint as the game saves and ends; a dialog may still open.
    m_backend->Present(m_surface, m_framebuffer, RECT{0, 0, 100, 100});
    // A dialog owned by the main surface is created, shown, presented and destroyed with no
    // compositor there. None of these calls, nor the clipboard write, may stop the wait below from
    // returning EndSession.
    SurfaceDescription box;
    box.title = "Box";
    box.width = 200;
    box.height = 100;
    box.owner = m_surface;
    const int boxSurface = m_backend->CreateSurface(box);
    m_backend->ShowSurface(boxSurface, true);
    m_backend->Present(boxSurface, Image(200, 100, 0xFFFFFFFFu), RECT{0, 0, 200, 100});
    m_backend->SetClipboardText("gone");
    m_backend->DestroySurface(boxSurface);
    m_backend->DestroySurface(m_surface);
    // A 50 ms wait still gives EndSession after all those calls on a lost connection.
    const std::optional<BackendEvent> last = m_backend->WaitEvent(m_backend->NowMilliseconds() + 50);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->type, BackendEvent::Type::EndSession);
}

TEST_F(WaylandSurfaceTest, AnotherDensityUnderTheWindowIsToldAndTheNextBufferShowsOneForOne) {
    // Mapped at scale 1, then the output turns to 2, then the compositor prefers 1.5: each change
    // reaches the window system, and the framebuffer it then draws at that factor is shown with
    // each of its pixels on one output pixel.
    struct Step {
        const char* what;
        double factor;
        SIZE framebuffer;
        int bufferScale;
        std::optional<SIZE> viewport;
    };
    const Step steps[] = {
        {"output scale 2", 2.0, kFramebuffer, 2, std::nullopt},
        {"preferred scale 1.5", 1.5, SIZE{930, 902}, 1, SIZE{620, 601}},
    };
    // Starts at factor 1 with a 620 by 601 framebuffer. commits holds the count the compositor has
    // seen, starting from Start's single commit.
    Start({.viewporter = true, .fractionalScale = true, .outputScale = 1}, kAtOne);
    EXPECT_DOUBLE_EQ(m_backend->RequestedScaleFactor(), 1.0);
    int commits = 1;
    for (const Step& step : steps) {
        // The first step turns the output scale to 2. The second sends a preferred scale of 180,
        // which is 1.5.
        if (step.factor == 2.0) {
            m_compositor->With([](FakeCompositor& compositor) { compositor.SetOutputScale(2); });
        } else {
            OnSurface([](FakeCompositor& compositor, FakeCompositor::Surface& surface) {
                compositor.SendPreferredScale(surface, 180);
            });
        }
        // NextEventOf drops any other events that come in between. The density event must name the
        // main surface and carry the new factor, and RequestedScaleFactor must already return that
        // factor.
        const std::optional<BackendEvent> changed = NextEventOf(BackendEvent::Type::DensityChanged);
        ASSERT_TRUE(changed) << step.what;
        EXPECT_EQ(changed->surface, m_surface) << step.what;
        EXPECT_DOUBLE_EQ(changed->scale, step.factor) << step.what;
        EXPECT_DOUBLE_EQ(m_backend->RequestedScaleFactor(), step.factor) << step.what;
        // What the window system does next: the framebuffer at the new factor, all of it presented.
        m_backend->SetScaleFactor(step.factor);
        m_framebuffer = Image(step.framebuffer.cx, step.framebuffer.cy, 0xFF336699u);
        m_backend->ResizeSurface(m_surface, step.framebuffer.cx, step.framebuffer.cy);
        m_backend->Present(m_surface, m_framebuffer, RECT{0, 0, step.framebuffer.cx, step.framebuffer.cy});
        // The commit must be newer than the last one seen and already carry the new width, so a
        // re-commit of the old buffer on the scale change does not count.
        ASSERT_TRUE(RunUntil([&](FakeCompositor::Surface& surface) {
            return surface.commits > commits && surface.bufferSize.cx == step.framebuffer.cx;
        })) << step.what;
        OnSurface([&](FakeCompositor&, FakeCompositor::Surface& surface) {
            // The count is kept so that the next step waits for a later commit.
            commits = surface.commits;
            EXPECT_EQ(surface.bufferSize.cy, step.framebuffer.cy) << step.what;
            EXPECT_EQ(surface.bufferScale, step.bufferScale) << step.what;
            EXPECT_EQ(surface.viewport.has_value(), step.viewport.has_value()) << step.what;
            if (surface.viewport && step.viewport) {
                EXPECT_EQ(surface.viewport->cx, step.viewport->cx) << step.what;
                EXPECT_EQ(surface.viewport->cy, step.viewport->cy) << step.what;
            }
        });
    }
}

// The options ask for a scale of 1.0 and no surface is made. After the output turns to 2 and a 20
// ms wait takes in the change, the requested factor must still be 1.0.
TEST_F(WaylandSurfaceTest, ThePlayersScaleStaysAskedForOnAnyOutput) {
    m_compositor = std::make_unique<FakeCompositor>(FakeCompositor::Options{.fractionalScale = false, .outputScale = 1});
    setenv("WAYLAND_DISPLAY", m_compositor->SocketName().c_str(), 1);
    std::string error;
    m_backend = WaylandBackend::Open(BackendOptions{"pyatnashki-test", 1.0}, error);
    ASSERT_NE(m_backend, nullptr) << error;
    m_compositor->With([](FakeCompositor& compositor) { compositor.SetOutputScale(2); });
    m_backend->WaitEvent(m_backend->NowMilliseconds() + 20);
    EXPECT_DOUBLE_EQ(m_backend->RequestedScaleFactor(), 1.0);
}

// Who draws the caption follows what the compositor does, not what it offers: frames offered but
// left to the clients are drawn by the window system as where none are offered.
TEST(WaylandFrames, TheCompositorsAnswerToAWindowDecidesWhoDrawsTheCaption) {
    // Each case has its own compositor and backend on the stack. They are destroyed in reverse
    // order at the end of each pass, so the backend goes first.
    const struct {
        std::uint32_t mode;  // 0: xdg-decoration not offered
        bool drawnCaption;
    } cases[] = {{0, true},
                 {ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE, false},
                 {ZXDG_TOPLEVEL_DECORATION_V1_MODE_CLIENT_SIDE, true}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.mode);
        FakeCompositor compositor({.viewporter = true, .fractionalScale = false, .decorationMode = each.mode});
        setenv("WAYLAND_DISPLAY", compositor.SocketName().c_str(), 1);
        std::string error;
        std::unique_ptr<WaylandBackend> backend =
            WaylandBackend::Open(BackendOptions{"pyatnashki-test", std::nullopt}, error);
        ASSERT_NE(backend, nullptr) << error;
        // Only server-side mode leaves the caption to the compositor. Client-side mode, or no
        // decoration protocol at all, means the caption is drawn.
        EXPECT_EQ(backend->NeedsDrawnCaption(), each.drawnCaption);
    }
}

}  // namespace
