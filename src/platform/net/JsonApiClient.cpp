#include "platform/net/JsonApiClient.h"

#include "platform/net/PercentEncode.h"

namespace platform {
namespace {

// The service's own code and message from an error answer, else the transport's.
HttpError ServiceError(const HttpError& error) {
    if (error.code != "Status") return error;
    const nlohmann::json answer = nlohmann::json::parse(error.body, nullptr, false);
    if (answer.is_object() && answer.contains("error") && answer["error"].is_object()) {
        const nlohmann::json& e = answer["error"];
        HttpError out = error;
        if (e.contains("code") && e["code"].is_string()) out.code = e["code"].get<std::string>();
        if (e.contains("message") && e["message"].is_string()) out.message = e["message"].get<std::string>();
        return out;
    }
    return error;
}

} // namespace

HttpClient::RequestId JsonApiClient::Call(const std::string& method, const std::string& path,
                                          const nlohmann::json* body, const Object* owner, OnJson onSuccess,
                                          OnError onFailure) {
    if (offline()) return http_.Fail({"Offline", "the game plays offline"}, owner, std::move(onFailure));
    HttpRequest request;
    request.method = method;
    request.url = baseUrl_ + path;
    request.timeoutSeconds = timeoutSeconds;
    request.headers.emplace_back("Accept", "application/json");
    if (!language_.empty()) request.headers.emplace_back("Accept-Language", language_);
    if (!ticket_.empty()) request.headers.emplace_back("Authorization", "Bearer " + ticket_);
    if (body) {
        request.body = body->dump();
        request.contentType = "application/json";
    }
    auto fail = std::make_shared<OnError>(std::move(onFailure));
    return http_.Send(
        std::move(request), owner,
        [onSuccess = std::move(onSuccess), fail](const HttpResponse& response) {
            const nlohmann::json answer = nlohmann::json::parse(response.body, nullptr, false);
            if (answer.is_discarded()) {
                if (*fail) (*fail)({"BadAnswer", "the answer is not JSON", response.status, response.body});
                return;
            }
            if (onSuccess) onSuccess(answer);
        },
        [fail](const HttpError& error) {
            if (*fail) (*fail)(ServiceError(error));
        });
}

std::string JsonApiClient::Escape(std::string_view text) {
    // "." and ".." as a whole segment would walk the path.
    if (text == "." || text == "..") return text == "." ? "%2E" : "%2E%2E";
    return PercentEncode(text);
}

} // namespace platform
