// The Wayland backend against a compositor of the test's own: what it commits, at which scale,
// through which buffers, and when, as the compositor's events arrive.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "FakeCompositor.h"
#include "platform/backend/wayland/WaylandBackend.h"

namespace {

constexpr SIZE kFramebuffer{1240, 1202};  // the main window drawn at factor 2

class WaylandSurfaceTest : public ::testing::Test {
protected:
    void Start(FakeCompositor::Options options) {
        m_compositor = std::make_unique<FakeCompositor>(options);
        setenv("WAYLAND_DISPLAY", m_compositor->SocketName().c_str(), 1);
        std::string error;
        m_backend = WaylandBackend::Open(BackendOptions{"pyatnashki-test", std::nullopt}, error);
        ASSERT_NE(m_backend, nullptr) << error;
        m_framebuffer = Image(kFramebuffer.cx, kFramebuffer.cy, 0xFF336699u);
        SurfaceDescription description;
        description.title = "Game";
        description.width = kFramebuffer.cx;
        description.height = kFramebuffer.cy;
        m_surface = m_backend->CreateSurface(description);
        m_backend->ShowSurface(m_surface, true);
        m_backend->Present(m_surface, m_framebuffer, RECT{0, 0, kFramebuffer.cx, kFramebuffer.cy});
        ASSERT_TRUE(RunUntil([](FakeCompositor::Surface& surface) { return surface.commits == 1; }));
    }

    void TearDown() override {
        m_backend.reset();
        m_compositor.reset();
    }

    // Lets the backend wait and read until the compositor's surface meets `condition`.
    template <typename Condition>
    bool RunUntil(Condition condition) {
        for (int round = 0; round < 200; ++round) {
            if (m_compositor->With([&](FakeCompositor& compositor) {
                    return !compositor.Surfaces().empty() && condition(*compositor.Surfaces().front());
                })) {
                return true;
            }
            m_backend->WaitEvent(m_backend->NowMilliseconds() + 10);
        }
        return false;
    }

    template <typename Action>
    auto OnSurface(Action action) {
        return m_compositor->With([&](FakeCompositor& compositor) { return action(compositor, *compositor.Surfaces().front()); });
    }

    std::unique_ptr<FakeCompositor> m_compositor;
    std::unique_ptr<WaylandBackend> m_backend;
    Image m_framebuffer;
    int m_surface = 0;
};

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

TEST_F(WaylandSurfaceTest, FractionalScaleShowsTheSameBufferThroughAViewportAtTheLogicalSize) {
    Start({.viewporter = true, .fractionalScale = true, .outputScale = 2});
    OnSurface([](FakeCompositor& compositor, FakeCompositor::Surface& surface) {
        ASSERT_NE(surface.fractional, nullptr);
        compositor.SendPreferredScale(surface, 180);  // 1.5
    });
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
    ASSERT_TRUE(RunUntil([](FakeCompositor::Surface& surface) { return surface.commits == 3; }));
    OnSurface([](FakeCompositor&, FakeCompositor::Surface& surface) {
        EXPECT_EQ(surface.bufferScale, 2);
        EXPECT_FALSE(surface.viewport);
    });
}

TEST_F(WaylandSurfaceTest, WithoutAViewporterTheFractionalScaleIsNotAskedFor) {
    Start({.viewporter = false, .fractionalScale = true, .outputScale = 2});
    OnSurface([](FakeCompositor&, FakeCompositor::Surface& surface) {
        EXPECT_EQ(surface.fractional, nullptr);
        EXPECT_EQ(surface.bufferScale, 2);
    });
}

TEST_F(WaylandSurfaceTest, OnlyTheDamagedRectangleIsSentThroughTwoBuffersReusedInTurn) {
    Start({.viewporter = true, .fractionalScale = false, .outputScale = 2});
    for (int present = 0; present < 10; ++present) {
        const RECT damage{10 * present, 20, 10 * present + 45, 69};
        m_backend->Present(m_surface, m_framebuffer, damage);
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
    Start({.viewporter = true, .fractionalScale = false, .outputScale = 1, .holdFrames = true});
    m_backend->Present(m_surface, m_framebuffer, RECT{0, 0, 10, 10});
    m_backend->Present(m_surface, m_framebuffer, RECT{100, 100, 110, 110});
    EXPECT_FALSE(RunUntil([](FakeCompositor::Surface& surface) { return surface.commits > 1; }));
    OnSurface([](FakeCompositor& compositor, FakeCompositor::Surface& surface) { compositor.ShowFrames(surface); });
    ASSERT_TRUE(RunUntil([](FakeCompositor::Surface& surface) { return surface.commits == 2; }));
    OnSurface([](FakeCompositor&, FakeCompositor::Surface& surface) { EXPECT_EQ(surface.lastDamage.size(), 2u); });
}

}  // namespace
