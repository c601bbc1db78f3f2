/*
 * Pins the settings each quality level stands for and how the two optional arguments of For change
 * them. A level's profile is taken first, then a given scale replaces its own, and the textures
 * flag can add textures but not take them away. Profiles are compared as whole values, so a
 * setting that changes by accident shows up too.
 */
#include <gtest/gtest.h>

#include <optional>

#include "app/desktop/GraphicsProfile.h"

using desktop::GraphicsProfile;
using game::GraphicsQuality;

namespace {

TEST(GraphicsProfileTest, EachLevelDrawsMoreThanTheOneBelow) {
    struct Case {
        GraphicsQuality level;
        bool shadows;
        int taps;
        float scale;
        bool textures;
        int effects;
    };
    const Case cases[] = {
        {GraphicsQuality::Low, false, 0, 1.0f, false, 0},
        {GraphicsQuality::Medium, true, 1, 1.0f, true, 1},
        {GraphicsQuality::High, true, 4, 1.0f, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(game::NameOf(c.level));
        const GraphicsProfile p = GraphicsProfile::For(c.level);
        EXPECT_EQ(p.shadows(), c.shadows);
        EXPECT_EQ(p.shadowTaps, c.taps);
        EXPECT_EQ(p.renderScale, c.scale);
        EXPECT_EQ(p.textures, c.textures);
        EXPECT_EQ(p.effects, c.effects);
        // With shadows off the radius has no meaning, so nothing is asked of it for Low.
        if (c.shadows) {
            EXPECT_GT(p.shadowRadius, 0);
        }
    }
    const GraphicsProfile medium = GraphicsProfile::For(GraphicsQuality::Medium),
                          high = GraphicsProfile::For(GraphicsQuality::High);
    // A larger map is not sharper by itself if it also covers more ground, so the radius is
    // divided by the size next.
    EXPECT_GT(high.shadowSize, medium.shadowSize);
    // High is at least as sharp as Medium where both reach.
    EXPECT_LE(high.shadowRadius / static_cast<float>(high.shadowSize),
              medium.shadowRadius / static_cast<float>(medium.shadowSize));
}

TEST(GraphicsProfileTest, TheCommandLineOverridesTheScaleAndTurnsTexturesOn) {
    for (const GraphicsQuality level : {GraphicsQuality::Low, GraphicsQuality::Medium, GraphicsQuality::High}) {
        SCOPED_TRACE(game::NameOf(level));
        const GraphicsProfile plain = GraphicsProfile::For(level);
        // No scale and a false flag mean "as the level says". Medium and High keep their textures
        // here, so false does not switch them off.
        EXPECT_EQ(GraphicsProfile::For(level, std::nullopt, false), plain);
        GraphicsProfile scaled = GraphicsProfile::For(level, 0.5f, false);
        EXPECT_EQ(scaled.renderScale, 0.5f);
        // Puts the one expected difference back, so that the whole comparison below covers the
        // other settings.
        scaled.renderScale = plain.renderScale;
        EXPECT_EQ(scaled, plain) << "nothing else changes";
        // Low is the level where the flag makes a difference; the other two have textures already.
        const GraphicsProfile textured = GraphicsProfile::For(level, std::nullopt, true);
        EXPECT_TRUE(textured.textures);
        EXPECT_EQ(textured.shadowSize, plain.shadowSize);
    }
}

} // namespace
