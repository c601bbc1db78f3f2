#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {
class Texture;
}

namespace game {

// The two promotion lists of the title data.
enum class PromotionType : std::int32_t { Common = 0, Highly = 1 };

// Where a promoted game's icon came from.
enum class PromotionTextureFrom : std::int32_t {
    Local = 0,   // built into the game, or read from the on-device cache
    Playfab = 1, // downloaded from the back-end's content store in this run
    Internet = 2,
};

// One game of the common list (the rotating icon and the more-games panel).
struct CommonPromotionGameInfo {
    std::shared_ptr<const platform::Texture> commonGameIconTexture; // the icon once known
    std::string gameName;                                           // "GameName"
    std::string commonGamePackageId;                                // "GamePackageId"
    PromotionTextureFrom iconTexturefrom = PromotionTextureFrom::Local;
    std::string textureName; // "GameTextureName": the icon's file name and content-store key
    int showWeight = 0;      // the game's 0-based position in the list

    static constexpr PromotionType kType = PromotionType::Common;
    const std::string& PackageId() const { return commonGamePackageId; }
    std::string& PackageId() { return commonGamePackageId; }
    const std::shared_ptr<const platform::Texture>& IconTexture() const { return commonGameIconTexture; }
    std::shared_ptr<const platform::Texture>& IconTexture() { return commonGameIconTexture; }
};

// One game of the highly recommended list (the map screen's popup and the level panel).
struct HighlyPromotionGameInfo {
    std::shared_ptr<const platform::Texture> highlyGameIconTexture;
    std::string gameName;
    std::string highlyGamePackageId;
    PromotionTextureFrom iconTexturefrom = PromotionTextureFrom::Local;
    std::string textureName;
    int showWeight = 0; // "DisplayWeight": the game's weight in the popup's draw

    static constexpr PromotionType kType = PromotionType::Highly;
    const std::string& PackageId() const { return highlyGamePackageId; }
    std::string& PackageId() { return highlyGamePackageId; }
    const std::shared_ptr<const platform::Texture>& IconTexture() const { return highlyGameIconTexture; }
    std::shared_ptr<const platform::Texture>& IconTexture() { return highlyGameIconTexture; }
};

} // namespace game
