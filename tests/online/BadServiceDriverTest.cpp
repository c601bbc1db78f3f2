// The game against a back-end that is down, slow or answers garbage, played through the headless
// driver: each time the built-in player wins a mission while the requests go wrong, the result
// pays, the next level opens, and a second run on the same player folder finds it all. Every
// failure is one log line naming its code and message; nothing else goes wrong.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "backend/Service.h"
#include "support/RunDriver.h"
#include "support/TempFolder.h"
#include "support/TestHttpServer.h"

namespace {

using nlohmann::json;
using testing_support::DriverRun;
using namespace std::chrono_literals;

class MisbehavingService;
// How the service answers one request; `service.Forward` passes it to a working service.
using Answer = std::function<void(MisbehavingService& service, const httplib::Request&, httplib::Response&)>;

// A service on loopback that answers every request its own way, with a real back-end service
// behind it to pass requests on to.
class MisbehavingService {
public:
    MisbehavingService(const std::filesystem::path& folder, Answer answer) : answer_(std::move(answer)) {
        backend::ServiceOptions options;
        options.store = "sqlite:" + (folder / "players.sqlite3").string();
        options.data = folder.string();
        options.log = [](const std::string&) {};
        std::filesystem::create_directories(folder);
        real_ = std::make_unique<backend::Service>(options);
        realUrl_ = "http://127.0.0.1:" + std::to_string(real_->Start());
        const auto handler = [this](const httplib::Request& req, httplib::Response& res) { answer_(*this, req, res); };
        http_.server.Get(".*", handler).Post(".*", handler).Put(".*", handler);
        http_.Start();
    }
    ~MisbehavingService() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        http_.Stop();
    }

    std::string url() const { return http_.url(); }

    void Forward(const httplib::Request& req, httplib::Response& res) {
        httplib::Request out;
        out.method = req.method;
        out.path = req.target;
        out.body = req.body;
        for (const char* name : {"Authorization", "Accept-Language", "Accept", "Content-Type"})
            if (req.has_header(name)) out.headers.emplace(name, req.get_header_value(name));
        const httplib::Result result = httplib::Client(realUrl_).send(out);
        if (!result) {
            res.status = 502;
            return;
        }
        res.status = result->status;
        res.set_content(result->body, result->get_header_value("Content-Type").c_str());
    }
    // How many requests came before this one.
    int Count() { return requests_++; }
    // Holds the answer back for `delay`, less when the service stops.
    void Hold(std::chrono::milliseconds delay) {
        std::unique_lock lock(mutex_);
        wake_.wait_for(lock, delay, [this] { return stopping_; });
    }

private:
    Answer answer_;
    std::unique_ptr<backend::Service> real_;
    std::string realUrl_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::atomic<int> requests_ = 0;
    testing_support::TestHttpServer http_;
};

bool IsLogin(const httplib::Request& req) { return req.path == "/v1/login"; }

struct BadService {
    const char* name;
    Answer answer;       // empty: nothing listens at the address
    bool logsIn;         // the login gets through
    const char* failure; // what the failure's log line holds; empty: nothing fails
    bool syncs = false;  // the progress reaches the cloud all the same
};

void PrintTo(const BadService& c, std::ostream* os) { *os << c.name; }

