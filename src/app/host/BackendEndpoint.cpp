/*
 * Settles which back-end address the game uses for a run and, for the embedded choice, starts and
 * owns the service behind it. The constructor leaves url_ empty for offline, takes a given address
 * without its trailing slashes, or calls StartEmbedded, which seeds the store, starts the service
 * and builds the address from its port. A failed embedded start is logged and ends up the same as
 * offline.
 */
#include "app/host/BackendEndpoint.h"

#include <exception>
#include <sstream>

#include "backend/Service.h"
#include "backend/service/Admin.h"
#include "platform/log/Log.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// Gives a store with no promotion lists yet the title data (Backend/TitleData/<key>.txt) and the
// content files (Backend/Content/<key>) the game ships for it.
void SeedNewStore(const backend::AdminOptions& admin, const fs::path& seed) {
    // This one key stands for the whole seed: if it can be read, nothing is written, so existing
    // data is not overwritten.
    std::ostringstream out, err;
    if (backend::RunAdmin(admin, {"title-data", "get", "CommonPromotionMessages"}, out, err) == 0) return;
    std::error_code ec;
    const auto run = [&](std::vector<std::string> command) {
        std::ostringstream quiet, why;
        // A file that cannot be stored costs only a warning naming its path; the remaining files
        // are still tried.
        if (backend::RunAdmin(admin, command, quiet, why) != 0)
            platform::Log::Warning("the embedded back-end service was not given " + command.back() + ": " + why.str());
    };
    // The file name without .txt becomes the key. With ec, a missing folder gives an empty loop
    // instead of an exception.
    for (const auto& entry : fs::directory_iterator(seed / "TitleData", ec))
        if (entry.path().extension() == ".txt")
            run({"title-data", "set", entry.path().stem().string(), entry.path().string()});
    for (const auto& entry : fs::directory_iterator(seed / "Content", ec))
        if (entry.is_regular_file()) run({"content", "put", entry.path().filename().string(), entry.path().string()});
}

} // namespace

BackendEndpoint::BackendEndpoint(const std::string& choice, const fs::path& home, const fs::path& data) {
    if (choice == "offline") return;
    if (choice == "embedded") {
        url_ = StartEmbedded(home, data);
        return;
    }
    url_ = choice;
    while (!url_.empty() && url_.back() == '/') url_.pop_back();
}

BackendEndpoint::~BackendEndpoint() {
    // Null unless the embedded service started.
    if (service_) service_->Stop();
}

bool BackendEndpoint::IsChoice(const std::string& choice, std::string& error) {
    if (choice == "embedded" || choice == "offline") return true;
    for (const char* scheme : {"http://", "https://"}) {
        const std::string prefix = scheme;
        // The size test refuses a bare scheme, and blanks, queries and fragments are refused
        // because the result serves as a base address. A port or path may follow the host.
        if (choice.starts_with(prefix) && choice.size() > prefix.size() &&
            choice.find_first_of(" \t\r\n?#", prefix.size()) == std::string::npos)
            return true;
    }
    error = "--backend needs an http:// or https:// address, embedded or offline, not \"" + choice + "\"";
    return false;
}

std::string BackendEndpoint::StartEmbedded(const fs::path& home, const fs::path& data) {
    // The service on a free loopback port, its store in the player's folder.
    const std::filesystem::path folder = home / "backend";
    backend::ServiceOptions options;
    options.listen = "127.0.0.1:0";
    options.store = "sqlite:" + (folder / "players.sqlite3").string();
    options.data = folder.string();
    options.log = [](const std::string& line) { platform::Log::Info("backend: " + line); };
    try {
        std::filesystem::create_directories(folder);
        // Uses the same store and data folder as the service, and runs before it exists so that
        // the first request already finds the seed.
        SeedNewStore({options.store, "", options.data}, data / "Backend");
        service_ = std::make_unique<backend::Service>(options);
        // Listening on port 0 lets the system choose, so the real port is known only from this
        // result.
        const int port = service_->Start();
        return "http://127.0.0.1:" + std::to_string(port);
    } catch (const std::exception& e) {
        // Start may have thrown after the service was built; dropping it here keeps the destructor
        // from stopping one that never ran.
        service_.reset();
        platform::Log::Warning(std::string("the embedded back-end service did not start (") + e.what() +
                               "); playing offline");
        return "";
    }
}

} // namespace host
