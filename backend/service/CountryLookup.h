#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace backend {

// A country database read with libgeoip (Debian's geoip-database: GeoIP.dat for IPv4 addresses,
// GeoIPv6.dat for IPv6). Lookups may come from any worker thread.
class CountryLookup {
public:
    // Throws std::runtime_error naming the file when it cannot be read as a country database.
    explicit CountryLookup(const std::string& file);
    ~CountryLookup();
    CountryLookup(const CountryLookup&) = delete;
    CountryLookup& operator=(const CountryLookup&) = delete;

    // The two-letter code of the address's country ("US"); empty for an address the database
    // does not place (loopback, private, malformed, or of the other IP version).
    std::string CountryOf(std::string_view address) const;

private:
    struct Database;
    std::unique_ptr<Database> _database;
    mutable std::mutex _mutex;
};

// The address a request comes from: the peer's, unless the peer is one of `trustedProxies`; then
// the nearest address of its X-Forwarded-For list that is not itself a trusted proxy. A header
// from any other peer is ignored, so a client cannot choose its own address.
std::string ClientAddress(const std::string& peer, std::string_view forwardedFor,
                          const std::vector<std::string>& trustedProxies);

} // namespace backend
