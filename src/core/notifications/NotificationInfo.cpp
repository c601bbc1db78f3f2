#include "core/notifications/NotificationInfo.h"
#include <memory>

#include <algorithm>
#include <array>

namespace game {
namespace {

constexpr int LastReminder = 2;

struct LanguageTexts {
    GameLanguage language;
    const char* ticker;
    std::array<const char*, LastReminder + 1> titles;
    std::array<const char*, LastReminder + 1> messages;
};

// Used exactly as written: the leading and trailing spaces and the full-width marks are part of
// the texts.
constexpr LanguageTexts Reminders[] = {
    {GameLanguage::English,
     " Come back and have fun!",
     {" Daily Reward！ ", " Free Luck Draw！ ", " Heroic warrior! "},
     {" There are many free weapons in the daily sign-in waiting for you! ",
      " Free luck-draw are refreshed again, there are many big prizes waiting for you! come here now! ",
      " Come back to fight, other comrades are waiting for your support! "}},
    {GameLanguage::ChineseSimplified,
     " Come back and have fun!",
     {" 每日签到！ ", " 免费抽奖！ ", " 英勇战士！ "},
     {" 每日签到中有许多免费武器在等您哦！ ", " 免费抽奖再次刷新，许多大奖等着您！ 快来吧！ ",
      " 快回来战斗吧，其他战友在等待你的支援！！ "}},
    {GameLanguage::ChineseTraditional,
     "Come back and have fun!",
     {" 每日簽到！ ", " 免費抽獎！ ", " 英勇戰士！ "},
     {" 每日簽到中有許多免費武器在等您哦！ ", " 免費抽獎再次刷新，許多大獎等著您！ 快來吧！ ",
      " 快回來戰鬥吧，其他戰友在等待你的支援！！ "}},
    {GameLanguage::Japanese,
     "Come back and have fun!",
     {" 毎日の報酬！ ", " 無料運抽選！", "  英雄戦士！  "},
     {" 毎日のチェックインで多くの無料武器が待っています！ ",
      " 無料の懸賞が再び更新され、多くの大きな賞品があなたを待っています！ さあ！",
      "  他の仲間があなたのサポートを待っています！ ！ "}},
    {GameLanguage::Portuguese,
     "Come back and have fun!",
     {" Recompensa diária！ ", " Sorteio grátis！ ", " Guerreiro heróico! "},
     {" Existem muitas armas gratuitas no logon diário esperando por você! ",
      " O sorteio gratuito é atualizado novamente, há muitos grandes prêmios esperando por você! venha aqui agora! ",
      " Volte para a luta, outros camaradas estão esperando pelo seu apoio! ! "}},
};

const LanguageTexts* TextsOf(GameLanguage language) {
    for (const LanguageTexts& texts : Reminders)
        if (texts.language == language) return &texts;
    return nullptr;
}

} // namespace

namespace {
std::unique_ptr<NotificationInfo>& Slot() {
    static std::unique_ptr<NotificationInfo> instance;
    return instance;
}
} // namespace

NotificationInfo& NotificationInfo::GetInstance() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<NotificationInfo>();
    return *slot;
}

void NotificationInfo::ResetInstance() { Slot().reset(); }

NotificationInfo::Info NotificationInfo::GetNotificationInfo(GameLanguage language) {
    _littleInfo = Info();
    const LanguageTexts* texts = TextsOf(language);
    if (texts != nullptr) {
        const int i = std::min(messageIndex, LastReminder);
        messageIndex = i;
        _littleInfo.ticker = texts->ticker;
        _littleInfo.title = texts->titles[i];
        _littleInfo.message = texts->messages[i];
    }
    ++messageIndex;
    return _littleInfo;
}

} // namespace game
