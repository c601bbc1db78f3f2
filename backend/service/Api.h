#pragma once

#include "backend/ranks/RankIndex.h"
#include "backend/service/CountryLookup.h"
#include "backend/service/RateLimiter.h"
#include "backend/service/Settings.h"
#include "backend/store/Store.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace backend {

// The HTTP paths of the service over one store and its rank indexes. Each handler checks the
// ticket, the rate limits and its input, then answers JSON; every refusal is an error object with
// a code and a message.
class Api {
public:
    struct Parts {
        Store& store;
        RankIndexFactory ranks;
        Settings settings;
        std::string signingKey; // secret of the content addresses
        std::filesystem::path contentFolder;
        std::function<std::int64_t()> clock;
        std::function<void(const std::string&)> log;
        std::shared_ptr<const CountryLookup> countries; // none: a new player's country from Accept-Language
        std::vector<std::string> trustedProxies;
    };

    // Makes the index of every known statistic and fills it from the store.
    explicit Api(Parts parts);

    void Register(httplib::Server& server);

private:
    using Handler = void (Api::*)(const httplib::Request&, httplib::Response&);

    // Runs a handler, turning its refusals into error answers, and logs the request.
    void Serve(Handler handler, const httplib::Request& request, httplib::Response& response);
    std::string Authenticate(const httplib::Request& request, httplib::Response& response);

    void Login(const httplib::Request& request, httplib::Response& response);
    void GetProfile(const httplib::Request& request, httplib::Response& response);
    void SetDisplayName(const httplib::Request& request, httplib::Response& response);
    void UpdateStatistics(const httplib::Request& request, httplib::Response& response);
    void GetLeaderboard(const httplib::Request& request, httplib::Response& response);
    void GetLeaderboardAround(const httplib::Request& request, httplib::Response& response);
    void GetUserData(const httplib::Request& request, httplib::Response& response);
    void PutUserData(const httplib::Request& request, httplib::Response& response);
    void GetTitleData(const httplib::Request& request, httplib::Response& response);
    void GetContentUrl(const httplib::Request& request, httplib::Response& response);
    void GetContentFile(const httplib::Request& request, httplib::Response& response);

    std::string ClientOf(const httplib::Request& request) const;
    std::string CountryOf(const httplib::Request& request) const;
    RankIndex* Ranks(const std::string& statistic) const;
    void AnswerRows(const std::vector<RankRow>& rows, httplib::Response& response);
    std::string Signature(const std::string& key, std::int64_t expires) const;
    void Log(const std::string& line) const { _parts.log(line); }

    Parts _parts;
    std::map<std::string, std::unique_ptr<RankIndex>> _ranks; // by statistic; fixed after construction
    RateLimiter _playerLimits;
    RateLimiter _addressLimits;
    std::atomic<std::int64_t> _lastSessionSweep{0};
};

} // namespace backend
