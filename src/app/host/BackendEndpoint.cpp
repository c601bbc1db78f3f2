#include "app/host/BackendEndpoint.h"

#include <exception>

#include "backend/Service.h"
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

BackendEndpoint::~BackendEndpoint() {
    if (service_) service_->Stop();
}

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

std::string BackendEndpoint::StartEmbedded(const std::filesystem::path& home) {
    // The service on a free loopback port, its store in the player's folder.
    const std::filesystem::path folder = home / "backend";
    backend::ServiceOptions options;
    options.listen = "127.0.0.1:0";
    options.store = "sqlite:" + (folder / "players.sqlite3").string();
    options.data = folder.string();
    options.log = [](const std::string& line) { platform::Log::Info("backend: " + line); };
    try {
        std::filesystem::create_directories(folder);
        service_ = std::make_unique<backend::Service>(options);
        const int port = service_->Start();
        return "http://127.0.0.1:" + std::to_string(port);
    } catch (const std::exception& e) {
        service_.reset();
        platform::Log::Warning(std::string("the embedded back-end service did not start (") + e.what() +
                               "); playing offline");
        return "";
    }
}

} // namespace host
