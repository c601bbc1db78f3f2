#pragma once

#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/promotion/PromotionGameInfo.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

// The makers' other games, in two lists from the back-end's title data: the common list (the
// rotating icon, the more-games panel) and the highly recommended list (the map screen's popup,
// the level panel). Each list is cached on the device with its icons and shows at once the games
// whose icon is built in or cached; the others join one by one as their icons arrive from the
// content store, one download at a time per list. It lives on the persistent root.
//
// A list text that is not a promotion list, from the title data or the cache, never replaces a
// good one: a received one is ignored, a cached one gives way to the built-in default.
class PromotionGameManager : public platform::Component {
public:
    static inline platform::Ref<PromotionGameManager> instance;
    static PromotionGameManager* GetInstance() { return instance.get(); }

    using TextureList = std::vector<std::shared_ptr<const platform::Texture>>;

    // --- built-in icons ("CommonPromotionIcon/", "HighlyPromotionIcon/"), named like the games' icons
    TextureList _commonLocalTexture2d;
    TextureList _highlyLocalTexture2d;
    // --- the games whose icon is known, in list order
    std::vector<CommonPromotionGameInfo> _commonPromotionGameList;
    std::vector<HighlyPromotionGameInfo> _highlyPromotionGameList;
    // --- the games whose icon must be downloaded, and the one on its way
    std::deque<CommonPromotionGameInfo> needUpdateCommonPromotionInfo;
    std::deque<HighlyPromotionGameInfo> needUpdateHighlyPromotionInfo;
    std::optional<CommonPromotionGameInfo> _currentUpdateCommonPromotionInfo;
    std::optional<HighlyPromotionGameInfo> _currentUpdateHighlyPromotionInfo;
    // --- the cache (file names as the game has always written them, three "m" included)
    std::string _highlyJsonTxtName = "HighlyPromotionLocalJson.txt";
    std::string _commonJsonTxtName = "CommmonPromotionLocalJson.txt";
    std::string targetFilePath;                  // the list files' folder, set when used
    bool _isHighlyPromotionDataDownLoad = false; // the list came from the back-end in this run
    bool _isCommonPromotionDataDownLoad = false;
    int adsIconIndex = 0; // next position of the rotating icon

    // Becomes the instance and starts a new run of the installed-package list.
    void Awake() override;
    // The first frame: takes the lists the back-end receives from now on.
    void Start() override;
    void OnDestroy() override;

    // --- loading
    // Caches a list received from the title data, then reloads it 0.2 s later.
    void ApplyJsonData(bool isHighlyPromotion, const std::string& contentMessage);
    // Loads the common list from the cache or the built-in default.
    void LocalLoadJsonData();
    void LoadAndCheckLocalJsonTxt(bool isHighlyPromotion);
    void DealPromotionMessages(const std::string& message, bool isHighlyPromotion);
    // Takes the next game of the queue and asks for its icon (none while one is on its way).
    void DonwLoadCommonPromotionInfos();
    void DonwLoadHighlyPromotionInfos();
    void DowloadImageFromUrl(const std::string& URL, const std::string& savedTextureName, PromotionType type);

    // --- what is offered
    const std::vector<CommonPromotionGameInfo>& CommonPromotionGameInfoList() const { return _commonPromotionGameList; }
    // The common games that are neither this game nor installed.
    std::vector<CommonPromotionGameInfo> GetMoreGameIconListWithOutSelf() const;
    // The highly games that are not installed.
    std::vector<HighlyPromotionGameInfo> HighlyPromotionGameInfoList() const;
    // The next game of the rotating icon, in turn; fires "ON_Promotion_Ads_On" with whether
    // there is one.
    std::optional<CommonPromotionGameInfo> GetIconAdsMessageItem();
    // Appends unless a game of the same package is listed.
    void AddCommonPromotionItem(const CommonPromotionGameInfo& info);
    void AddHighlyPromotionItem(const HighlyPromotionGameInfo& info);
    // The position of the built-in picture named like `textureName` without its last 4
    // characters; -1 when none is.
    static int LocalTextureIndex(const TextureList& list, std::string_view textureName);

private:
    template <class Info>
    struct Kind;
    Kind<CommonPromotionGameInfo> Common();
    Kind<HighlyPromotionGameInfo> Highly();
    template <class Info>
    void Deal(Kind<Info> kind, const std::string& message);
    template <class Info>
    void NextDownload(Kind<Info> kind);
    template <class Info>
    void FinishDownload(Kind<Info> kind, std::shared_ptr<const platform::Texture> texture);
    template <class Info>
    bool TryCachedIcon(Kind<Info> kind, Info& info);
    template <class Info>
    void Join(Kind<Info> kind, Info info);

    void LoadLocalTextures();
    // The player's data folder; none without a device (nothing is cached then).
    std::optional<std::filesystem::path> PersistentData() const;
    // The kind's list file (its folder made, leftovers of killed writes removed); none without a device.
    std::optional<std::filesystem::path> ListFile(bool isHighlyPromotion);

    // --- a download on its way (a new load clears the current game: its answer is then only cached)
    bool _commonInFlight = false;
    bool _highlyInFlight = false;
};

} // namespace game
