/*
 * Fills a grid with head pictures and keeps the player's pick until the back button is pressed.
 * UpdateHeadImageContainer reads the head in use, makes the missing cells and paints them. A
 * tapped cell reports back through the static reference to OnChooseHeadSprite, which moves the
 * mark, and OnClickClose sends a changed pick to the backend.
 */
#include "menus/profile/ChangeHeadPlane.h"

#include "core/resources/ResourceManager.h"
#include "core/ui/EventTriggerListener.h"
#include "core/util/GameUtility.h"
#include "menus/profile/CellCopy.h"
#include "menus/profile/HeadIconItem.h"
#include "menus/profile/SelfProfile.h"
#include "online/BackendManager.h"
#include "platform/engine/Engine.h"
#include "platform/object/Fields.h"
#include "platform/resources/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"

namespace game {

void ChangeHeadPlane::Load(platform::Fields& f) { f.Get("_headIconItemPrefab", _headIconItemPrefab); }

void ChangeHeadPlane::Awake() {
    instacne = this;
    _backBtn = GameUtility::FindDeepChild<platform::Button>(transform(), "Button_Back");
    _headImageContainer =
        GameUtility::FindDeepChild<platform::GridLayoutGroup>(transform(), "GridLayoutGroup_HeadImageContainer");
    _headSpriteList = ResourceManager::GetInstance().GetHeadSprites();
    EventTriggerListener::OnClickAddListener(_backBtn.get(), [this] { OnClickClose(); });
}

// The reference is cleared only while it still points here, so a picker created later keeps its
// registration.
void ChangeHeadPlane::OnDestroy() {
    if (instacne.get() == this) instacne.reset();
}

void ChangeHeadPlane::UpdateHeadImageContainer() {
    InitInfo();
    CreateHeadIconSprite();
    ResourceManager& resources = ResourceManager::GetInstance();
    // Both sizes bound the loop, because cell creation can stop early and leave fewer cells than
    // pictures.
    for (size_t i = 0; i < _headSpriteList.size() && i < _headIconItemList.size(); ++i) {
        HeadIconItem* cell = _headIconItemList[i].get();
        if (!cell) continue;
        cell->gameObject().SetActive(true);
        // The list is ordered by item name ("HeadSprite10" before "HeadSprite2"), so cell i
        // shows the picture the rest of the game draws for number i + 1.
        const int number = static_cast<int>(i) + 1;
        auto sprite = resources.GetHeadSprite(number);
        cell->Init(number, sprite ? sprite : _headSpriteList[i], _currentHeadIndex);
    }
}

// Both indices start equal, so closing without a pick stores nothing. Without a backend they are
// -1, which marks no cell because numbers start at 1.
void ChangeHeadPlane::InitInfo() {
    BackendManager* backend = BackendManager::GetInstance();
    _currentHeadIndex = _targetHeadIndex = backend ? backend->GetHeadIconIndex(false) : -1;
}

void ChangeHeadPlane::CreateHeadIconSprite() {
    HeadIconItem* prefab = _headIconItemPrefab.get();
    platform::GridLayoutGroup* grid = _headImageContainer.get();
    if (!prefab || !grid) return;
    // The cells already made set the starting point: with 4 cells and 6 pictures, two copies are
    // added, named "HeadIconItem5" and "HeadIconItem6". A failed copy ends the loop, and the next
    // call tries again from there.
    while (_headIconItemList.size() < _headSpriteList.size()) {
        platform::GameObject* copy = CopyCell(engine(), prefab->gameObject(), grid->transform(),
                                              "HeadIconItem" + std::to_string(_headIconItemList.size() + 1));
        if (!copy) return;
        _headIconItemList.emplace_back(copy->GetComponent<HeadIconItem>());
    }
}

// Each cell gets the new index, so the old mark goes off in the same pass that sets the new one.
// Nothing is stored yet.
void ChangeHeadPlane::OnChooseHeadSprite(int index) {
    _targetHeadIndex = index;
    for (const auto& cell : _headIconItemList) {
        if (HeadIconItem* c = cell.get()) c->SetChooseImgState(index);
    }
}

void ChangeHeadPlane::OnClickClose() {
    if (_targetHeadIndex != _currentHeadIndex) {
        if (BackendManager* backend = BackendManager::GetInstance()) backend->ChangeHeadIconIndex(_targetHeadIndex);
    }
    if (SelfProfile* profile = SelfProfile::instance.get()) profile->ShowSelfInfoPlane();
    gameObject().SetActive(false);
}

} // namespace game
