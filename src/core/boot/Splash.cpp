#include "core/boot/Splash.h"

#include "core/boot/LoadingOnces.h"
#include "core/boot/LoadingScenesManager.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/device/Device.h"
#include "platform/engine/Services.h"

namespace game {

void Splash::Awake() {
    instance = this;
    if (const platform::Device* device = engine().Get<platform::Services>().device) {
        bottomGrid = {static_cast<float>(device->screenWidth()), static_cast<float>(device->screenHeight())};
    }
    if (LoadingOnces::Instance) return;
    auto tmpl = engine().resources().Load<platform::Template>("LoadingOnce/LoadingOnce");
    if (!tmpl) {
        platform::Log::Error("the root template \"LoadingOnce/LoadingOnce\" is missing");
        return;
    }
    if (platform::GameObject* root = engine().Instantiate(*tmpl)) root->SetName("LoadingOnces");
}

void Splash::LoadScene() { StartCoroutine(LoadingStartScene()); }

platform::Routine Splash::LoadingStartScene() {
    co_await platform::WaitForSeconds(0.5f);
    if (LoadingOnces::Instance) {
        LoadingOnces::Instance->screenWidth = bottomGrid.width;
        LoadingOnces::Instance->screenHeight = bottomGrid.height;
    }
    LoadingScenesManager::GetInstance().LoadStartScene();
}

} // namespace game
