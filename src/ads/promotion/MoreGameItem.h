#pragma once

#include <optional>

#include "ads/promotion/PromotionGameInfo.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class Button;
class Image;
class Text;
} // namespace platform

namespace BrindleFramework::Services::Promotion {

// One row of the more-games panel: a game's icon, its name and an install button that opens its
// store page.
class MoreGameItem : public platform::Component {
public:
    platform::Ref<platform::Image> _iconImage;         // "Image_Icon"
    platform::Ref<platform::Button> _installBtn;       // "Button_Install"
    platform::Ref<platform::Text> _gameNameTxt;        // "Text_GameName"
    std::optional<game::CommonPromotionGameInfo> _ami; // the game shown; none when the row is free

    void Awake() override;

    void UpdateMoreGameItem(const game::CommonPromotionGameInfo& ami);
    void Clear() { _ami.reset(); }
    void OnClickInstallBtn();
};

} // namespace BrindleFramework::Services::Promotion
