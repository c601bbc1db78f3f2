// longshot-server as a program: its command line, the "listening on" line, a clean stop on SIGTERM,
// a restart over the same folder, and its log.
#include "support/ServerProcess.h"
#include "backend/BackendFixture.h"
#include "support/TempFolder.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <csignal>

using nlohmann::json;
using testing_support::BackendEngines;
using testing_support::ServerProcess;
using testing_support::TempFolder;

namespace {

// Starts `serve` on a free port over the folder and returns the port from its first line.
int StartServer(std::unique_ptr<ServerProcess>& server, const TempFolder& folder,
                const std::vector<std::string>& engines = {}) {
    // Port 0 has the system pick a free port, so parallel runs don't collide; the number chosen is
    // known only from the server's first line.
    std::vector<std::string> args{"serve", "--listen", "127.0.0.1:0", "--data", folder.root().string()};
    args.insert(args.end(), engines.begin(), engines.end());
    // The new process is built before the assignment destroys the old one, so a restart must wait
    // for the first server's exit before calling this again.
    server = std::make_unique<ServerProcess>(args, folder / "server.log");
    const std::string line = server->ReadLine();
    const std::string prefix = "listening on http://127.0.0.1:";
    // rfind with position 0 matches at the start only, which makes it a prefix test. The function
    // returns a value, so it throws where a test body would use ASSERT.
    if (line.rfind(prefix, 0) != 0) throw std::runtime_error("unexpected first line: " + line);
    return std::stoi(line.substr(prefix.size()));
}

// Runs one admin command to its end and returns its exit code; `out`, when given, receives what it
// printed.
int RunAdmin(const TempFolder& folder, const std::vector<std::string>& store, std::vector<std::string> command,
             std::string* out = nullptr) {
    // Both inserts go to the front, so they are written in reverse. `player show NOBODY` with a
    // store becomes `admin --data <folder> --store <url> player show NOBODY`.
    command.insert(command.begin(), store.begin(), store.end());
    command.insert(command.begin(), {"admin", "--data", folder.root().string()});
    ServerProcess admin(command, folder / "admin.log");
    const std::string text = admin.ReadAll();
    if (out) *out = text;
    return admin.Wait();
}

// The program on each pair of engines: its store and ranks given on the command line.
class BackendServer : public ::testing::TestWithParam<BackendEngines> {
protected:
    // GTEST_SKIP returns from SetUp and keeps the test body from running. For SQLite both option
    // lists stay empty and the program falls back on its defaults.
    void SetUp() override {
        if (auto why = testing_support::MissingEngines(GetParam()))
            GTEST_SKIP() << testing_support::EnginesName(GetParam()) << " not tested: " << *why;
        if (GetParam() == BackendEngines::PostgresRedis) {
            redis_ = std::make_unique<testing_support::ScratchRedis>();
            store_ = {"--store", testing_support::ScratchPostgres::Shared().NewDatabase()};
            // The ranks option is added to the copy only, because the admin commands are run with
            // `store_` and take no ranks.
            engines_ = store_;
            engines_.insert(engines_.end(), {"--ranks", redis_->Url()});
        }
    }
    // Null for the SQLite pair. As a member it outlives the servers started in the test body.
    std::unique_ptr<testing_support::ScratchRedis> redis_;
    std::vector<std::string> store_;   // the --store option; none: SQLite in the data folder
    std::vector<std::string> engines_; // the --store and --ranks options
};

INSTANTIATE_TEST_SUITE_P(Engines, BackendServer,
                         ::testing::Values(BackendEngines::SqliteMemory, BackendEngines::PostgresRedis),
                         [](const auto& info) { return std::string(testing_support::EnginesName(info.param)); });

} // namespace

