// A promotion list from the title data (the common or the highly recommended list, the first
// byte picks) through the promotion manager of the running game: a list text that is no list is
// logged and leaves the lists empty; a game left out is logged.
#include "FuzzHost.h"

#include "ads/promotion/PromotionGameManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartGame({});
    if (!game::PromotionGameManager::GetInstance()) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size == 0) return 0;
    game::PromotionGameManager& manager = *game::PromotionGameManager::GetInstance();
    manager.DealPromotionMessages(std::string(fuzz::Bytes(bytes + 1, size - 1)), bytes[0] & 1);
    manager.GetMoreGameIconListWithOutSelf();
    manager.HighlyPromotionGameInfoList();
    manager.GetIconAdsMessageItem();
    return 0;
}
