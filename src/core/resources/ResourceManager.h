#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/inventory/SignInGiftType.h"
#include "core/inventory/WeaponType.h"
#include "core/resources/HitEffect.h"
#include "core/ui/UIType.h"
#include "platform/object/Template.h"

namespace platform {
class AudioClip;
class RenderTexture;
class Sprite;
} // namespace platform

namespace game {

using SpriteRef = std::shared_ptr<const platform::Sprite>;

// The one place that knows where the game's loadable content lives. Every operation returns the
// loaded item, or nothing when its path holds no item of that kind.
class ResourceManager {
public:
    static ResourceManager& GetInstance();
    static void ResetInstance();

    std::string localUIPath = "UIInterface/";

    // --- effects (the four hit effects are cached once found)
    platform::TemplateRef GetHitEffect(HitEffect hitEffect);
    platform::TemplateRef BloodEffect();
    platform::TemplateRef WoodEffect();
    platform::TemplateRef IronEffect();
    platform::TemplateRef GroundEffect();
    platform::TemplateRef GetC4Explosion();

    // --- mission templates
    std::vector<platform::TemplateRef> GetEnemyObjects();
    platform::TemplateRef GetPickUpWeaponItem(const std::string& itemName);
    platform::TemplateRef GetWeaponChooseItem();

    // --- menus
    platform::TemplateRef GetMapLevelToggle();
    platform::TemplateRef GetUIWeaponItem(const std::string& itemName);
    std::shared_ptr<const platform::RenderTexture> GetUIWeaponRendertexture();
    platform::TemplateRef Get3DModelCamera();
    SpriteRef GetShopTypeSprite(WeaponType type);
    SpriteRef GetSignInRewardIcon(SignInGiftType signInType);
    SpriteRef GetHeadSprite(int headindex);
    // The head icons ordered by item name (so "HeadSprite10" comes before "HeadSprite2").
    std::vector<SpriteRef> GetHeadSprites();
    // The country codes: the item names of the flags, each once; built once per run.
    const std::vector<std::string>& GetCountryCodeList();
    SpriteRef GetPlayerCountryImg(const std::string& countryCode);
    SpriteRef GetLeaderBoardRankIMg(int rank);
    SpriteRef GetLeaderBoardTitleImg(bool isHeadShot);
    SpriteRef GetGrayBtnSprite();
    std::vector<std::shared_ptr<const platform::AudioClip>> GetAllAudioClip();

    // --- windows
    platform::TemplateRef GetTips();
    platform::TemplateRef GetWindowPrefab(UIType type);
    platform::TemplateRef GetUIWindowPanelPrefab();

    // The two text tables, read once at boot into GameConst. A problem (missing file, key or
    // member, a member that is not text) is logged naming the file and the element, and that
    // element is skipped. Return the number of problems found.
    int LoadWeaponMessageThings();
    int LoadTipesMessage();

private:
    platform::TemplateRef _woodEffect, _ironEffect, _bloodEffect, _groundEffect;
    std::vector<std::string> _countryCodeList;
};

} // namespace game
