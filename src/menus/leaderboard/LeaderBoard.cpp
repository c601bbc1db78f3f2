#include "menus/leaderboard/LeaderBoard.h"

#include <string>

#include "core/boot/GameLanguage.h"
#include "core/boot/LoadingOnces.h"
#include "core/events/EventDispatcher.h"
#include "core/events/EventStringEnum.h"
#include "core/resources/ResourceManager.h"
#include "core/save/ArchiveData.h"
#include "core/ui/EventTriggerListener.h"
#include "core/ui/UIMainController.h"
#include "core/ui/Widgets.h"
#include "menus/leaderboard/LeaderBoardItem.h"
#include "menus/profile/CellCopy.h"
#include "online/BackendManager.h"
#include "platform/engine/Engine.h"
#include "platform/object/Fields.h"
#include "platform/resources/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {
namespace {
EventManager& Events() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }
constexpr float kSpinnerStepDegrees = 15;
} // namespace

void LeaderBoard::Load(platform::Fields& f) { f.Get("_leaderBoardItem", _leaderBoardItem); }

void LeaderBoard::Awake() {
    Instance = this;
    platform::Transform& root = transform();
    _titleImg = FindChild<platform::Image>(root, "Image_TitleImage");
    _titleTxt = FindChild<platform::Text>(root, "Text_Title");
    _headShotBtn = FindChild<platform::Button>(root, "Button_HeadShot");
    _killBtn = FindChild<platform::Button>(root, "Button_Kill");
    _selfUpdateBtn = FindChild<platform::Button>(root, "Button_Refresh");
    _closeBtn = FindChild<platform::Button>(root, "Button_Close");
    _rankNumTxt = FindChild<platform::Text>(root, "Text_SelfRank");
    _playerNameTxt = FindChild<platform::Text>(root, "Text_SelfName");
    _rankItemCountTxt = FindChild<platform::Text>(root, "Text_SelfKillNum");
    _selfCountryImg = FindChild<platform::Image>(root, "Image_SelfCountry");
    _selfHeadImg = FindChild<platform::Image>(root, "Image_SelfHead");
    _selfRankImg = FindChild<platform::Image>(root, "Image_SelfRank");
    _downLoadLeaderBoardTips = FindChildObject(root, "DownLoadLeaderBoardTips");
    if (_downLoadLeaderBoardTips)
        _downloadLeadboardImg = _downLoadLeaderBoardTips->GetComponentInChildren<platform::Image>(true);
    _selfRankItem = FindChildObject(root, "SelfRow");
    _nullLeaderboardTips = FindChildObject(root, "NullLeaderboardTips");
    _leaderBoardItemParent = FindChildObject(root, "LeaderBoardItemContent");
    SetShown(_downLoadLeaderBoardTips.get(), false);
    SetShown(_nullLeaderboardTips.get(), false);

    EventTriggerListener::OnClickAddListener(_headShotBtn.get(), [this] { OnClickHeadShotBtn(); });
    EventTriggerListener::OnClickAddListener(_killBtn.get(), [this] { OnClickKillBtn(); });
    EventTriggerListener::OnClickAddListener(_selfUpdateBtn.get(), [this] { OnClickSelfUpdateBtn(); });
    EventTriggerListener::OnClickAddListener(_closeBtn.get(), [this] { OnClickCloseBtn(); });
}

void LeaderBoard::OnEnable() {
    isUpdatingHeadshot = false;
    isUpdatingKill = false;
    SetShown(_selfRankItem.get(), false);
    if (BackendManager* backend = BackendManager::GetInstance(); backend && _playerNameTxt)
        _playerNameTxt->text = backend->GetSelfDisPlayName();
    Events().AddEventListener(EventStringEnum::OnPlayFabLeaderBoardChanged, this,
                              &LeaderBoard::OnLeaderBoardInfosChanged);
    Events().AddEventListener(EventStringEnum::OnPlayFabLoginSuccess, this, &LeaderBoard::OnPlayFabLoginSuccess);
    Events().AddEventListener(EventStringEnum::OnSelfInfoChanged, this, &LeaderBoard::UpdateSelfInfo);
}

void LeaderBoard::OnDisable() {
    Events().RemoveEventListener(EventStringEnum::OnPlayFabLeaderBoardChanged, this,
                                 &LeaderBoard::OnLeaderBoardInfosChanged);
    Events().RemoveEventListener(EventStringEnum::OnPlayFabLoginSuccess, this, &LeaderBoard::OnPlayFabLoginSuccess);
    Events().RemoveEventListener(EventStringEnum::OnSelfInfoChanged, this, &LeaderBoard::UpdateSelfInfo);
}

