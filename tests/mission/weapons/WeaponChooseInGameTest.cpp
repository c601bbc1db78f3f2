#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/save/ArchiveData.h"
#include "core/util/GameUtility.h"
#include "mission/MissionHudFixture.h"
#include "mission/weapons/WeaponChooseInGame.h"
#include "mission/weapons/WeaponChooseItemInGame.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace game;
using mission_test::MissionHudFixture;
using Names = std::vector<std::string>;

namespace {

class WeaponChooseInGameTest : public MissionHudFixture {
protected:
    void SetUp() override {
        BuildMission();
        auto tmpl = engine.resources().Load<platform::Template>("UIInterface/GamePlane");
        ASSERT_TRUE(tmpl);
        window = engine.InstantiateOrThrow(*tmpl);
        Step(); // every record owned from here on
        panelObject = &GameUtility::FindDeepChild(window->transform(), "WeaponChooseInGame")->gameObject();
        panel = panelObject->GetComponent<WeaponChooseInGame>();
    }
    void Open() {
        panelObject->SetActive(true);
        panel->UpdateWeaponListInfos();
    }
    // The weapon names a grid shows, in its order.
    Names Shown(const platform::GridLayoutGroup* grid) {
        Names out;
        for (const platform::Transform* child : grid->transform().children()) {
            const auto* view = child->gameObject().GetComponent<WeaponChooseItemInGame>();
            if (view && child->gameObject().activeSelf()) out.push_back(view->_weaponNameTxt->text);
        }
        return out;
    }
    WeaponChooseItemInGame* View(const std::string& name) {
        for (const auto& v : panel->_inGameWeaponItemList) {
            if (v && v->_currentItem && v->_weaponNameTxt->text == name && v->gameObject().activeSelf()) return v.get();
        }
        ADD_FAILURE() << "no view of " << name;
        return nullptr;
    }
    void OnlyOwn(const Names& owned) {
        for (const auto& w : inventory->weapons) {
            w->owned = std::find(owned.begin(), owned.end(), w->TypeName()) != owned.end();
        }
    }

