#pragma once

#include <sstream>
#include <string>

#include "app/headless/Driver.h"
#include "app/host/GameHost.h"

namespace testing_support {

struct ScriptRun {
    bool ok = false;
    std::string out;
    std::string err;
};

// Plays driver commands against a game running in this process, so a test can set up what no
// command reaches (push a window, fill a leaderboard row) between two scripts.
inline ScriptRun PlayInProcess(host::GameHost& host, const std::string& script) {
    std::ostringstream out, err;
    std::istringstream in(script);
    headless::Driver driver(host, out, err);
    const bool ok = driver.Run(in, "script") == headless::Driver::Status::Ok;
    return {ok, out.str(), err.str()};
}

} // namespace testing_support
