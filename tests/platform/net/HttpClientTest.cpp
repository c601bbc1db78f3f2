// The HTTP client against a real server on loopback: answers reach their callbacks only on the
// main thread, during a frame; time-outs, cancelling and a destroyed owner drop nothing silently
// and call nothing late.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/net/HttpClient.h"
#include "platform/net/JsonApiClient.h"
#include "support/TempFolder.h"
#include "support/TestEngine.h"
#include "support/TestHttpServer.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hi there", "text/plain");
        });
        server.server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content(R"({"error":{"code":"NotFound","message":"no such thing"}})", "application/json");
        });
        server.server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(1500ms);
            res.set_content("late", "text/plain");
            slowAnswered = true;
        });
        // Answers once the test opens the gate (or after 5 s), so it cannot come early.
        server.server.Get("/gated", [this](const httplib::Request&, httplib::Response& res) {
            const auto end = std::chrono::steady_clock::now() + 5s;
            while (!gateOpen && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(1ms);
            res.set_content("let through", "text/plain");
        });
        server.server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(5000, 'x'), "text/plain");
        });
        server.server.Get("/notjson", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html>", "text/html");
        });
        server.server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            nlohmann::json answer = {{"body", nlohmann::json::parse(req.body, nullptr, false)},
                                     {"authorization", req.get_header_value("Authorization")},
                                     {"language", req.get_header_value("Accept-Language")},
                                     {"contentType", req.get_header_value("Content-Type")},
                                     {"path", req.path}};
            res.set_content(answer.dump(), "application/json");
        });
        server.Start();
    }

    HttpRequest Get(const std::string& path, double timeout = 5) {
        HttpRequest request;
        request.url = server.url() + path;
        request.timeoutSeconds = timeout;
        return request;
    }

    // Steps frames (real time passing) until `done` holds or 5 s have gone.
    bool StepUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (!done() && std::chrono::steady_clock::now() < end) {
            engine.Step(testing_support::kFrame);
            std::this_thread::sleep_for(1ms);
        }
        return done();
    }

    void StepFor(std::chrono::milliseconds span) {
        const auto end = std::chrono::steady_clock::now() + span;
        while (std::chrono::steady_clock::now() < end) {
            engine.Step(testing_support::kFrame);
            std::this_thread::sleep_for(1ms);
        }
    }

    testing_support::TestHttpServer server;
    std::atomic<bool> slowAnswered = false;
    std::atomic<bool> gateOpen = false;
    testing_support::TempFolder data;
    Engine engine{Engine::Options{data.root(), 1}};
    HttpClient& http = engine.Get<HttpClient>();
    const std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(HttpClientTest, AnAnswerReachesItsCallbackOnTheMainThreadDuringAFrame) {
    std::optional<HttpResponse> got;
    std::thread::id calledOn;
    http.Send(
        Get("/hello"), nullptr,
        [&](const HttpResponse& r) {
            got = r;
            calledOn = std::this_thread::get_id();
        },
        [](const HttpError& e) { FAIL() << e.code << " " << e.message; });
    EXPECT_EQ(http.inFlight(), 1u);
    std::this_thread::sleep_for(200ms); // the answer is back by now, but no frame has run
    EXPECT_FALSE(got) << "callbacks run only in a frame";

    ASSERT_TRUE(StepUntil([&] { return got.has_value(); }));
    EXPECT_EQ(calledOn, mainThread);
    EXPECT_EQ(got->status, 200);
    EXPECT_EQ(got->body, "hi there");
    EXPECT_EQ(got->contentType, "text/plain");
    EXPECT_EQ(http.inFlight(), 0u);
}

TEST_F(HttpClientTest, EachFailureSaysWhatWentWrong) {
    testing_support::TestHttpServer closed; // started and stopped: its port refuses
    closed.Start();
    const std::string closedUrl = closed.url();
    closed.Stop();

    struct Case {
        HttpRequest request;
        const char* code;
        int status;
    };
    HttpRequest big = Get("/big");
    big.maxAnswerBytes = 100;
    HttpRequest refused;
    refused.url = closedUrl + "/hello";
    HttpRequest badUrl;
    badUrl.url = "ftp://example.org/file";
    const Case cases[] = {
        {Get("/missing"), "Status", 404},
        {big, "TooLarge", 0},
        {refused, "Connection", 0},
        {badUrl, "BadUrl", 0},
    };
    for (const Case& c : cases) {
        std::optional<HttpError> error;
        http.Send(
            c.request, nullptr, [&](const HttpResponse&) { FAIL() << c.request.url << " succeeded"; },
            [&](const HttpError& e) {
                error = e;
                EXPECT_EQ(std::this_thread::get_id(), mainThread);
            });
        ASSERT_TRUE(StepUntil([&] { return error.has_value(); })) << c.request.url;
        EXPECT_EQ(error->code, c.code) << c.request.url << ": " << error->message;
        EXPECT_EQ(error->status, c.status) << c.request.url;
    }
}

