#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/object/SceneManager.h"
#include "support/TestEngine.h"

using namespace platform;
using testing_support::StepFrames;

namespace {

class ChildListTest : public ::testing::Test {
protected:
    // The names of a transform's children, front to back and back to front.
    static std::string Order(const Transform& t) {
        std::string out;
        for (const Transform* c : t.children()) out += c->gameObject().name();
        return out;
    }
    static std::string ReverseOrder(const Transform& t) {
        std::string out;
        for (auto it = t.children().rbegin(); it != t.children().rend(); ++it) out += (*it)->gameObject().name();
        return out;
    }

    GameObject* Parent(const std::string& childNames) {
        GameObject* p = engine.CreateGameObject("P");
        for (char n : childNames) engine.CreateGameObject(std::string(1, n), &p->transform());
        return p;
    }

    testing_support::TempFolder data;
    Engine engine{Engine::Options{data.root(), 1}};
};

TEST_F(ChildListTest, SiblingIndexMovesAChildWithinTheOneList) {
    struct Case {
        const char* child;
        int index;
        const char* order;
    };
    const Case cases[] = {
        {"a", 2, "bcad"},  // forward
        {"d", 1, "adbc"},  // backward
        {"b", 1, "abcd"},  // where it is
        {"a", 99, "bcda"}, // past the end: last
        {"c", -5, "cabd"}, // before the start: first
        {"d", 3, "abcd"},  // already last
    };
    for (const Case& c : cases) {
        GameObject* p = Parent("abcd");
        Transform& t = p->transform();
        Transform* moved = t.Find(c.child);
        ASSERT_NE(moved, nullptr);
        const auto before = engine.hierarchyVersion();
        moved->SetSiblingIndex(c.index);
        EXPECT_EQ(Order(t), c.order) << c.child << " to " << c.index;
        std::string reversed(c.order);
        std::reverse(reversed.begin(), reversed.end());
        EXPECT_EQ(ReverseOrder(t), reversed) << c.child << " to " << c.index;
        for (int i = 0; i < t.childCount(); ++i) {
            EXPECT_EQ(t.GetChild(i)->gameObject().name(), std::string(1, c.order[i]));
            EXPECT_EQ(t.GetChild(i)->GetSiblingIndex(), i);
        }
        EXPECT_GT(engine.hierarchyVersion(), before) << "queries must see the new order";
        engine.Destroy(p);
        StepFrames(engine, 1);
    }
}

// Moving a child takes it, and its ownership, out of one list and into the other: destroying the
// old parent leaves it alive, destroying the new one takes it along.
TEST_F(ChildListTest, ReparentingMovesOwnershipWithTheListEntry) {
    GameObject* p = Parent("abc");
    GameObject* q = Parent("xy");
    Transform* b = p->transform().Find("b");
    b->SetSiblingIndex(0);
    Ref<GameObject> moved(&b->gameObject());
    b->SetParent(&q->transform());
    EXPECT_EQ(Order(p->transform()), "ac");
    EXPECT_EQ(Order(q->transform()), "xyb");
    EXPECT_EQ(b->parent(), &q->transform());
    EXPECT_EQ(b->GetSiblingIndex(), 2);

    engine.Destroy(p);
    StepFrames(engine, 1);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->path(), "P/b");
    EXPECT_EQ(Order(q->transform()), "xyb");

    engine.Destroy(q);
    StepFrames(engine, 1);
    EXPECT_FALSE(moved);
}

// Back to the scene's roots and under a kept root: the child's whole tree belongs to the scene of
// where it went.
TEST_F(ChildListTest, AMovedTreeJoinsTheSceneOfItsNewParent) {
    GameObject* p = Parent("ab");
    GameObject* kept = engine.CreateGameObject("Kept");
    engine.DontDestroyOnLoad(kept);
    Transform* a = p->transform().Find("a");
    GameObject* grandchild = engine.CreateGameObject("g", a);

    a->SetParent(&kept->transform());
    EXPECT_EQ(a->gameObject().scene(), &engine.scenes().persistentScene());
    EXPECT_EQ(grandchild->scene(), &engine.scenes().persistentScene());

    a->SetParent(nullptr);
    EXPECT_EQ(kept->transform().childCount(), 0);
    EXPECT_EQ(a->gameObject().scene(), &engine.scenes().persistentScene());
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(Order(p->transform()), "b");

    // A scene change keeps the tree with its kept root, and drops the rest.
    Ref<GameObject> g(grandchild), left(p);
    engine.scenes().LoadSceneFromData("Next", nlohmann::json::object({{"objects", nlohmann::json::array()}}));
    StepFrames(engine, 1);
    EXPECT_TRUE(g);
    EXPECT_FALSE(left);
}

} // namespace

namespace {

// A chain is marked dirty once per change: the world poses and versions below must still follow
// every change above, whether or not anyone looked in between.
class TransformChainTest : public ::testing::Test {
protected:
    testing_support::TempFolder data;
    Engine engine{Engine::Options{data.root(), 1}};
    GameObject* root = engine.CreateGameObject("Root");
    GameObject* mid = engine.CreateGameObject("Mid", &root->transform());
    GameObject* leaf = engine.CreateGameObject("Leaf", &mid->transform());
};

TEST_F(TransformChainTest, ALeafFollowsEveryMoveAboveItWhetherOrNotItWasReadBetween) {
    leaf->transform().SetLocalPosition({0, 0, 1});
    root->transform().SetPosition({1, 0, 0});
    mid->transform().SetLocalRotation(Quaternion::Euler(0, 90, 0)); // the chain is dirty already
    root->transform().SetPosition({2, 0, 0});
    const Vector3 p = leaf->transform().position();
    EXPECT_NEAR(p.x, 3, 1e-5f);
    EXPECT_NEAR(p.z, 0, 1e-5f);

    // Read (clean), then a change at the top reaches the leaf again.
    root->transform().SetPosition({5, 0, 0});
    EXPECT_NEAR(leaf->transform().position().x, 6, 1e-5f);
}

TEST_F(TransformChainTest, TheVersionChangesAfterEveryChangeSinceItWasLastAsked) {
    const unsigned v0 = leaf->transform().version();
    root->transform().SetPosition({1, 0, 0});
    mid->transform().SetLocalPosition({0, 1, 0});
    const unsigned v1 = leaf->transform().version();
    EXPECT_NE(v1, v0);
    // One more change above, after the version was asked, is seen too.
    root->transform().SetPosition({2, 0, 0});
    EXPECT_NE(leaf->transform().version(), v1);
    // Nothing moved since: the same version.
    const unsigned v2 = leaf->transform().version();
    EXPECT_EQ(leaf->transform().version(), v2);
}

TEST_F(TransformChainTest, AnObjectMadeUnderAMovedParentStartsFromItsPose) {
    root->transform().SetPosition({4, 0, 0});
    (void)root->transform().position();
    GameObject* made = engine.CreateGameObject("Made", &root->transform());
    root->transform().SetPosition({7, 0, 0});
    EXPECT_NEAR(made->transform().position().x, 7, 1e-5f);
}

} // namespace
