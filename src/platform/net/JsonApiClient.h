#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/net/HttpClient.h"

namespace platform {

// A JSON-over-HTTP service at one base address ("http://127.0.0.1:8650"), reached through the
// engine's HttpClient: bodies and answers are JSON, the session ticket goes as
// "Authorization: Bearer", the device's language as "Accept-Language". An error answer
// {"error":{"code":"...","message":"..."}} fails with the service's code and message; an
// answer that is not JSON fails as "BadAnswer". With no base address the service is offline:
// every call fails as "Offline", on the main thread in the next frame like any answer.
class JsonApiClient {
public:
    using OnJson = std::function<void(const nlohmann::json&)>;
    using OnError = HttpClient::OnFailure;

    JsonApiClient(HttpClient& http, std::string baseUrl) : http_(http), baseUrl_(std::move(baseUrl)) {}

    bool offline() const { return baseUrl_.empty(); }
    const std::string& baseUrl() const { return baseUrl_; }
    // The session ticket sent with every call; empty: none.
    void SetTicket(std::string ticket) { ticket_ = std::move(ticket); }
    bool hasTicket() const { return !ticket_.empty(); }
    void SetLanguage(std::string languageTag) { language_ = std::move(languageTag); }
    double timeoutSeconds = 10;

    // `path` starts with "/" and is already escaped (see Escape); `body` null: none.
    HttpClient::RequestId Call(const std::string& method, const std::string& path, const nlohmann::json* body,
                               const Object* owner, OnJson onSuccess, OnError onFailure);
    HttpClient::RequestId Get(const std::string& path, const Object* owner, OnJson onSuccess, OnError onFailure) {
        return Call("GET", path, nullptr, owner, std::move(onSuccess), std::move(onFailure));
    }

    // One path segment or query value with every byte but A-Z a-z 0-9 - . _ ~ percent-encoded
    // (and the dots of "." and "..").
    static std::string Escape(std::string_view text);

private:
    HttpClient& http_;
    std::string baseUrl_;
    std::string ticket_;
    std::string language_;
};

} // namespace platform
