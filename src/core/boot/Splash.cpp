#include "core/boot/Splash.h"

#include "core/boot/LoadingOnces.h"
#include "core/boot/LoadingScenesManager.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/ui/RectTransform.h"

namespace game {

void Splash::Awake() {
    instance = this;
    bottomGrid = GetComponent<platform::RectTransform>();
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
    if (LoadingOnces::Instance && bottomGrid) {
        const auto r = bottomGrid->rect();
        LoadingOnces::Instance->screenWidth = r.width;
        LoadingOnces::Instance->screenHeight = r.height;
    }
    LoadingScenesManager::GetInstance().LoadStartScene();
}

} // namespace game
