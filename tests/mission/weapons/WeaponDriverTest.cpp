// The player's grenades and the soldiers' dropped weapons, played through the headless driver.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>

#include "app/headless/Driver.h"
#include "app/host/GameHost.h"
#include "platform/engine/Engine.h"
#include "platform/kits/ai/SoldierHealth.h"
#include "platform/kits/fps/PlayerController.h"
#include "platform/object/GameObject.h"
#include "support/RunDriver.h"
#include "support/TestEngine.h"

using testing_support::RunDriver;

namespace {

std::string MissionArgs(const std::filesystem::path& home) {
    // Offline: no cloud upload raises the save version behind the test's back.
    return "--home '" + home.string() + "' --backend offline --scene MissionTest --map ChooseMapBtn1 --level 1";
}

// --- grenades

// The grenade is taken from the store as it leaves the hand, the HUD and the save version follow,
// "fire in the hole" sounds, and the next throw waits 2 s although the kit would allow one after 1 s.
TEST(WeaponDriverTest, AThrownGrenadeIsTakenFromTheStore) {
    testing_support::TempFolder work;
    const std::string script = R"(set pref CsShootGrenadeNum int 3
tap Button_GrenadeBtn
wait 1.5
expect mission ~ "\"weapon\":\"Grenade\",\"ammo\":1,\"clip\":2}"
print audio
hold Attack 0.1
release Attack
expect pref CsShootGrenadeNum "2"
expect text Text_GrenadeNum "2"
expect pref SavedDataVersion "1"
expect audio ~ "^Sound_FireInTheHole"
wait 1.2
expect mission ~ "\"ammo\":1,\"clip\":1}"
hold Attack 0.1
release Attack
expect pref CsShootGrenadeNum "2"
expect mission ~ "\"ammo\":1,\"clip\":1}"
wait 0.8
hold Attack 0.1
release Attack
expect pref CsShootGrenadeNum "1"
expect text Text_GrenadeNum "1"
expect pref SavedDataVersion "2"
expect mission ~ "\"ammo\":0,\"clip\":1}"
)";
    const auto run = RunDriver(script, MissionArgs(work.root() / "home"), work.root() / "run");
    EXPECT_EQ(run.exitCode, 0) << run.err << run.out;
}

// A store emptied while a grenade is in hand: the throw leaves it at 0, not below.
TEST(WeaponDriverTest, TheStoreNeverGoesBelowZero) {
    testing_support::TempFolder work;
    const std::string script = R"(set pref CsShootGrenadeNum int 1
tap Button_GrenadeBtn
wait 1.5
set pref CsShootGrenadeNum int 0
hold Attack 0.1
release Attack
expect mission ~ "\"ammo\":0,\"clip\":0}"
expect pref CsShootGrenadeNum "0"
expect text Text_GrenadeNum "0"
)";
    const auto run = RunDriver(script, MissionArgs(work.root() / "home"), work.root() / "run");
    EXPECT_EQ(run.exitCode, 0) << run.err << run.out;
}

// --- pick-ups

// A mission on the test arena played in this process, so that the test can look at the scene
// between driver commands and steer the player there with the look pad and the walk stick.
class SteeredMission {
public:
    explicit SteeredMission(const std::filesystem::path& home) : host_(Options(home)) {}

