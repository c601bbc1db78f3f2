#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/net/HttpClient.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutController.h"
#include "platform/ui/RectTransform.h"
#include "support/TestEngine.h"

using namespace platform;
using testing_support::kFrame;
using testing_support::StepFrames;

namespace {

using Log = std::vector<std::string>;
Log g_log;
void Note(std::string line) { g_log.push_back(std::move(line)); }

// Notes every hook of its life, under its object's name.
struct Probe : Component {
    std::function<void(Probe&)> onStart, onUpdate, onLateUpdate, onDestroy;
    void Note(const std::string& hook) { ::Note(gameObject().name() + "." + hook); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override {
        Note("Start");
        if (onStart) onStart(*this);
    }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override {
        Note("LateUpdate");
        if (onLateUpdate) onLateUpdate(*this);
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override {
        Note("OnDestroy");
        if (onDestroy) onDestroy(*this);
    }
};

// The frame's other participants, each noting what it sees.
struct Watcher : Component {
    std::shared_ptr<AsyncOperation> load; // let in once it is read
    std::function<void()> onUpdate;
    void Update() override {
        const bool space = engine().Get<Input>().GetKeyDown("space");
        const int percent = static_cast<int>(std::lround(load->progress() * 100));
        Note(std::string("Update: space ") + (space ? "down" : "up") + ", scene read " + std::to_string(percent) + "%");
        if (load->progress() >= 0.9f) load->allowSceneActivation = true;
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Note("LateUpdate"); }
};
struct PressAndLayout : Component, IPointerDownHandler, ILayoutSelfController {
    void OnPointerDown(PointerEventData&) override { Note("pointer down"); }
    void ApplySelfLayout() override { Note("layout"); }
};
struct TriggerNote : Component {
    void OnTriggerEnter(Collider& other) override { Note("trigger " + other.gameObject().name()); }
};
struct Goner : Component {
    void OnDestroy() override { Note(gameObject().name() + " goes"); }
};
struct Arrival : Component {
    void Awake() override { Note("next scene wakes"); }
};

Routine AfterNextFrame() {
    co_await NextFrame();
    Note("routine: next frame");
}
Routine AtEndOfFrame() {
    co_await WaitForEndOfFrame();
    Note("routine: end of frame");
}

class FrameOrderTest : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
    Log Frame() {
        g_log.clear();
        engine.Step(kFrame);
        return g_log;
    }
    testing_support::TempFolder data;
    Engine engine{Engine::Options{data.root(), 1}};
};

// One frame in which every phase has something to do. The physics objects are made before the
// canvas, so the physics system exists before the UI's: the frame's order must not follow that.
TEST_F(FrameOrderTest, AFrameRunsItsPhasesInTheWrittenOrder) {
    engine.registry().Register<Arrival>("Arrival");
    data.WriteJson("Scenes/Next.json", {{"objects", {{{"name", "Arrival"}, {"components", {{{"type", "Arrival"}}}}}}}});

    GameObject* zone = engine.CreateGameObject("Zone");
    auto* box = zone->AddComponent<BoxCollider>();
    box->size = {2, 2, 2};
    box->isTrigger = true;
    zone->AddComponent<TriggerNote>();
    GameObject* ball = engine.CreateGameObject("Ball");
    ball->transform().SetPosition({10, 0, 0});
    ball->AddComponent<SphereCollider>();
    ball->AddComponent<Rigidbody>()->useGravity = false;

    GameObject* canvas = engine.CreateGameObject("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
    GameObject* button = engine.CreateGameObject("Button", &canvas->transform());
    button->AddComponent<RectTransform>()->SetSizeDelta({100, 100});
    button->AddComponent<Image>();
    button->AddComponent<PressAndLayout>();

    GameObject* watching = engine.CreateGameObject("Watching");
    auto* watcher = watching->AddComponent<Watcher>();
    watcher->load = engine.scenes().LoadSceneAsync("Next");
    ASSERT_TRUE(watcher->load);
    watcher->load->allowSceneActivation = false;
    for (GameObject* kept : {zone, ball, canvas, watching}) engine.DontDestroyOnLoad(kept);
    // In the scene that is left: one destroyed during the frame, one that goes with its scene.
    GameObject* victim = engine.CreateGameObject("Victim");
    victim->AddComponent<Goner>();
    engine.CreateGameObject("Old")->AddComponent<Goner>();
    engine.SetRenderCallback([] { Note("render"); });
    StepFrames(engine, 2); // the scene file is read to 60 %
    g_log.clear();

    // What the third frame finds waiting.
    engine.Get<Input>().QueueKeyDown("space");
    engine.Get<Input>().QueuePointerDown(0, ScreenPointOf(*button->GetComponent<RectTransform>()));
    ball->transform().SetPosition({0, 0, 0});
    float tweened = 0;
    engine.Get<Tweens>().To<float>([&] { return tweened; }, [&](const float& v) { tweened = v, Note("tween"); }, 1.0f,
                                   1.0f);
    watcher->StartCoroutine(AfterNextFrame());
    watcher->StartCoroutine(AtEndOfFrame());
    watcher->Invoke([] { Note("invocation"); }, 0);
    engine.Get<HttpClient>().Fail({"Offline", "none"}, nullptr, [](const HttpError&) { Note("network answer"); });
    watcher->onUpdate = [&] { engine.Destroy(victim); };
    watching->AddComponent<Probe>(); // new: starts with this frame
    EXPECT_EQ(g_log, (Log{"Watching.Awake", "Watching.OnEnable"}));

    EXPECT_EQ(Frame(), (Log{
                           "network answer",                     // NetAnswers, after InputEvents
                           "layout",                             // UiEvents: laid out,
                           "pointer down",                       //   then the pointer events
                           "Update: space down, scene read 90%", // Update, after InputEvents and SceneLoads
                           "Watching.Start",                     //   a new component starts first
                           "Watching.Update",                    //
                           "tween",                              // Tweens
                           "routine: next frame",                // Routines
                           "invocation",                         //
                           "LateUpdate",                         // LateUpdate
                           "Watching.LateUpdate",                //
                           "layout",                             // UiLayout
                           "trigger Ball",                       // Physics
                           "render",                             // Render
                           "routine: end of frame",              // EndOfFrameRoutines
                           "Victim goes",                        // Destruction
                           "Old goes",                           // SceneSwitch
                           "next scene wakes",                   //
                       }));
    EXPECT_EQ(engine.scenes().activeSceneName(), "Next");
}

TEST_F(FrameOrderTest, APhaseHasOneSystem) {
    struct SecondPhysics : EngineSystem {
        explicit SecondPhysics(Engine& engine) : EngineSystem(engine, {FramePhase::Tweens, FramePhase::Physics}) {}
    };
    engine.Get<Physics>();
    try {
        engine.Get<SecondPhysics>();
        FAIL() << "a second system took the physics phase";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("Physics"), std::string::npos) << e.what();
    }
    EXPECT_EQ(engine.Find<SecondPhysics>(), nullptr);
    // The phase it did not get is still free.
    engine.Get<Tweens>();
}

// --- components that come and go during a frame

class FrameLifecycleTest : public FrameOrderTest {
protected:
    Probe* Make(const std::string& name, bool active = true) {
        GameObject* go = engine.CreateGameObject(name);
        go->SetActive(active);
        return go->AddComponent<Probe>();
    }
};

TEST_F(FrameLifecycleTest, ComponentsMadeDuringTheFrameStartInTheNextOne) {
    Probe* before = Make("Before", false); // earlier in the frame's order than the one that wakes it
    Probe* maker = Make("Maker");
    Probe* after = Make("After", false);
    GameObject* host = &maker->gameObject();
    maker->onUpdate = [&](Probe&) {
        before->gameObject().SetActive(true);
        after->gameObject().SetActive(true);
        engine.CreateGameObject("InUpdate", &host->transform())->AddComponent<Probe>();
    };
    maker->onLateUpdate = [&](Probe&) { engine.CreateGameObject("InLateUpdate")->AddComponent<Probe>(); };
    StepFrames(engine, 1);
    maker->onUpdate = nullptr;
    maker->onLateUpdate = nullptr;
    // A component made during the Updates or later waits for the next frame; one that was there
    // and woke up runs now if its turn is still to come.
    EXPECT_EQ(g_log, (Log{"Maker.Awake", "Maker.OnEnable", "Maker.Start", "Maker.Update", "Before.Awake",
                          "Before.OnEnable", "After.Awake", "After.OnEnable", "InUpdate.Awake", "InUpdate.OnEnable",
                          "After.Start", "After.Update", "Maker.LateUpdate", "InLateUpdate.Awake",
                          "InLateUpdate.OnEnable", "After.LateUpdate"}));
    EXPECT_EQ(Frame(), (Log{"Before.Start", "Before.Update", "Maker.Update", "After.Update", "InUpdate.Start",
                            "InUpdate.Update", "InLateUpdate.Start", "InLateUpdate.Update", "Before.LateUpdate",
                            "Maker.LateUpdate", "After.LateUpdate", "InUpdate.LateUpdate", "InLateUpdate.LateUpdate"}));
}

TEST_F(FrameLifecycleTest, AStartThatTurnsItsComponentOffSkipsTheUpdate) {
    struct Case {
        const char* what;
        std::function<void(Probe&)> start;
        Log firstFrame;
        std::function<void(Probe&)> turnBackOn; // none when it is gone
    };
    const std::vector<Case> cases = {
        {"deactivates its object",
         [](Probe& p) { p.gameObject().SetActive(false); },
         {"P.Start", "P.OnDisable", "Other.Start", "Other.Update", "Other.LateUpdate"},
         [](Probe& p) { p.gameObject().SetActive(true); }},
        {"disables itself",
         [](Probe& p) { p.SetEnabled(false); },
         {"P.Start", "P.OnDisable", "Other.Start", "Other.Update", "Other.LateUpdate"},
         [](Probe& p) { p.SetEnabled(true); }},
        {"destroys itself",
         [](Probe& p) { p.engine().Destroy(&p); },
         {"P.Start", "Other.Start", "Other.Update", "Other.LateUpdate", "P.OnDisable", "P.OnDestroy"},
         {}},
        {"destroys its object (which runs on to the end of the frame)",
         [](Probe& p) { p.engine().Destroy(&p.gameObject()); },
         {"P.Start", "P.Update", "Other.Start", "Other.Update", "P.LateUpdate", "Other.LateUpdate", "P.OnDisable",
          "P.OnDestroy"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Probe* p = Make("P");
        Probe* other = Make("Other");
        Ref<GameObject> object(&p->gameObject());
        p->onStart = c.start;
        EXPECT_EQ(Frame(), c.firstFrame);
        if (c.turnBackOn) {
            // Back on, it carries on without a second Start.
            c.turnBackOn(*p);
            EXPECT_EQ(Frame(), (Log{"P.Update", "Other.Update", "P.LateUpdate", "Other.LateUpdate"}));
        }
        engine.Destroy(&other->gameObject());
        engine.Destroy(object.get());
        StepFrames(engine, 1);
    }
}

TEST_F(FrameLifecycleTest, ObjectsDestroyedDuringTheUpdatesGoAtTheEndOfTheFrame) {
    Probe* early = Make("Early");
    Probe* killer = Make("Killer");
    Probe* late = Make("Late");
    Probe* part = Make("Part"); // only this component goes, not its object
    StepFrames(engine, 1);
    Ref<GameObject> earlyRef(&early->gameObject()), lateRef(&late->gameObject());
    killer->onUpdate = [&](Probe& self) {
        engine.Destroy(&early->gameObject());
        engine.Destroy(&late->gameObject());
        engine.Destroy(&self.gameObject());
        engine.Destroy(part);
        // Still there until the frame ends.
        EXPECT_TRUE(earlyRef && lateRef);
    };
    EXPECT_EQ(Frame(), (Log{"Early.Update", "Killer.Update", "Late.Update", "Early.LateUpdate", "Killer.LateUpdate",
                            "Late.LateUpdate", "Early.OnDisable", "Early.OnDestroy", "Late.OnDisable", "Late.OnDestroy",
                            "Killer.OnDisable", "Killer.OnDestroy", "Part.OnDisable", "Part.OnDestroy"}));
    EXPECT_FALSE(earlyRef);
    EXPECT_FALSE(lateRef);
    EXPECT_EQ(engine.Find("Killer"), nullptr);
    EXPECT_NE(engine.Find("Part"), nullptr);
    EXPECT_EQ(Frame(), Log{});
}

TEST_F(FrameLifecycleTest, DestructionsOfTheFrameGoBeforeItsSceneSwitch) {
    engine.registry().Register<Arrival>("Arrival");
    data.WriteJson("Scenes/Two.json", {{"objects", {{{"name", "Arrival"}, {"components", {{{"type", "Arrival"}}}}}}}});
    Probe* kept = Make("Kept");
    Probe* keptLater = Make("KeptLater");
    engine.DontDestroyOnLoad(&kept->gameObject());
    engine.DontDestroyOnLoad(&keptLater->gameObject());
    Probe* doomed = Make("Doomed");
    Probe* stays = Make("Stays");
    Probe* delayed = Make("Delayed");
    StepFrames(engine, 1);
    std::vector<std::string> sceneAtDestroy;
    for (Probe* p : {kept, doomed, stays})
        p->onDestroy = [&](Probe& self) {
            sceneAtDestroy.push_back(self.gameObject().name() + " in " + engine.scenes().activeSceneName());
        };
    // Going with its scene, it destroys a kept object: that one goes with the next frame.
    stays->onDestroy = [&](Probe&) { engine.Destroy(&keptLater->gameObject()); };
    const std::string first = engine.scenes().activeSceneName();
    engine.Destroy(&kept->gameObject());
    engine.Destroy(&doomed->gameObject());
    engine.Destroy(&delayed->gameObject(), 1.0f); // due after its scene has gone
    ASSERT_TRUE(engine.scenes().LoadScene("Two"));
    EXPECT_EQ(Frame(), (Log{"Kept.Update", "KeptLater.Update", "Doomed.Update", "Stays.Update", "Delayed.Update",
                            "Kept.LateUpdate", "KeptLater.LateUpdate", "Doomed.LateUpdate", "Stays.LateUpdate",
                            "Delayed.LateUpdate", "Kept.OnDisable", "Kept.OnDestroy", "Doomed.OnDisable",
                            "Doomed.OnDestroy", "Stays.OnDisable", "Stays.OnDestroy", "Delayed.OnDisable",
                            "Delayed.OnDestroy", "next scene wakes"}));
    EXPECT_EQ(sceneAtDestroy, (std::vector<std::string>{"Kept in " + first, "Doomed in " + first}));
    EXPECT_EQ(engine.scenes().activeSceneName(), "Two");
    EXPECT_EQ(Frame(), (Log{"KeptLater.Update", "KeptLater.LateUpdate", "KeptLater.OnDisable", "KeptLater.OnDestroy"}));
    // The delayed destruction finds nothing left to do.
    g_log.clear();
    testing_support::StepSeconds(engine, 1.5);
    EXPECT_EQ(g_log, Log{});
}

} // namespace
