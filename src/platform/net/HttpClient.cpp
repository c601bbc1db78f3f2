#include "platform/net/HttpClient.h"

#include <algorithm>
#include <exception>
#include <optional>

#include <httplib.h>

#include "platform/log/Log.h"

namespace platform {
namespace {

// "http://host:port" and "/path?query" of an absolute URL; nothing for another scheme.
struct SplitUrl {
    std::string origin;
    std::string target;
};
std::optional<SplitUrl> Split(const std::string& url) {
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos) return std::nullopt;
    const std::string name = url.substr(0, scheme);
    if (name != "http" && name != "https") return std::nullopt;
    const size_t pathStart = url.find_first_of("/?#", scheme + 3);
    std::string origin = url.substr(0, pathStart);
    if (origin.size() == scheme + 3) return std::nullopt; // no host
    std::string target = pathStart == std::string::npos ? "/" : url.substr(pathStart);
    if (target.front() != '/') target.insert(0, "/");
    if (const size_t fragment = target.find('#'); fragment != std::string::npos) target.resize(fragment);
    return SplitUrl{std::move(origin), std::move(target)};
}

// The socket waits count whole milliseconds and cut the rest off; rounded up and one more, they
// end after the request's deadline, so a transfer cut short by them is always reported late.
template <class Duration>
std::chrono::microseconds SocketWait(Duration d) {
    return std::chrono::ceil<std::chrono::milliseconds>(d) + std::chrono::milliseconds(1);
}

} // namespace

// One thread of the pool and the client it is using, so that shutting down can cut a slow
// transfer short.
class HttpClient::Worker {
public:
    std::thread thread;
    httplib::Client* current = nullptr; // under the pool's mutex
};

HttpClient::HttpClient(Engine& engine) : EngineSystem(engine, {FramePhase::NetAnswers}) {}

HttpClient::~HttpClient() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
        for (const auto& worker : workers_)
            if (worker->current) worker->current->stop();
    }
    wake_.notify_all();
    for (const auto& worker : workers_) worker->thread.join();
}

void HttpClient::StartWorkers() {
    if (!workers_.empty()) return;
    for (int i = 0; i < kWorkers; ++i) {
        auto worker = std::make_unique<Worker>();
        Worker& w = *worker;
        workers_.push_back(std::move(worker));
        w.thread = std::thread([this, &w] { WorkerLoop(w); });
    }
}

HttpClient::RequestId HttpClient::Send(HttpRequest request, const Object* owner, OnSuccess onSuccess,
                                       OnFailure onFailure) {
    const RequestId id = nextId_++;
    const auto timeout = std::chrono::duration<double>(std::max(request.timeoutSeconds, 0.0));
    const Clock::time_point deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(timeout);
    pending_.emplace(
        id, Pending{owner != nullptr, Ref<const Object>(owner), std::move(onSuccess), std::move(onFailure), deadline});
    StartWorkers();
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back(Job{id, std::move(request), deadline});
    }
    wake_.notify_one();
    return id;
}

HttpClient::RequestId HttpClient::Fail(HttpError error, const Object* owner, OnFailure onFailure) {
    const RequestId id = nextId_++;
    pending_.emplace(id, Pending{owner != nullptr, Ref<const Object>(owner), nullptr, std::move(onFailure),
                                 Clock::time_point::max()});
    failedAtOnce_.push_back(Answer{id, false, {}, std::move(error)});
    return id;
}

void HttpClient::Cancel(RequestId id) {
    if (pending_.erase(id) == 0) return;
    const std::lock_guard lock(mutex_);
    std::erase_if(jobs_, [id](const Job& job) { return job.id == id; });
}

void HttpClient::WorkerLoop(Worker& worker) {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        Answer answer = Perform(worker, job);
        const std::lock_guard lock(mutex_);
        if (stopping_) return;
        answers_.push_back(std::move(answer));
    }
}

