#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/Noises.h"
#include "platform/engine/Engine.h"
#include "support/TestEngine.h"

using namespace platform;

namespace {

// Listeners hear every noise in the order they came, a removed one hears nothing more (even
// when it is removed by another listener of the same noise), and a noise that carries nowhere
// is not made at all.
TEST(NoisesTest, ListenersHearNoisesUntilTheyAreRemoved) {
    testing_support::TempFolder data;
    Engine engine{Engine::Options{data.root(), 1}};
    Noises& noises = engine.Get<Noises>();
    std::vector<int> heard;
    int second = 0;
    const int first = noises.AddListener([&](Vector3, float) {
        heard.push_back(1);
        noises.RemoveListener(second);
    });
    second = noises.AddListener([&](Vector3, float) { heard.push_back(2); });
    noises.AddListener([&](Vector3 at, float range) {
        heard.push_back(3);
        EXPECT_EQ(at.x, 4);
        EXPECT_EQ(range, 50);
    });
    noises.Emit({4, 0, 0}, 50);
    EXPECT_EQ(heard, (std::vector<int>{1, 3}));
    heard.clear();
    noises.RemoveListener(first);
    noises.Emit({4, 0, 0}, 50);
    noises.Emit({4, 0, 0}, 0);
    EXPECT_EQ(heard, (std::vector<int>{3}));
}

} // namespace