const BadService kBadServices[] = {
    {"Down", nullptr, false, "Connection request Error Des: http://127.0.0.1:"},
    {"Slow",
     [](MisbehavingService& s, const httplib::Request& req, httplib::Response& res) {
         s.Hold(5s);
         s.Forward(req, res);
     },
     true, "", true},
    {"NotJson",
     [](MisbehavingService&, const httplib::Request&, httplib::Response& res) {
         res.set_content("<html><body>It works!</body></html>", "text/html");
     },
     false, "BadAnswer request Error Des: the answer is not JSON"},
    {"LoginOfTheWrongShape",
     [](MisbehavingService&, const httplib::Request&, httplib::Response& res) {
         res.set_content(R"({"playerId":7,"sessionTicket":["t"],"newlyCreated":"yes"})", "application/json");
     },
     false, "BadAnswer request Error Des: the service's answer to the login has no player id or ticket"},
    {"AnswersOfTheWrongShape",
     [](MisbehavingService& s, const httplib::Request& req, httplib::Response& res) {
         if (IsLogin(req)) return s.Forward(req, res);
         res.set_content(R"({"playerId":3,"displayName":4,"rows":{"position":1},"data":[1]})", "application/json");
     },
     true, "BadAnswer request Error Des: the service's answer holds no"},
    {"ErrorStatuses",
     [](MisbehavingService& s, const httplib::Request& req, httplib::Response& res) {
         if (IsLogin(req)) return s.Forward(req, res);
         // In turn: a server error page, an overloaded service, a refused ticket, a moved address.
         res.status = std::array{500, 503, 401, 302}[s.Count() % 4];
         if (res.status == 503) res.set_header("Retry-After", "3600");
         if (res.status == 302) res.set_header("Location", "http://127.0.0.1:1/elsewhere");
         if (res.status == 401)
             res.set_content(R"({"error":{"code":"Unauthorized","message":"the ticket is not known"}})",
                             "application/json");
         else
             res.set_content("<h1>Internal Server Error</h1>", "text/html");
     },
     true, "Unauthorized request Error Des: the ticket is not known"},
    {"LoginRefused",
     [](MisbehavingService&, const httplib::Request&, httplib::Response& res) {
         res.status = 503;
         res.set_content(R"({"error":{"code":"Unavailable","message":"down for maintenance"}})", "application/json");
     },
     false, "Unavailable request Error Des: down for maintenance"},
    {"CutShort",
     [](MisbehavingService&, const httplib::Request&, httplib::Response& res) {
         // Says 4000 bytes, sends a few and hangs up.
         res.set_content_provider(4000, "application/json", [](size_t, size_t, httplib::DataSink& sink) {
             sink.write("{\"playerId\":", 12);
             return false;
         });
     },
     false, "Connection request Error Des: "},
    {"LyingRecord",
     [](MisbehavingService& s, const httplib::Request& req, httplib::Response& res) {
         // A newer cloud record, all of it plausible but its coins: none of it may be applied.
         if (req.method == "GET" && req.path.ends_with("/data")) {
             const json record = {{"SavedDataVersion", 99},
                                  {"Weapon", "111"},
                                  {"PlayerMoney", -5000},
                                  {"PlayerMapLevel", "9,9,9,9"},
                                  {"MapIsUnlocked", "1,1,1,1"},
                                  {"HeadshotNum", 50},
                                  {"KillNum", 50},
                                  {"HeadIndex", 1},
                                  {"IsNeedDownLoadLeaderboard", 0},
                                  {"Grenade", 77}};
             res.set_content(
                 json{{"data", {{"CSPlayerData", {{"value", record.dump()}, {"permission", "public"}}}}}}.dump(),
                 "application/json");
             return;
         }
         s.Forward(req, res);
     },
     true, "SavedData     ignored the cloud record: \"PlayerMoney\" is -5000", true},
};

// Starts on a mission, shows that it is under way after ten frames, lets the built-in player
// win it, takes the result's "Next" and starts the next level through the loading window (which
// uploads the progress). Prints the session at frame ten, the mission, the coins, the session.
const char* const kMissionAndResult = R"(log on
step 10
expect mission ~ "\"state\":\"(GameStart|Gaming)\""
print backend
bot on head
until state GameEnd 300
until window Settlement 10
bot off
wait 1.5
print mission
expect mission ~ "\"result\":\"Win\""
expect pref ChooseMapBtn1 "2"
print pref PlayerMoney
tap Button_Next
until scene Start 60
step 2
expect interactable Level2 "true"
tap Button_Play
until window Loading 5
)";

