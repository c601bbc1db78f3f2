#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace backend {
class Service;
}

namespace host {

// Where the game's back-end service is for one run, from --backend: a running server's address,
// none at all ("offline"), or the service started inside this process ("embedded", the
// default), with its store in the player's folder. A new embedded store starts with the title
// data and content files of the data folder's "Backend/" (the makers' promotion lists and the
// icons only the content store holds). It lives as long as the host, longer than the engine
// whose requests it answers.
class BackendEndpoint {
public:
    // `choice` is "embedded", "offline" or an http(s) address (GameOptions checks it).
    BackendEndpoint(const std::string& choice, const std::filesystem::path& home, const std::filesystem::path& data);
    ~BackendEndpoint();
    BackendEndpoint(const BackendEndpoint&) = delete;
    BackendEndpoint& operator=(const BackendEndpoint&) = delete;

    // The service's base address ("http://127.0.0.1:8650", no trailing slash); empty: offline.
    const std::string& url() const { return url_; }

    // Whether --backend accepts `choice`; `error` says why not.
    static bool IsChoice(const std::string& choice, std::string& error);

private:
    // Starts the in-process service and returns its address; empty when it cannot run (logged).
    std::string StartEmbedded(const std::filesystem::path& home, const std::filesystem::path& data);

    std::unique_ptr<backend::Service> service_;
    std::string url_;
};

} // namespace host