    bool Boot() { return host_.Boot(); }
    // Runs driver commands and returns what they printed; a failing command fails the test.
    std::string Play(const std::string& script) {
        std::ostringstream out, err;
        headless::Driver driver(host_, out, err);
        std::istringstream in(script);
        EXPECT_EQ(driver.Run(in, "steered"), headless::Driver::Status::Ok) << script << err.str();
        return out.str();
    }
    double Now() { return host_.engine().time().time; }
    // The active weapon drop, if any.
    platform::GameObject* Drop() { return host_.engine().FindWithTag("PickUp"); }
    // Where the dead soldier lies (its drop appears there).
    std::optional<platform::Vector3> Body() {
        for (auto* health : host_.engine().FindObjectsOfType<platform::SoldierHealth>())
            if (health->isDead()) return health->transform().position();
        return std::nullopt;
    }
    float DistanceTo(platform::Vector3 target) {
        const platform::Vector3 p = Player().position();
        return std::hypot(target.x - p.x, target.z - p.z);
    }
    // Turns the view towards `target` with the look pad, then walks a short way with the stick.
    void StepTowards(platform::Vector3 target) {
        for (int i = 0; i < 4; ++i) {
            const float error = YawError(target);
            if (std::fabs(error) < 3) break;
            const float dx = std::clamp(error * unitsPerDegree_, -400.0f, 400.0f);
            const float before = Yaw();
            Play("drag LookPad " + std::to_string(dx) + " 0\n");
            const float turned = Wrap(Yaw() - before);
            if (std::fabs(turned) > 0.5f) unitsPerDegree_ = std::clamp(dx / turned, 0.5f, 50.0f);
        }
        Play("drag WalkController 0 120\n");
    }

private:
    static host::HostOptions Options(const std::filesystem::path& home) {
        host::HostOptions o;
        o.home = home;
        o.language = "English";
        o.operatingSystem = "Linux";
        o.backend = "offline";
        o.scene = "MissionTest";
        return o;
    }
    platform::Transform& Player() { return host_.engine().FindObjectOfType<platform::PlayerController>()->transform(); }
    static float Wrap(float degrees) { return std::remainder(degrees, 360.0f); }
    static float Heading(float x, float z) { return std::atan2(x, z) * 180 / std::numbers::pi_v<float>; }
    float Yaw() { return Heading(Player().forward().x, Player().forward().z); }
    float YawError(platform::Vector3 target) {
        const platform::Vector3 p = Player().position();
        return Wrap(Heading(target.x - p.x, target.z - p.z) - Yaw());
    }

    host::GameHost host_;
    float unitsPerDegree_ = 5; // look-pad units per degree of turn, measured as it goes
};

// The bot shoots the first soldier, then the player takes the pistol and stands back.
void KillOneSoldierAndTakeThePistol(SteeredMission& m) {
    m.Play("bot on head\nuntil text Text_EnemyInfo \"1 / 2\" 40\nbot off\n"
           "tap Button_ChangeWeapon\ntap @Glock\nexpect mission ~ \"\\\"weapon\\\":\\\"Glock\\\"\"\nprint audio\n");
}

TEST(WeaponDriverTest, WalkingOntoADropTakesTheSoldiersGun) {
    testing_support::TempFolder work;
    SteeredMission m(work.root());
    ASSERT_TRUE(m.Boot());
    KillOneSoldierAndTakeThePistol(m);
    const std::optional<platform::Vector3> body = m.Body();
    ASSERT_TRUE(body);
    // Walk to the body, wait there for the drop, and walk onto it.
    std::string dropped;
    const double giveUp = m.Now() + 15;
    while (m.Now() < giveUp) {
        platform::GameObject* drop = m.Drop();
        if (drop) dropped = drop->name();
        if (!drop && !dropped.empty()) break; // gone
        const platform::Vector3 target = drop ? drop->transform().position() : *body;
        if (m.DistanceTo(target) > 0.8f) {
            m.StepTowards(target);
        } else {
            m.Play("wait 0.2\n");
        }
    }
    ASSERT_FALSE(dropped.empty()) << "no weapon was dropped";
    EXPECT_EQ(m.Drop(), nullptr) << "the drop is still there";
    EXPECT_NE(m.Play("print audio\n").find("PickUp"), std::string::npos) << "the pick-up sound";
    m.Play("expect mission ~ \"\\\"weapon\\\":\\\"" + dropped + "\\\"\"\n");
}

TEST(WeaponDriverTest, AnUntouchedDropLeavesAfterThreeToFiveSeconds) {
    testing_support::TempFolder work;
    SteeredMission m(work.root());
    ASSERT_TRUE(m.Boot());
    KillOneSoldierAndTakeThePistol(m);
    const double killed = m.Now();
    while (!m.Drop() && m.Now() < killed + 6) m.Play("step\n");
    ASSERT_NE(m.Drop(), nullptr) << "no weapon was dropped";
    const double appeared = m.Now();
    EXPECT_NEAR(appeared - killed, 4.95, 0.2);
    while (m.Drop() && m.Now() < appeared + 6) m.Play("step\n");
    const double lasted = m.Now() - appeared;
    EXPECT_GE(lasted, 3 - 0.02);
    EXPECT_LE(lasted, 5 + 0.02);
    m.Play("expect mission ~ \"\\\"weapon\\\":\\\"Glock\\\"\"\n");
}

} // namespace
