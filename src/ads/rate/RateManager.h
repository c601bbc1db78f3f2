#pragma once

#include <string>
#include <string_view>

namespace game {

// The two ways out of the rate-us panel: the game's page in the app store for a good rating,
// and an e-mail to the makers for a poor one. A plain singleton without state.
class RateManager {
public:
    static RateManager& GetInstance();

    // A rating below GameConfig::targetMinStarNum is answered with the e-mail, not the store.
    bool ChceckIsNeedSendEmail(int starNum) const;
    // Opens a mail to the support address with the subject "My Subject" and `emailBody`.
    void SendEmail(const std::string& emailBody);
    // Percent-encoding with every blank as "%20", never "+" (mail programs show a "+" as is).
    static std::string MyEscapeURL(std::string_view url);
    // Opens the store's product page of the game's own package.
    void RateGame();

    // The support address: GameConfig::emailUrl with its leading "mailto:" taken off.
    static std::string SupportAddress();
    // "mailto:" + address + "?subject=" + subject + "&body=" + body, each part escaped.
    static std::string EmailUrl(std::string_view emailBody);

private:
    RateManager() = default;
};

} // namespace game