// The same folder again: the coins, the level and the save version are there.
const char* const kLookAgain = R"(log on
until scene Start 60
step 2
print pref PlayerMoney
print pref ChooseMapBtn1
print backend
quit
)";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> ErrorLines(const std::string& err) {
    std::vector<std::string> out;
    for (const std::string& line : Lines(err))
        if (line.starts_with("error: ")) out.push_back(line);
    return out;
}

class BadServiceDriverTest : public ::testing::TestWithParam<BadService> {
protected:
    void SetUp() override {
        if (GetParam().answer) {
            service = std::make_unique<MisbehavingService>(work / "service", GetParam().answer);
            url = service->url();
        } else {
            testing_support::TestHttpServer closed;
            closed.Start();
            url = closed.url();
        }
    }
    std::string Args() const {
        return "--home '" + (work / "home").string() + "' --backend " + url +
               " --device-id bad-service-phone --lang English --seed 1";
    }
    // Every line the run logged as an error is the failure of a request, naming its code and
    // message, or the cloud save's verdict on a record.
    void ExpectOnlyClearFailures(const DriverRun& run) {
        const std::regex clear(R"(^error: (\S+ request Error Des: .+|SavedData     ignored the cloud record: .+)$)");
        bool named = false;
        for (const std::string& line : ErrorLines(run.err)) {
            EXPECT_TRUE(std::regex_match(line, clear)) << line;
            named = named || line.find(GetParam().failure) != std::string::npos;
        }
        if (*GetParam().failure == '\0') {
            EXPECT_TRUE(ErrorLines(run.err).empty()) << run.err;
        } else {
            EXPECT_TRUE(named) << "no line says \"" << GetParam().failure << "\":\n" << run.err;
        }
    }

    testing_support::TempFolder work;
    std::unique_ptr<MisbehavingService> service;
    std::string url;
};

TEST_P(BadServiceDriverTest, AMissionIsWonPaidAndKept) {
    const BadService& c = GetParam();
    std::string script = kMissionAndResult;
    if (c.syncs) script += "until backend synced 60\n";
    script += "print backend\nquit\n";
    const std::string args = Args() + " --scene Scene1 --map ChooseMapBtn1 --level 1";
    const DriverRun run = testing_support::RunDriver(script, args, work / "run1");
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    ExpectOnlyClearFailures(run);
    const auto lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 4u) << run.out;
    const json early = json::parse(lines[0]);
    const json mission = json::parse(lines[1]);
    const int coins = std::stoi(lines[2]);
    const json last = json::parse(lines[3]);
    if (c.syncs) {
        EXPECT_EQ(last["cloudVersion"], last["savedVersion"]) << "the progress reached the cloud";
    }
    if (std::string(c.name) == "Slow") {
        EXPECT_EQ(early["logged"], false) << "ten frames went by while the login was on its way";
    }
    const int kills = mission["kills"], headshots = mission["headshots"];
    ASSERT_GT(kills, 0);
    EXPECT_EQ(coins, headshots * 300 + (kills - headshots) * 150) << "the win paid its coins";
    EXPECT_EQ(last["logged"], c.logsIn) << lines[3];
    EXPECT_GE(last["savedVersion"].get<int>(), 1) << "the win raised the save version";

    const DriverRun again = testing_support::RunDriver(kLookAgain, Args(), work / "run2");
    ASSERT_EQ(again.exitCode, 0) << again.err << again.out;
    ExpectOnlyClearFailures(again);
    const auto kept = Lines(again.out);
    ASSERT_EQ(kept.size(), 3u) << again.out;
    EXPECT_EQ(kept[0], std::to_string(coins));
    EXPECT_EQ(kept[1], "2");
    EXPECT_GE(json::parse(kept[2])["savedVersion"].get<int>(), last["savedVersion"].get<int>()) << kept[2];
}

INSTANTIATE_TEST_SUITE_P(Services, BadServiceDriverTest, ::testing::ValuesIn(kBadServices),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
