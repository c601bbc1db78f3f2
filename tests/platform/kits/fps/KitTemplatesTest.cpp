#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/input/Joystick.h"
#include "platform/input/TouchButton.h"
#include "platform/input/TouchControls.h"
#include "platform/input/TouchPad.h"
#include "platform/kits/KitComponents.h"
#include "platform/kits/fps/Grenade.h"
#include "platform/kits/fps/Projectile.h"
#include "platform/object/Template.h"
#include "support/TestEngine.h"

using namespace platform;

namespace {

TEST(KitTemplatesTest, TheShippedTemplatesInstance) {
    Engine engine;
    RegisterKitComponents(engine.registry());
    for (const char* path : {"Kit/Player/Player", "Kit/Projectiles/Bullet", "Kit/Projectiles/Grenade",
                             "Kit/Effects/Shell", "Kit/Effects/Explosion", "Kit/Controls/TouchControls"}) {
        auto t = engine.resources().Load<Template>(path);
        ASSERT_TRUE(t) << path;
        EXPECT_NO_THROW(engine.InstantiateOrThrow(*t)) << path;
    }
    EXPECT_NE(engine.FindObjectOfType<Projectile>(), nullptr);
    EXPECT_NE(engine.FindObjectOfType<Grenade>(), nullptr);
    const TouchControls& controls = engine.Get<TouchControls>();
    EXPECT_NE(controls.Find<Joystick>("WalkController"), nullptr);
    EXPECT_NE(controls.Find<TouchPad>("LookPad"), nullptr);
    EXPECT_NE(controls.Find<TouchButton>("Attack"), nullptr);
    testing_support::StepFrames(engine, 2);
}

} // namespace
