/*
 * Decides whether a rating is answered by e-mail and opens either way out. For a mail,
 * SupportAddress cleans the address from the settings, EmailUrl joins it with the escaped subject
 * and body, and OpenUrl gets the result. The store page needs only the package name.
 */
#include "ads/rate/RateManager.h"

#include <algorithm>
#include <cctype>

#include "ads/OpenStore.h"
#include "core/config/GameConfig.h"
#include "platform/log/Log.h"

namespace game {
namespace {
constexpr std::string_view kMailto = "mailto:";
constexpr std::string_view kSubject = "My Subject";

// The casts are needed because tolower is undefined for a negative char, which a non-ASCII byte is
// where char is signed.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

// The result is a view into the caller's text, so that text must outlive it.
std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}
} // namespace

RateManager& RateManager::GetInstance() {
    static RateManager instance;
    return instance;
}

bool RateManager::ChceckIsNeedSendEmail(int starNum) const { return starNum < GameConfig::targetMinStarNum; }

std::string RateManager::MyEscapeURL(std::string_view url) { return EscapeUrl(url); }

// Blanks go first, or the prefix test would miss, and again afterwards for those behind the colon:
// " MailTo: x " gives "x".
std::string RateManager::SupportAddress() {
    std::string_view address = Trimmed(GameConfig::emailUrl);
    if (StartsWithNoCase(address, kMailto)) address.remove_prefix(kMailto.size());
    return std::string(Trimmed(address));
}

std::string RateManager::EmailUrl(std::string_view emailBody) {
    return std::string(kMailto) + MyEscapeURL(SupportAddress()) + "?subject=" + MyEscapeURL(kSubject) +
           "&body=" + MyEscapeURL(emailBody);
}

void RateManager::SendEmail(const std::string& emailBody) {
    // A setting of blanks or a bare "mailto:" ends here too, since both come out empty.
    if (SupportAddress().empty()) {
        platform::Log::Error("no support e-mail address in the settings (emailUrl \"" + GameConfig::emailUrl + "\")");
        return;
    }
    const std::string url = EmailUrl(emailBody);
    platform::Log::Info("url to open : " + url);
    OpenUrl(url);
}

void RateManager::RateGame() { OpenStore::OpenProductPage(GameConfig::packageName); }

} // namespace game
