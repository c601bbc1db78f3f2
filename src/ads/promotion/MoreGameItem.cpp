/*
 * Fills one row of a list with a promoted game and sends its install button to that game's store
 * page. The row keeps its own copy of the game, so it does not depend on the list it was filled
 * from. Clear drops that copy but leaves the widgets as they were.
 */
#include "ads/promotion/MoreGameItem.h"

#include "ads/OpenStore.h"
#include "core/ui/EventTriggerListener.h"
#include "core/ui/Widgets.h"
#include "core/util/GameUtility.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace BrindleFramework::Services::Promotion {

void MoreGameItem::Awake() {
    _iconImage = game::FindChild<platform::Image>(transform(), "Image_Icon");
    _installBtn = game::FindChild<platform::Button>(transform(), "Button_Install");
    _gameNameTxt = game::FindChild<platform::Text>(transform(), "Text_GameName");
    game::EventTriggerListener::OnClickAddListener(_installBtn.get(), [this] { OnClickInstallBtn(); });
}

void MoreGameItem::UpdateMoreGameItem(const game::CommonPromotionGameInfo& ami) {
    _ami = ami;
    if (_iconImage && ami.commonGameIconTexture)
        _iconImage->sprite = game::GameUtility::TextureToSprite(*ami.commonGameIconTexture);
    if (_gameNameTxt) _gameNameTxt->text = ami.gameName;
}

void MoreGameItem::OnClickInstallBtn() {
    // A cleared row has no game, so its click does nothing. No medium is passed, so this link
    // carries no referrer.
    if (_ami) game::OpenStore::OpenProductPage(_ami->commonGamePackageId);
}

} // namespace BrindleFramework::Services::Promotion