HttpClient::Answer HttpClient::Perform(Worker& worker, const Job& job) {
    Answer answer{job.id, false, {}, {}};
    const HttpRequest& request = job.request;
    const auto split = Split(request.url);
    if (!split) {
        answer.error = {"BadUrl", "not an http or https address: " + request.url};
        return answer;
    }
    const auto left = job.deadline - Clock::now();
    if (left <= Clock::duration::zero()) {
        answer.error = {"Timeout", "no answer within the time-out"};
        return answer;
    }

    httplib::Client client(split->origin);
    client.set_connection_timeout(SocketWait(left));
    client.set_read_timeout(SocketWait(left));
    client.set_write_timeout(SocketWait(left));
    {
        const std::lock_guard lock(mutex_);
        if (stopping_) return answer;
        worker.current = &client;
    }

    httplib::Request req;
    req.method = request.method;
    req.path = split->target;
    for (const auto& [name, value] : request.headers) req.headers.emplace(name, value);
    if (!request.body.empty() || !request.contentType.empty()) {
        req.body = request.body;
        req.headers.emplace("Content-Type",
                            request.contentType.empty() ? "application/octet-stream" : request.contentType);
    }
    bool tooLarge = false;
    req.content_receiver = [&](const char* data, size_t length, uint64_t, uint64_t) {
        if (answer.response.body.size() + length > request.maxAnswerBytes) {
            tooLarge = true;
            return false;
        }
        answer.response.body.append(data, length);
        return Clock::now() < job.deadline;
    };

    httplib::Response res;
    httplib::Error error = httplib::Error::Success;
    const bool sent = client.send(req, res, error);
    {
        const std::lock_guard lock(mutex_);
        worker.current = nullptr;
    }

    if (tooLarge) {
        answer.error = {"TooLarge", "the answer is longer than " + std::to_string(request.maxAnswerBytes) + " bytes"};
    } else if (!sent || error != httplib::Error::Success) {
        const bool late = Clock::now() >= job.deadline || error == httplib::Error::ConnectionTimeout;
        answer.error = late ? HttpError{"Timeout", "no answer within the time-out"}
                            : HttpError{"Connection", split->origin + ": " + httplib::to_string(error)};
    } else if (res.status < 200 || res.status > 299) {
        answer.error = {"Status", "HTTP " + std::to_string(res.status), res.status, std::move(answer.response.body)};
    } else {
        answer.ok = true;
        answer.response.status = res.status;
        answer.response.contentType = res.get_header_value("Content-Type");
    }
    return answer;
}

void HttpClient::RunPhase(FramePhase phase) {
    if (phase != FramePhase::NetAnswers) return;
    std::vector<Answer> answers = std::move(failedAtOnce_);
    failedAtOnce_.clear();
    {
        const std::lock_guard lock(mutex_);
        for (Answer& a : answers_) answers.push_back(std::move(a));
        answers_.clear();
    }
    for (Answer& answer : answers) Deliver(std::move(answer));
    ExpireOverdue();
}

void HttpClient::Deliver(Answer answer) {
    auto it = pending_.find(answer.id);
    if (it == pending_.end()) return; // cancelled, or already failed by its time-out
    Pending pending = std::move(it->second);
    pending_.erase(it);
    if (pending.owned && !pending.owner) return; // its owner is gone
    // A callback may send, cancel or fail other requests; this one is already off the books.
    try {
        if (answer.ok) {
            if (pending.onSuccess) pending.onSuccess(answer.response);
        } else if (pending.onFailure) {
            pending.onFailure(answer.error);
        }
    } catch (const std::exception& e) {
        Log::Error(std::string("a network answer's callback failed: ") + e.what());
    }
}

void HttpClient::ExpireOverdue() {
    const Clock::time_point now = Clock::now();
    std::vector<RequestId> overdue;
    for (const auto& [id, pending] : pending_)
        if (pending.deadline <= now) overdue.push_back(id);
    for (const RequestId id : overdue) {
        {
            const std::lock_guard lock(mutex_);
            std::erase_if(jobs_, [id](const Job& job) { return job.id == id; });
        }
        Deliver(Answer{id, false, {}, {"Timeout", "no answer within the time-out"}});
    }
}

} // namespace platform
