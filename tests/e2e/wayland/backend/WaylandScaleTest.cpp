// How a framebuffer meets the output's pixels: buffer scales, viewports and the compositor's fractions.
#include <gtest/gtest.h>

#include "platform/backend/wayland/WaylandScale.h"

namespace {

struct MappingCase {
    const char* name;
    SIZE framebuffer;
    double deviceScale;
    bool hasViewporter;
    int bufferScale;
    bool viewport;
    SIZE logical;
};

const MappingCase kMappingCases[] = {
    {"factor 1 on a plain output", {620, 601}, 1.0, true, 1, false, {620, 601}},
    {"factor 2 on a double output", {1240, 1202}, 2.0, true, 2, false, {620, 601}},
    {"factor 3 on a triple output", {1860, 1803}, 3.0, false, 3, false, {620, 601}},
    // An odd size cannot take a whole scale: the viewport says the logical size instead.
    {"odd size at 2 with a viewport", {1240, 1203}, 2.0, true, 1, true, {620, 602}},
    // Without a viewport the largest whole scale that divides the size keeps the pixels one for one.
    {"odd size at 2 without a viewport", {1240, 1203}, 2.0, false, 1, false, {1240, 1203}},
    {"fraction 1.5 with a viewport", {930, 903}, 1.5, true, 1, true, {620, 602}},
    {"fraction 1.25 with a viewport", {775, 752}, 1.25, true, 1, true, {620, 602}},
    // A density of 2.5 without a viewport: 2 divides the size, and 2 is sharp.
    {"fraction 2.5 without a viewport", {1550, 1502}, 2.5, false, 2, false, {775, 751}},
};

TEST(WaylandScale, BufferMapsOnePixelForOneOutputPixel) {
    for (const MappingCase& each : kMappingCases) {
        SCOPED_TRACE(each.name);
        const wayland_scale::BufferMapping mapping =
            wayland_scale::MapBuffer(each.framebuffer, each.deviceScale, each.hasViewporter);
        EXPECT_EQ(mapping.bufferScale, each.bufferScale);
        EXPECT_EQ(mapping.viewportDestination.has_value(), each.viewport);
        EXPECT_EQ(mapping.logicalSize.cx, each.logical.cx);
        EXPECT_EQ(mapping.logicalSize.cy, each.logical.cy);
        if (mapping.viewportDestination) {
            EXPECT_EQ(mapping.viewportDestination->cx, each.logical.cx);
            EXPECT_EQ(mapping.viewportDestination->cy, each.logical.cy);
        }
    }
}

TEST(WaylandScale, FractionalScaleCountsOnlyWhereAViewportCanShowIt) {
    EXPECT_DOUBLE_EQ(wayland_scale::DeviceScale(2, 1.5, true), 1.5);
    EXPECT_DOUBLE_EQ(wayland_scale::DeviceScale(2, 1.5, false), 2.0);
    EXPECT_DOUBLE_EQ(wayland_scale::DeviceScale(2, std::nullopt, true), 2.0);
    EXPECT_DOUBLE_EQ(wayland_scale::DeviceScale(0, std::nullopt, true), 1.0);
}

TEST(WaylandScale, CompositorFractionsBecomeQuarterSteps) {
    const struct {
        unsigned numerator;
        double factor;
    } cases[] = {{120, 1.0}, {150, 1.25}, {180, 1.5}, {200, 1.75}, {140, 1.25}, {96, 1.0}, {600, 4.0}};
    for (const auto& each : cases) {
        EXPECT_DOUBLE_EQ(wayland_scale::FactorFromFractional(each.numerator), each.factor) << each.numerator;
    }
}

}  // namespace