TEST_P(BackendServer, ServesStopsOnSigtermAndKeepsEverythingOverARestart) {
    TempFolder folder;
    std::unique_ptr<ServerProcess> server;
    int port = StartServer(server, folder, engines_);
    // Declared outside the block because the checks after the restart need the same ticket and id.
    std::string ticket, player;
    {
        httplib::Client client("127.0.0.1", port);
        const auto login = client.Post("/v1/login", R"({"customId":"device-1","create":true})", "application/json");
        // The result is empty when no HTTP answer arrived, so it must be tested before it is
        // dereferenced.
        ASSERT_TRUE(login);
        const json body = json::parse(login->body);
        ticket = body["sessionTicket"];
        player = body["playerId"];
        const httplib::Headers auth{{"Authorization", "Bearer " + ticket}};
        ASSERT_EQ(client
                      .Put(("/v1/players/" + player + "/statistics").c_str(), auth,
                           R"({"statistics":[{"name":"GlobalHeadShotLeaderboard_MaxNum","value":12}]})",
                           "application/json")
                      ->status,
                  200);
        ASSERT_EQ(client
                      .Put(("/v1/players/" + player + "/display-name").c_str(), auth, R"({"displayName":"Kept"})",
                           "application/json")
                      ->status,
                  200);
    }
    server->Signal(SIGTERM);
    // Exit code 0 shows that the signal was handled. The wait also ensures that the server is gone
    // before the admin opens its folder.
    EXPECT_EQ(server->Wait(), 0);

    // The admin sees what the server stored.
    std::string out;
    EXPECT_EQ(RunAdmin(folder, store_, {"statistics", "list", "GlobalHeadShotLeaderboard_MaxNum"}, &out), 0);
    // The fields are position counted from 0, player id, value and display name, separated by
    // tabs.
    EXPECT_EQ(out, "0\t" + player + "\t12\tKept\n");
    EXPECT_EQ(RunAdmin(folder, store_, {"player", "show", "NOBODY"}), 2);
    EXPECT_EQ(RunAdmin(folder, store_, {"unknown"}), 2);

    // A restart keeps the account, the ticket and the rank.
    port = StartServer(server, folder, engines_);
    {
        httplib::Client client("127.0.0.1", port);
        const httplib::Headers auth{{"Authorization", "Bearer " + ticket}};
        const auto around =
            client.Get(("/v1/leaderboards/GlobalHeadShotLeaderboard_MaxNum/around/" + player).c_str(), auth);
        ASSERT_TRUE(around);
        ASSERT_EQ(around->status, 200) << around->body;
        const json rows = json::parse(around->body)["rows"];
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0]["value"], 12);
        EXPECT_EQ(rows[0]["profile"]["displayName"], "Kept");
        // With `create` false a login cannot make an account, so getting the same id proves that
        // the old one was kept.
        const auto again = client.Post("/v1/login", R"({"customId":"device-1","create":false})", "application/json");
        EXPECT_EQ(json::parse(again->body)["playerId"], player);
    }
    // The second run is stopped with SIGINT, which must end as cleanly as SIGTERM.
    server->Signal(SIGINT);
    EXPECT_EQ(server->Wait(), 0);

    const std::string log = testing_support::ReadBytes(folder / "server.log");
    EXPECT_NE(log.find("player=" + player), std::string::npos) << log;
    // Looking for the first 16 characters also catches a ticket that was logged in shortened form.
    EXPECT_EQ(log.find(ticket.substr(0, 16)), std::string::npos) << log;
}

TEST(BackendServerCommandLine, BadCommandLinesExitTwoWithOneReason) {
    TempFolder folder;
    // The cases are no command at all, a port above 65535, an unknown option, an unsupported store
    // scheme, and two files that don't exist.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {},
             {"serve", "--listen", "127.0.0.1:99999"},
             {"serve", "--listen", "127.0.0.1:0", "--bogus", "x"},
             {"serve", "--listen", "127.0.0.1:0", "--data", folder.root().string(), "--store", "mysql://x"},
             {"serve", "--listen", "127.0.0.1:0", "--data", folder.root().string(), "--settings", "/nonexistent.json"},
             {"serve", "--listen", "127.0.0.1:0", "--data", folder.root().string(), "--geoip", "/nonexistent.dat"},
         }) {
        ServerProcess run(args, folder / "errors.log");
        // Nothing may be printed on a refusal, not even the "listening on" line; the reason goes
        // to the log.
        EXPECT_EQ(run.ReadAll(), "");
        EXPECT_EQ(run.Wait(), 2);
    }
    // The reasons of four separate runs are looked for in one file, so each process has to append
    // to the log and not truncate it.
    const std::string errors = testing_support::ReadBytes(folder / "errors.log");
    EXPECT_NE(errors.find("--listen 127.0.0.1:99999"), std::string::npos) << errors;
    EXPECT_NE(errors.find("mysql://x"), std::string::npos) << errors;
    EXPECT_NE(errors.find("/nonexistent.json"), std::string::npos) << errors;
    EXPECT_NE(errors.find("--geoip /nonexistent.dat"), std::string::npos) << errors;
}