    platform::GameObject* window = nullptr;
    platform::GameObject* panelObject = nullptr;
    WeaponChooseInGame* panel = nullptr;
};

TEST_F(WeaponChooseInGameTest, TheGrenadeIsUsableOnlyWithGrenadesStored) {
    struct Case {
        int grenades;
        Names usable, others;
    };
    OnlyOwn({"Glock", "AK47", "Knife"});
    Record("Grenade")->owned = true; // the grenade goes by its count, not its flag
    const Names rest = {"Barrett", "AWM", "MG42", "M249", "SCAR", "Shotgun", "M4A1", "Deagle"};
    const std::vector<Case> cases = {
        {2, {"Glock", "AK47", "Knife", "Grenade"}, rest},
        {0,
         {"Glock", "AK47", "Knife"},
         {"Barrett", "AWM", "MG42", "M249", "SCAR", "Shotgun", "M4A1", "Deagle", "Grenade"}},
    };
    for (const Case& c : cases) {
        ArchiveData::GetInstance().SetGrenadeNum(c.grenades);
        Open();
        EXPECT_EQ(Shown(panel->_ownedWeaponContent.get()), c.usable) << c.grenades;
        EXPECT_EQ(Shown(panel->_unownedWeaponContent.get()), c.others) << c.grenades;
    }
}

TEST_F(WeaponChooseInGameTest, OtherWeaponsAreSortedByPriceHighestFirst) {
    OnlyOwn({"Glock", "AK47", "SCAR", "Shotgun", "M249", "MG42", "AWM", "Barrett", "Knife"});
    Record("Deagle")->price = 300;
    Record("M4A1")->price = 1200;
    ArchiveData::GetInstance().SetGrenadeNum(0);
    Record("Grenade")->price = 800;
    Open();
    EXPECT_EQ(Shown(panel->_unownedWeaponContent.get()), (Names{"M4A1", "Grenade", "Deagle"}));
    EXPECT_EQ(Shown(panel->_ownedWeaponContent.get()),
              (Names{"Glock", "AK47", "SCAR", "Shotgun", "M249", "MG42", "AWM", "Barrett", "Knife"}));
    EXPECT_EQ(panel->_inGameWeaponItemList.size(), inventory->weapons.size());

    // A refresh reuses the views and moves them between the grids.
    OnlyOwn({"Glock"});
    ArchiveData::GetInstance().SetGrenadeNum(2);
    const auto views = panel->_inGameWeaponItemList;
    Open();
    EXPECT_EQ(panel->_inGameWeaponItemList.size(), views.size());
    EXPECT_EQ(Shown(panel->_ownedWeaponContent.get()), (Names{"Glock", "Grenade"}));
    EXPECT_EQ(Shown(panel->_unownedWeaponContent.get()).front(), "Barrett");
}

TEST_F(WeaponChooseInGameTest, ChoosingWieldsAndRemembersOnlyGuns) {
    ArchiveData& archive = ArchiveData::GetInstance();
    archive.SetGrenadeNum(2);
    archive.SetPlayerLastUsedWeaponName("Glock");
    Open();
    View("Grenade")->_equipBtn->Press();
    EXPECT_EQ(Wielded(), "Grenade");
    EXPECT_EQ(archive.GetPlayerLastUsedWeaponName(), "Glock") << "the grenade is not remembered";
    EXPECT_FALSE(panelObject->activeSelf()) << "a choice hides the panel";

    Open();
    View("AK47")->_equipBtn->Press();
    EXPECT_EQ(Wielded(), "AK47");
    EXPECT_EQ(archive.GetPlayerLastUsedWeaponName(), "AK47");
}

TEST_F(WeaponChooseInGameTest, UnusableWeaponsCannotBeChosen) {
    OnlyOwn({"Glock"});
    ArchiveData::GetInstance().SetGrenadeNum(0);
    Open();
    WeaponChooseItemInGame* grenade = View("Grenade");
    EXPECT_FALSE(grenade->_isOwnedWeapon);
    EXPECT_EQ(grenade->_weaponIconImg->color, grenade->_unOwnedColor);
    const std::string before = Wielded();
    grenade->_equipBtn->Press();
    EXPECT_EQ(Wielded(), before);
    EXPECT_TRUE(panelObject->activeSelf());
}

TEST_F(WeaponChooseInGameTest, TheTrialWeaponIsListedWithTheOthersButUsable) {
    OnlyOwn({"Glock"});
    inventory->SetTryWeaponName("AWM");
    Open();
    const Names others = Shown(panel->_unownedWeaponContent.get());
    EXPECT_NE(std::find(others.begin(), others.end(), "AWM"), others.end());
    WeaponChooseItemInGame* awm = View("AWM");
    EXPECT_TRUE(awm->_isOwnedWeapon);
    EXPECT_EQ(awm->_weaponIconImg->color, platform::Color::white());
    EXPECT_EQ(awm->_weaponNameTxt->color, platform::Color::white());
    awm->_equipBtn->Press();
    EXPECT_EQ(Wielded(), "AWM");
    EXPECT_EQ(ArchiveData::GetInstance().GetPlayerLastUsedWeaponName(), "") << "a trial weapon is not owned";
}

TEST_F(WeaponChooseInGameTest, TappingTheBackgroundHides) {
    Open();
    platform::PointerEventData onGrid;
    onGrid.pointerCurrentRaycast = &panel->_ownedWeaponContent->gameObject();
    panel->OnPointerClick(onGrid);
    EXPECT_TRUE(panelObject->activeSelf());
    platform::PointerEventData onBackground;
    onBackground.pointerCurrentRaycast = panelObject;
    panel->OnPointerClick(onBackground);
    EXPECT_FALSE(panelObject->activeSelf());
}

} // namespace
