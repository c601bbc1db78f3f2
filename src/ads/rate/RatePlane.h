#pragma once

#include <memory>
#include <vector>

#include "core/ui/UIBaseWindow.h"

namespace platform {
class Button;
class Image;
class Sprite;
class Text;
} // namespace platform

namespace game {

// The rate-us panel, offered on the mission scene's window stack by the result screen. Rate with
// four or five stars opens the store page, with fewer it opens nothing; either way the game counts
// as rated. Below four stars, or with none chosen, the e-mail button writes to the makers.
//
// Data (on the template): "_starList", the paths of the five lit star images, lowest first.
class RatePlane : public UIBaseWindow {
public:
    static constexpr float kPopInSeconds = 0.5f;

    static inline platform::Ref<RatePlane> instance;

    // --- widgets
    platform::Ref<platform::Button> _closeBtn;             // "Button_Close"
    platform::Ref<platform::Button> _rateBtn;              // "Button_RateUs"
    platform::Ref<platform::Button> _sendEmailBtn;         // "Button_SendEmail"
    platform::Ref<platform::Text> _textTips;               // "Text_StarTips"
    std::vector<platform::Ref<platform::Image>> _starList; // the lit stars, lowest first
    platform::Ref<platform::GameObject> _content;          // "Content", the body that pops in

    // --- the choice and the e-mail button (both kept from an earlier showing of the same panel)
    bool isToAppStore = false;                                // the chosen rating sends the player to the store
    bool isChangeStar = false;                                // a rating has been chosen
    std::shared_ptr<const platform::Sprite> _normalSprite;    // the e-mail button's own picture
    std::shared_ptr<const platform::Sprite> _noClickedSprite; // its picture while inactive
    bool _isNeedSendEmail = true;                             // the e-mail button is active
    int _starNum = 0;                                         // the chosen number of stars

    void Load(platform::Fields& fields) override;
    void Awake() override;
    // Shown: the body pops in, the buttons and the hint show, every star is unlit.
    void OnEnable() override;
    void OnDestroy() override;

    // Lights stars 1 to starNum and records the choice; called by the star buttons.
    void UpdateStarNumState(int starNum);
    void CheckIsNeedSendEmail(int starNum);
    void OnClickCloseBtn();
    void OnClickRateBtn();
    void OnClickEmailBtn();

private:
    void LightStars(int starNum);
    void PopWindow();
};

} // namespace game
