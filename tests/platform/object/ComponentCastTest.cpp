#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/object/ComponentCast.h"
#include "support/TestEngine.h"

using namespace platform;

namespace {

struct Listener {
    virtual ~Listener() = default;
    int heard = 0;
};
struct Sizer {
    virtual ~Sizer() = default;
    float size = 2;
};
struct Plain : Component {};
struct Heard : Component, Listener {};
// The interfaces first, so the component part sits after them in the object.
struct Both : Sizer, Listener, Component {};
struct DerivedHeard : Heard {};

// Casts through the table agree with dynamic_cast, the first time a class is met and after.
TEST(ComponentCastTest, AnswersAsDynamicCastDoes) {
    testing_support::TempFolder data;
    Engine engine{Engine::Options{data.root(), 1}};
    GameObject* go = engine.CreateGameObject("Go");
    std::vector<Component*> components = {go->AddComponent<Plain>(), go->AddComponent<Heard>(),
                                          go->AddComponent<Both>(), go->AddComponent<DerivedHeard>(),
                                          go->AddComponent<Both>()};
    for (int round = 0; round < 2; ++round) {
        for (Component* c : components) {
            EXPECT_EQ(ComponentCast::To<Listener>(c), dynamic_cast<Listener*>(c));
            EXPECT_EQ(ComponentCast::To<Sizer>(c), dynamic_cast<Sizer*>(c));
            EXPECT_EQ(ComponentCast::To<Heard>(c), dynamic_cast<Heard*>(c));
            EXPECT_EQ(ComponentCast::To<Component>(c), c);
            const Component* constant = c;
            EXPECT_EQ(ComponentCast::To<const Listener>(constant), dynamic_cast<const Listener*>(constant));
        }
    }
    // Through the object's lookups: the part that is a Sizer, of the right object.
    Both* second = static_cast<Both*>(components[4]);
    second->size = 5;
    const auto sizers = go->GetComponents<Sizer>();
    ASSERT_EQ(sizers.size(), 2u);
    EXPECT_EQ(sizers[1]->size, 5);
    EXPECT_EQ(go->GetComponents<Listener>().size(), 4u);
    EXPECT_EQ(ComponentCast::To<Listener>(static_cast<Component*>(nullptr)), nullptr);
}

} // namespace
