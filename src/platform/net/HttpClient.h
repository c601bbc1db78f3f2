#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/object/Object.h"

namespace platform {

// One HTTP request, by absolute URL ("http://127.0.0.1:8650/v1/login?x=1").
struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string contentType;              // sent with a body
    double timeoutSeconds = 10;           // from Send to the last byte of the answer
    std::size_t maxAnswerBytes = 4 << 20; // a longer answer fails as "TooLarge"
};

struct HttpResponse {
    int status = 0;
    std::string body;
    std::string contentType;
};

// Why a request failed. `code` is one of the client's own ("Offline", "Timeout", "Connection",
// "TooLarge", "BadUrl", "Status") or, from a layer above, the service's own code.
struct HttpError {
    HttpError(std::string code_ = "", std::string message_ = "", int status_ = 0, std::string body_ = "")
        : code(std::move(code_)), message(std::move(message_)), status(status_), body(std::move(body_)) {}

    std::string code;
    std::string message;
    int status = 0;   // the HTTP status when an answer came, else 0
    std::string body; // the answer's body when one came
};

// HTTP requests off the main thread. A small pool of workers sends them; each answer's success
// callback (a 2xx status) or failure callback (anything else, a time-out, no connection) runs on
// the main thread in the frame's NetAnswers phase, exactly once, unless the request was
// cancelled or its owner was destroyed first: a callback never runs after the object that asked
// for it has gone. Time-outs count from Send, so a request that waited for a free worker does not
// get longer than its time-out.
class HttpClient : public EngineSystem {
public:
    using RequestId = std::uint64_t; // 0 is never a request
    using OnSuccess = std::function<void(const HttpResponse&)>;
    using OnFailure = std::function<void(const HttpError&)>;
    // Requests carried at once. More wait for a worker, and the wait counts against their
    // time-out: against a service that takes half the time-out to answer, a request queued
    // behind a full pool fails. Eight carry a session's bursts (a login and its follow-ups).
    static constexpr int kWorkers = 8;

    explicit HttpClient(Engine& engine);
    ~HttpClient() override;

    // Sends `request`. `owner` (may be null: no owner) ties the callbacks to an object's life.
    RequestId Send(HttpRequest request, const Object* owner, OnSuccess onSuccess, OnFailure onFailure);
    // Answers a request that is never sent with `error`, in the next NetAnswers phase like any
    // other answer (an offline service, a call that needs a session).
    RequestId Fail(HttpError error, const Object* owner, OnFailure onFailure);
    // Drops the request's callbacks; a request already on the wire still completes unheard.
    void Cancel(RequestId id);
    // Requests sent whose callbacks have not run (nor been dropped) yet.
    std::size_t inFlight() const { return pending_.size(); }

    void RunPhase(FramePhase phase) override;

private:
    using Clock = std::chrono::steady_clock;
    struct Job {
        RequestId id;
        HttpRequest request;
        Clock::time_point deadline;
    };
    struct Answer {
        RequestId id;
        bool ok;
        HttpResponse response;
        HttpError error;
    };
    struct Pending {
        bool owned;
        Ref<const Object> owner;
        OnSuccess onSuccess;
        OnFailure onFailure;
        Clock::time_point deadline;
    };
    class Worker;

    void StartWorkers();
    void WorkerLoop(Worker& worker);
    Answer Perform(Worker& worker, const Job& job);
    void Deliver(Answer answer);
    void ExpireOverdue();

    // --- main thread
    RequestId nextId_ = 1;
    std::map<RequestId, Pending> pending_;
    std::vector<Answer> failedAtOnce_; // answers of Fail, delivered in the next phase

    // --- shared with the workers, under mutex_
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::vector<Answer> answers_;
    bool stopping_ = false;
    std::vector<std::unique_ptr<Worker>> workers_;
};

} // namespace platform
