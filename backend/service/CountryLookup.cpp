/*
 * Maps an address to a country code and decides which address counts as the client's. The
 * constructor opens one database and notes whether it covers IPv4 or IPv6; lookups then turn away
 * addresses of the other version before libgeoip sees them. ClientAddress needs no database and
 * shares only the trimming and unmapping helpers.
 */
#include "backend/service/CountryLookup.h"

#include <GeoIP.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace backend {
namespace {

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// "::ffff:1.2.3.4" is an IPv4 peer seen through an IPv6 socket.
std::string_view Unmapped(std::string_view address) {
    constexpr std::string_view kMapped = "::ffff:";
    if (address.size() > kMapped.size() && address.substr(0, kMapped.size()) == kMapped &&
        address.find('.') != std::string_view::npos)
        return address.substr(kMapped.size());
    return address;
}

} // namespace

// Keeps libgeoip's types out of the header. Its destructor also frees the handle when the
// constructor throws after opening it, because _database is fully built by then.
struct CountryLookup::Database {
    GeoIP* geoip = nullptr;
    bool v6 = false;
    ~Database() {
        if (geoip) GeoIP_delete(geoip);
    }
};

CountryLookup::CountryLookup(const std::string& file) : _database(std::make_unique<Database>()) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) throw std::runtime_error("--geoip " + file + ": no such file");
    _database->geoip = GeoIP_open(file.c_str(), GEOIP_MEMORY_CACHE | GEOIP_SILENCE);
    if (!_database->geoip) throw std::runtime_error("--geoip " + file + ": not a country database libgeoip can read");
    const unsigned char edition = GeoIP_database_edition(_database->geoip);
    if (edition != GEOIP_COUNTRY_EDITION && edition != GEOIP_COUNTRY_EDITION_V6)
        throw std::runtime_error("--geoip " + file + ": a GeoIP database, but not of countries");
    _database->v6 = edition == GEOIP_COUNTRY_EDITION_V6;
}

CountryLookup::~CountryLookup() = default;

std::string CountryLookup::CountryOf(std::string_view address) const {
    // Unmapping first lets an IPv4 client that arrived on an IPv6 socket be found in an IPv4
    // database.
    const std::string plain(Unmapped(Trim(address)));
    const bool isV6 = plain.find(':') != std::string::npos;
    if (plain.empty() || isV6 != _database->v6) return {};
    // All lookups share one handle, so calls into it go one at a time.
    const std::lock_guard lock(_mutex);
    const char* code = _database->v6 ? GeoIP_country_code_by_addr_v6(_database->geoip, plain.c_str())
                                     : GeoIP_country_code_by_addr(_database->geoip, plain.c_str());
    // An address without a country can come back as null or as the placeholder "--"; both become
    // the empty string.
    if (!code || std::string_view(code).size() != 2 || std::string_view(code) == "--") return {};
    return code;
}

std::string ClientAddress(const std::string& peer, std::string_view forwardedFor,
                          const std::vector<std::string>& trustedProxies) {
    const auto trusted = [&](std::string_view address) {
        return std::find(trustedProxies.begin(), trustedProxies.end(), Unmapped(address)) != trustedProxies.end();
    };
    if (!trusted(peer)) return peer;
    // The list grows to the right as each proxy adds the address it was reached from.
    std::string_view rest = forwardedFor;
    // With B trusted, "X, A, B" is read from the right: B is skipped, A is returned, and X, which
    // the client may have written itself, is never reached.
    while (!rest.empty()) {
        const auto comma = rest.rfind(',');
        const std::string_view hop = Trim(comma == std::string_view::npos ? rest : rest.substr(comma + 1));
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(0, comma);
        if (!hop.empty() && !trusted(hop)) return std::string(hop);
    }
    return peer;
}

} // namespace backend