TEST_F(HttpClientTest, ASlowAnswerFailsAtItsTimeOutAndIsNotHeardLater) {
    int failures = 0, successes = 0;
    std::string code;
    http.Send(
        Get("/slow", 0.2), nullptr, [&](const HttpResponse&) { ++successes; },
        [&](const HttpError& e) {
            ++failures;
            code = e.code;
        });
    ASSERT_TRUE(StepUntil([&] { return failures > 0; }));
    EXPECT_EQ(code, "Timeout");
    EXPECT_FALSE(slowAnswered) << "the time-out came before the server answered";
    ASSERT_TRUE(StepUntil([&] { return slowAnswered.load(); }));
    StepFor(300ms); // let a late answer arrive, if one would
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(successes, 0);
}

TEST_F(HttpClientTest, ACancelledRequestOrOneWhoseOwnerIsGoneCallsNothing) {
    int calls = 0;
    auto count = [&](const auto&) { ++calls; };
    const HttpClient::RequestId cancelled = http.Send(Get("/hello"), nullptr, count, count);
    http.Cancel(cancelled);

    GameObject* owner = engine.CreateGameObject("Owner");
    http.Send(Get("/gated"), owner, count, count);
    engine.Destroy(owner);
    engine.Step(testing_support::kFrame); // the owner goes at the end of this frame
    gateOpen = true;                      // only now may its answer come

    bool control = false;
    http.Send(
        Get("/hello"), nullptr, [&](const HttpResponse&) { control = true; }, count);
    ASSERT_TRUE(StepUntil([&] { return control; }));
    StepUntil([&] { return http.inFlight() == 0; });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(http.inFlight(), 0u);
}

TEST_F(HttpClientTest, AFailureMadeAtOnceStillArrivesInTheNextFrame) {
    std::optional<HttpError> error;
    http.Fail({"Offline", "no service"}, nullptr, [&](const HttpError& e) { error = e; });
    EXPECT_FALSE(error) << "never inside the call that asked";
    engine.Step(testing_support::kFrame);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, "Offline");
}

TEST_F(HttpClientTest, AJsonCallCarriesTheTicketAndLanguageAndReadsTheServicesErrors) {
    JsonApiClient api(http, server.url());
    api.SetTicket("secret-ticket");
    api.SetLanguage("ja-JP");
    std::optional<nlohmann::json> echoed;
    const nlohmann::json body = {{"customId", "abc"}, {"create", true}};
    api.Call(
        "POST", "/echo", &body, nullptr, [&](const nlohmann::json& j) { echoed = j; },
        [](const HttpError& e) { FAIL() << e.code; });
    ASSERT_TRUE(StepUntil([&] { return echoed.has_value(); }));
    EXPECT_EQ((*echoed)["body"], body);
    EXPECT_EQ((*echoed)["authorization"], "Bearer secret-ticket");
    EXPECT_EQ((*echoed)["language"], "ja-JP");
    EXPECT_EQ((*echoed)["contentType"], "application/json");

    struct Case {
        const char* path;
        const char* code;
        const char* message;
    };
    const Case cases[] = {
        {"/missing", "NotFound", "no such thing"},
        {"/notjson", "BadAnswer", "the answer is not JSON"},
    };
    for (const Case& c : cases) {
        std::optional<HttpError> error;
        api.Get(
            c.path, nullptr, [&](const nlohmann::json&) { FAIL() << c.path; }, [&](const HttpError& e) { error = e; });
        ASSERT_TRUE(StepUntil([&] { return error.has_value(); })) << c.path;
        EXPECT_EQ(error->code, c.code);
        EXPECT_EQ(error->message, c.message);
    }

    JsonApiClient offline(http, "");
    std::optional<HttpError> error;
    offline.Get(
        "/hello", nullptr, [](const nlohmann::json&) { FAIL(); }, [&](const HttpError& e) { error = e; });
    engine.Step(testing_support::kFrame);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, "Offline");
}

TEST(JsonApiClientEscapeTest, APathSegmentCannotLeaveItsPlace) {
    EXPECT_EQ(JsonApiClient::Escape("Global_Kill-1.x~"), "Global_Kill-1.x~");
    EXPECT_EQ(JsonApiClient::Escape("../a b/?x=1&y#"), "..%2Fa%20b%2F%3Fx%3D1%26y%23");
    EXPECT_EQ(JsonApiClient::Escape("名"), "%E5%90%8D");
    EXPECT_EQ(JsonApiClient::Escape(".."), "%2E%2E");
    EXPECT_EQ(JsonApiClient::Escape("."), "%2E");
}

} // namespace