void LeaderBoard::OnDestroy() {
    if (Instance.get() == this) Instance.reset();
}

void LeaderBoard::Update() {
    if (!_isShowLoadingAnimation || !_downloadLeadboardImg) return;
    const double now = engine().time().time;
    if (now < _middleLoadingImgTime) return;
    _middleLoadingImgTime = now + _loadingImgUpdateTime;
    platform::Transform& spinner = _downloadLeadboardImg->transform();
    platform::Vector3 angles = spinner.localEulerAngles();
    angles.z -= kSpinnerStepDegrees;
    spinner.SetLocalEulerAngles(angles);
}

void LeaderBoard::OnClickHeadShotBtn() { ChooseTab(LeaderBoardType::HeadShot); }
void LeaderBoard::OnClickKillBtn() { ChooseTab(LeaderBoardType::Kill); }

void LeaderBoard::ChooseTab(LeaderBoardType type) {
    SetShown(_selfRankItem.get(), false);
    SetShown(_nullLeaderboardTips.get(), false);
    _currentLeaderBoardType = type;
    StyleTabs();
    ClearRows();
    BackendManager* backend = BackendManager::GetInstance();
    if (!backend) {
        ShowBoard(); // no manager: an empty board
        return;
    }
    if (!backend->IsLoginedPlayFab) {
        ShowLoading(true); // the login event brings the tab back
        return;
    }
    const bool headShot = type == LeaderBoardType::HeadShot;
    if (headShot ? backend->isNeedDownLoadGlobaHeadShotLeaderboard : backend->isNeedDownLoadGlobaKillLeaderboard) {
        if (headShot)
            backend->DownloadGlobalLeaderBoard();
        else
            backend->DownloadSelfCountryLeaderBoard();
        ShowLoading(true); // the leaderboard event shows it
        return;
    }
    ShowBoard();
}

void LeaderBoard::StyleTabs() {
    const bool headShot = _currentLeaderBoardType == LeaderBoardType::HeadShot;
    if (_titleImg) _titleImg->sprite = ResourceManager::GetInstance().GetLeaderBoardTitleImg(headShot);
    if (_titleTxt) _titleTxt->text = std::string(BoardTitle(_currentLeaderBoardType, LoadingOnces::DisplayLanguage()));
    // The first child of a tab dims it while it is not the one shown.
    const auto dim = [](platform::Button* tab, bool selected) {
        if (!tab || tab->transform().childCount() == 0) return;
        if (auto* image = tab->transform().GetChild(0)->gameObject().GetComponent<platform::Image>())
            image->SetEnabled(!selected);
    };
    dim(_headShotBtn.get(), headShot);
    dim(_killBtn.get(), !headShot);
}

void LeaderBoard::ShowLoading(bool shown) {
    _isShowLoadingAnimation = shown;
    SetShown(_downLoadLeaderBoardTips.get(), shown);
}

void LeaderBoard::ShowBoard() {
    ShowSelfRow();
    BackendManager* backend = BackendManager::GetInstance();
    std::vector<BackendPlayerInfo> rows;
    if (backend) {
        rows = _currentLeaderBoardType == LeaderBoardType::HeadShot ? backend->GetHeadShotLeadboardInfoList()
                                                                    : backend->GetSelfCountryLeaderBoardInfoList();
    }
    ShowLoading(false);
    const bool empty = rows.empty();
    SetShown(_nullLeaderboardTips.get(), empty);
    if (empty) {
        ClearRows();
        return;
    }
    _leaderBoardInfoList = std::move(rows);
    FillRows();
}

void LeaderBoard::ShowSelfRow() {
    BackendManager* backend = BackendManager::GetInstance();
    if (!backend || _currentLeaderBoardType == LeaderBoardType::Null) return;
    SetShown(_selfRankItem.get(), true);
    const BackendPlayerInfo* self = _currentLeaderBoardType == LeaderBoardType::HeadShot
                                        ? backend->GetSelfHeadShotRankInfo()
                                        : backend->GetSelfKillRankInfo();
    if (!self) return;
    ResourceManager& resources = ResourceManager::GetInstance();
    if (_rankNumTxt) _rankNumTxt->text = std::to_string(self->_rank);
    const bool medal = self->_rank >= 1 && self->_rank < 4;
    SetShown(_selfRankImg.get(), medal);
    if (medal && _selfRankImg) _selfRankImg->sprite = resources.GetLeaderBoardRankIMg(self->_rank);
    if (_playerNameTxt) _playerNameTxt->text = backend->GetSelfDisPlayName();
    if (_rankItemCountTxt) _rankItemCountTxt->text = std::to_string(self->_maxRankItemCount);
    const auto flag = CountryFlag(ArchiveData::GetInstance().GetSelfCountryCode());
    SetShown(_selfCountryImg.get(), flag != nullptr);
    if (flag && _selfCountryImg) _selfCountryImg->sprite = flag;
    if (_selfHeadImg) _selfHeadImg->sprite = resources.GetHeadSprite(backend->GetHeadIconIndex(false));
}

