#include "app/host/BackendEndpoint.h"

#include "platform/log/Log.h"

namespace host {

BackendEndpoint::BackendEndpoint(const std::string& choice, const std::filesystem::path& home) {
    if (choice == "offline") return;
    if (choice == "embedded") {
        url_ = StartEmbedded(home);
        return;
    }
    url_ = choice;
    while (!url_.empty() && url_.back() == '/') url_.pop_back();
}

BackendEndpoint::~BackendEndpoint() = default;

bool BackendEndpoint::IsChoice(const std::string& choice, std::string& error) {
    if (choice == "embedded" || choice == "offline") return true;
    for (const char* scheme : {"http://", "https://"}) {
        const std::string prefix = scheme;
        if (choice.starts_with(prefix) && choice.size() > prefix.size() &&
            choice.find_first_of(" \t\r\n?#", prefix.size()) == std::string::npos)
            return true;
    }
    error = "--backend needs an http:// or https:// address, embedded or offline, not \"" + choice + "\"";
    return false;
}

std::string BackendEndpoint::StartEmbedded(const std::filesystem::path& /*home*/) {
    // The in-process service is not part of this build yet: the game plays offline.
    platform::Log::Info("the embedded back-end service is not built in yet; playing offline");
    return "";
}

} // namespace host
