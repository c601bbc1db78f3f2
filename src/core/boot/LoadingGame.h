#pragma once

#include <memory>
#include <string>

#include "core/ui/UIBaseWindow.h"
#include "platform/time/Routine.h"

namespace platform {
class AsyncOperation;
class Image;
class Text;
} // namespace platform

namespace game {

// The loading window: a progress bar and a tip while a mission scene loads in the background.
class LoadingGame : public UIBaseWindow {
public:
    platform::Ref<platform::Image> image_SliderContent;
    platform::Ref<platform::Image> image_BigBg;
    platform::Ref<platform::Text> tipsTxt;
    bool isShowBanner = false;
    bool isBannerReady_IronSource_Rectangle = false;
    float showRectangleBannerDelayTime = 5;
    float onEnableTime = 0;
    std::shared_ptr<platform::AsyncOperation> async;

    void Awake() override;
    void OnWindowEnable() override;
    void OnWindwoDisable() override;
    void OnDestroy() override;

    // The background load, run as a routine by whoever pushed the window.
    platform::Routine LoadScene(std::string sceneName);
    void SetBulletPosition(float value);

private:
    void HideBanners();
};

// The number of characters of a UTF-8 text.
std::size_t CharacterCount(const std::string& utf8);

} // namespace game
