#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/headless/Driver.h"
#include "app/host/GameHost.h"
#include "core/ui/UIMainController.h"
#include "core/ui/UIType.h"
#include "platform/device/WallClock.h"

namespace testing_support {

// The start scene run in this process, with a window of the menus pushed on its pop-up stack as
// the main menu's button would push it, then played with driver scripts. The local wall clock
// starts at `clock` ("YYYY-MM-DDTHH:MM:SS").
class MenuWindowHost {
public:
    MenuWindowHost(const std::filesystem::path& home, const std::string& clock, const std::string& language = "English")
        : host_(Options(home, clock, language)) {
        EXPECT_TRUE(host_.Boot()) << host_.BootError();
        for (int i = 0; i < 3; ++i) host_.Step();
    }
    ~MenuWindowHost() { host_.Quit(); }

    // Pushes the window on the pop-up stack and lets it open.
    void Open(game::UIType type) {
        game::UIMainController* menu = game::UIMainController::GetInstance();
        ASSERT_NE(menu, nullptr) << "the start scene has no window controller";
        menu->HttpPush(type);
        for (int i = 0; i < 3; ++i) host_.Step();
    }
    // Runs driver commands and returns what they printed; a failing command fails the test.
    std::string Play(const std::string& script) {
        std::ostringstream out, err;
        headless::Driver driver(host_, out, err);
        std::istringstream in(script);
        EXPECT_EQ(driver.Run(in, "menu"), headless::Driver::Status::Ok) << script << err.str();
        return out.str();
    }
    host::GameHost& host() { return host_; }

private:
    static host::HostOptions Options(const std::filesystem::path& home, const std::string& clock,
                                     const std::string& language) {
        host::HostOptions o;
        o.home = home;
        o.language = language;
        o.operatingSystem = "Linux";
        o.scene = "Start";
        o.clock = platform::WallClock::Parse(clock);
        EXPECT_TRUE(o.clock) << "bad clock " << clock;
        return o;
    }

    host::GameHost host_;
};

} // namespace testing_support