void LeaderBoard::CreateRows(size_t count) {
    LeaderBoardItem* rowTemplate = _leaderBoardItem.get();
    platform::GameObject* parent = _leaderBoardItemParent.get();
    if (!rowTemplate || !parent) return;
    while (_allLeaderBoardItemList.size() < count) {
        platform::GameObject* copy = CopyCell(engine(), rowTemplate->gameObject(), parent->transform(),
                                              "Row" + std::to_string(_allLeaderBoardItemList.size() + 1));
        if (!copy) return;
        copy->SetActive(true);
        _allLeaderBoardItemList.emplace_back(copy->GetComponent<LeaderBoardItem>());
    }
}

void LeaderBoard::ClearRows() {
    for (const auto& row : _allLeaderBoardItemList) {
        if (LeaderBoardItem* item = row.get()) {
            item->Clear();
            item->gameObject().SetActive(false);
        }
    }
}

void LeaderBoard::FillRows() {
    CreateRows(_leaderBoardInfoList.size());
    ClearRows();
    for (size_t i = 0; i < _leaderBoardInfoList.size() && i < _allLeaderBoardItemList.size(); ++i) {
        LeaderBoardItem* item = _allLeaderBoardItemList[i].get();
        if (!item) continue;
        item->gameObject().SetActive(true);
        item->Init(_leaderBoardInfoList[i], static_cast<int>(i) + 1);
    }
}

void LeaderBoard::OnClickSelfUpdateBtn() {
    BackendManager* backend = BackendManager::GetInstance();
    if (!backend) return;
    // A pending refresh blocks the next one until its board arrives or the window opens again.
    if (_currentLeaderBoardType == LeaderBoardType::Kill && !isUpdatingKill) {
        backend->UpdatKillLeaderBoard();
        backend->ClearLeaderBoardInfo(LeaderBoardType::Kill);
        OnClickKillBtn();
        isUpdatingKill = true;
    } else if (_currentLeaderBoardType == LeaderBoardType::HeadShot && !isUpdatingHeadshot) {
        backend->UpdateHeadShotLeaderBoard();
        backend->ClearLeaderBoardInfo(LeaderBoardType::HeadShot);
        OnClickHeadShotBtn();
        isUpdatingHeadshot = true;
    }
}

void LeaderBoard::OnClickCloseBtn() {
    if (UIMainController* menu = UIMainController::GetInstance()) menu->Pop();
}

void LeaderBoard::OnLeaderBoardInfosChanged() {
    if (_currentLeaderBoardType == LeaderBoardType::Null) return;
    if (_currentLeaderBoardType == LeaderBoardType::HeadShot)
        isUpdatingHeadshot = false;
    else
        isUpdatingKill = false;
    ShowBoard();
}

void LeaderBoard::OnPlayFabLoginSuccess() {
    BackendManager* backend = BackendManager::GetInstance();
    if (!backend || !backend->IsLoginedPlayFab || _currentLeaderBoardType == LeaderBoardType::Null) return;
    ChooseTab(_currentLeaderBoardType);
}

void LeaderBoard::UpdateSelfInfo() {
    if (_currentLeaderBoardType != LeaderBoardType::Null) ShowSelfRow();
}

std::string_view LeaderBoard::BoardTitle(LeaderBoardType type, GameLanguage language) {
    const bool kills = type == LeaderBoardType::Kill;
    switch (language) {
    case GameLanguage::ChineseSimplified:
        return kills ? "击杀榜" : "爆头榜";
    case GameLanguage::ChineseTraditional:
        return kills ? "擊殺榜" : "爆頭榜";
    case GameLanguage::Japanese:
        return kills ? "キル数" : "ヘッドショット";
    case GameLanguage::Portuguese:
        return kills ? "Abates" : "Tiros na cabeça";
    default:
        return kills ? "Kills" : "Headshots";
    }
}

} // namespace game
