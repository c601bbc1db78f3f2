/*
 * Draws one head cell and passes its number to the picker when tapped. The picker calls Init to
 * fill the cell and SetChooseImgState to move the mark.
 */
#include "menus/profile/HeadIconItem.h"

#include "core/ui/EventTriggerListener.h"
#include "core/util/GameUtility.h"
#include "menus/profile/ChangeHeadPlane.h"
#include "platform/resources/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace game {

void HeadIconItem::Awake() {
    _headImg = GameUtility::FindDeepChild<platform::Image>(transform(), "Image_Head");
    if (platform::Transform* mark = GameUtility::FindDeepChild(transform(), "Image_Choose")) {
        _chooseImg = &mark->gameObject();
    }
    _chooseBtn = GameUtility::FindDeepChild<platform::Button>(transform(), "Button_Choose");
    EventTriggerListener::OnClickAddListener(_chooseBtn.get(), [this] { OnClickChooseBtn(); });
}

// The number is stored before the mark is set, because SetChooseImgState compares against it.
void HeadIconItem::Init(int index, std::shared_ptr<const platform::Sprite> sprite, int currentIndex) {
    if (platform::Image* head = _headImg.get()) head->sprite = std::move(sprite);
    _imageIndex = index;
    SetChooseImgState(currentIndex);
}

void HeadIconItem::SetChooseImgState(int index) {
    if (platform::GameObject* mark = _chooseImg.get()) mark->SetActive(index == _imageIndex);
}

// The cell does not mark itself: the picker answers by updating all its cells, this one included.
void HeadIconItem::OnClickChooseBtn() {
    if (ChangeHeadPlane* picker = ChangeHeadPlane::instacne.get()) picker->OnChooseHeadSprite(_imageIndex);
}

} // namespace game
