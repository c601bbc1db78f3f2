// A new player's country from the address a login comes from: Debian's country databases through
// libgeoip, and X-Forwarded-For believed only from the proxies the server is told to trust.

#include "backend/service/CountryLookup.h"

#include "backend/BackendFixture.h"

#include <gtest/gtest.h>

using namespace backend;
using namespace testing_support;
using nlohmann::json;

namespace {

const std::string kV4 = "/usr/share/GeoIP/GeoIP.dat";
const std::string kV6 = "/usr/share/GeoIP/GeoIPv6.dat";

TEST(CountryLookup, PlacesPublicAddressesOfItsOwnIpVersionOnly) {
    const CountryLookup v4(kV4);
    const CountryLookup v6(kV6);
    const struct {
        const CountryLookup& db;
        const char* address;
        const char* country;
    } cases[] = {
        {v4, "8.8.8.8", "US"},
        {v4, "::ffff:8.8.8.8", "US"},
        {v4, " 8.8.8.8 ", "US"},
        {v4, "127.0.0.1", ""},
        {v4, "10.1.2.3", ""},
        {v4, "not an address", ""},
        {v4, "", ""},
        {v4, "2001:4860:4860::8888", ""},
        {v6, "2001:4860:4860::8888", "US"},
        {v6, "::1", ""},
        {v6, "8.8.8.8", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.db.CountryOf(c.address), c.country) << c.address;
}

TEST(CountryLookup, AFileThatIsNoCountryDatabaseIsNamedInTheError) {
    TempFolder folder;
    folder.Write("junk.dat", "this is not a database");
    for (const std::string& file : {(folder / "missing.dat").string(), (folder / "junk.dat").string()}) {
        try {
            CountryLookup lookup(file);
            ADD_FAILURE() << file << " opened";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
        }
    }
}

TEST(CountryLookup, OnlyATrustedProxyNamesTheClient) {
    const std::vector<std::string> proxies = {"10.0.0.1", "10.0.0.2"};
    const struct {
        const char* peer;
        const char* forwardedFor;
        const char* client;
    } cases[] = {
        {"203.0.113.7", "8.8.8.8", "203.0.113.7"},    // not a proxy: its header is ignored
        {"10.0.0.1", "8.8.8.8", "8.8.8.8"},           // the proxy's word
        {"10.0.0.1", "1.1.1.1, 8.8.8.8", "8.8.8.8"},  // the nearest hop, not the client's own claim
        {"10.0.0.1", "8.8.8.8, 10.0.0.2", "8.8.8.8"}, // through two trusted proxies
        {"::ffff:10.0.0.1", "8.8.8.8", "8.8.8.8"},    // a proxy seen through an IPv6 socket
        {"10.0.0.1", "", "10.0.0.1"},                 // no header: the proxy itself
        {"10.0.0.1", " , 10.0.0.2", "10.0.0.1"},      // nothing but proxies
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClientAddress(c.peer, c.forwardedFor, proxies), c.client) << c.peer << " / " << c.forwardedFor;
    EXPECT_EQ(ClientAddress("10.0.0.1", "8.8.8.8", {}), "10.0.0.1");
}

TEST(CountryLookup, ALoginThroughATrustedProxyTakesTheCountryOfItsClient) {
    BackendFixture fixture;
    fixture.geoip = kV4;
    fixture.trustedProxies = {"127.0.0.1"};
    fixture.Restart();
    const auto locations = [&](const Player& p) {
        return fixture.Send("GET", "/v1/players/" + p.id + "/profile", nullptr, p.ticket).body["locations"];
    };
    const Player placed = fixture.Login("device-1", {{"X-Forwarded-For", "8.8.8.8"}, {"Accept-Language", "ja-JP"}});
    EXPECT_EQ(locations(placed), json::parse(R"([{"countryCode":"US"}])"));
    // A private client address is not in the database: the language's region stands in.
    const Player local = fixture.Login("device-2", {{"X-Forwarded-For", "10.9.9.9"}, {"Accept-Language", "ja-JP"}});
    EXPECT_EQ(locations(local), json::parse(R"([{"countryCode":"JP"}])"));

    // Without trusting loopback the same header counts for nothing.
    fixture.trustedProxies.clear();
    fixture.Restart();
    const Player claimed = fixture.Login("device-3", {{"X-Forwarded-For", "8.8.8.8"}, {"Accept-Language", "ja-JP"}});
    EXPECT_EQ(locations(claimed), json::parse(R"([{"countryCode":"JP"}])"));
}

} // namespace
