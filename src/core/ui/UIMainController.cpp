#include "core/ui/UIMainController.h"

#include <algorithm>

#include "core/ui/Banners.h"
#include "core/ui/GameUIRoot.h"
#include "core/ui/UIBaseWindow.h"
#include "core/ui/UIWindowManager.h"
#include "core/util/GameUtility.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Services.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/store/PreferenceStore.h"

namespace game {
namespace {
GameUIRoot* LayerNamed(platform::Engine& engine, const char* name) {
    platform::GameObject* go = engine.Find(name);
    return go ? go->GetComponent<GameUIRoot>() : nullptr;
}
bool Contains(const std::vector<UIType>& stack, UIType type) {
    return std::find(stack.begin(), stack.end(), type) != stack.end();
}
} // namespace

void UIMainController::Awake() {
    instance = this;
    uiRootBack = LayerNamed(engine(), "UIRootBack");
    uiRootFrontMain = LayerNamed(engine(), "UIRootFront");
    uiRootHelp = LayerNamed(engine(), "UIRootHelp");
    frontUICamera = GameUtility::FindDeepChild<platform::Camera>(transform(), "UICameraFront");
    backUICamera = GameUtility::FindDeepChild<platform::Camera>(transform(), "UICameraBack");
}

void UIMainController::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

UIType UIMainController::GetCurrentUIType() const { return windowStack.empty() ? UIType::UnKnown : windowStack.back(); }

UIType UIMainController::GetCurrentHTTPUIType() const {
    return httpWindowStack.empty() ? UIType::UnKnown : httpWindowStack.back();
}

void UIMainController::Push(UIType type) {
    if (Contains(windowStack, type)) {
        PopTo(type);
        return;
    }
    if (!windowStack.empty()) {
        const UIType top = windowStack.back();
        if (uiRootFrontMain) uiRootFrontMain->Pop(false);
        if (uiRootBack) uiRootBack->Push(top, false);
        if (UIBaseWindow* w = UIWindowManager::GetInstance().GetWindow(top)) w->OnWindowExit();
    }
    if (uiRootFrontMain) uiRootFrontMain->Push(type, true);
    windowStack.push_back(type);
}

void UIMainController::Pop() {
    if (!windowStack.empty()) windowStack.pop_back();
    if (uiRootFrontMain) uiRootFrontMain->Pop(true);
    if (windowStack.empty()) return;
    const UIType top = windowStack.back();
    if (uiRootBack) uiRootBack->Pop(false);
    if (uiRootFrontMain) uiRootFrontMain->Push(top, false);
    if (UIBaseWindow* w = UIWindowManager::GetInstance().GetWindow(top)) w->OnWindowEnter();
}

void UIMainController::PopTo(UIType type) {
    if (!Contains(windowStack, type)) {
        Push(type);
        return;
    }
    while (GetCurrentUIType() != type) Pop();
}

void UIMainController::Replace(UIType type) {
    if (uiRootFrontMain) uiRootFrontMain->Replace(type);
    if (!windowStack.empty()) windowStack.pop_back();
    windowStack.push_back(type);
}

void UIMainController::Clear() {
    if (Banners* banners = Banners::Current()) {
        banners->HideBanner_Banner();
        banners->HideBanner();
    }
    windowStack.clear();
    if (uiRootFrontMain) uiRootFrontMain->Clear();
    if (uiRootBack) uiRootBack->Clear();
    httpWindowStack.clear();
}

void UIMainController::HttpPush(UIType type) {
    if (Contains(httpWindowStack, type)) {
        PopToHttp(type);
        return;
    }
    if (uiRootHelp) uiRootHelp->Push(type, true);
    httpWindowStack.push_back(type);
}

void UIMainController::HttpPop() {
    if (httpWindowStack.empty()) return;
    httpWindowStack.pop_back();
    if (uiRootHelp) uiRootHelp->Pop(true);
}

void UIMainController::PopToHttp(UIType type) {
    if (!Contains(httpWindowStack, type)) {
        HttpPush(type);
        return;
    }
    while (GetCurrentHTTPUIType() != type) HttpPop();
}

void UIMainController::HttpClear() {
    if (uiRootHelp) uiRootHelp->Clear();
    httpWindowStack.clear();
}

void UIMainController::CameraShowUIParticle(bool isShow) {
    const int bit = 1 << uiParticleLayer;
    platform::Camera* gains = isShow ? frontUICamera.get() : backUICamera.get();
    platform::Camera* loses = isShow ? backUICamera.get() : frontUICamera.get();
    if (gains) gains->cullingMask |= bit;
    if (loses) loses->cullingMask &= ~bit;
}

void UIMainController::Update() {
    const float now = static_cast<float>(engine().time().time);
    if (engine().Get<platform::Input>().GetBackKeyDown()) {
        // The lucky draw may hold the back key while it spins; it is not in the game yet.
        if (!_isFirstClick) {
            _isFirstClick = true;
            _endTime = now + _countDown;
        } else {
            // The back-end session would be cleared here; the store is flushed, then the game quits.
            platform::PlayerPrefs::Save();
            Invoke(
                [this] {
                    if (platform::Device* device = engine().Get<platform::Services>().device) device->Quit();
                    engine().Quit();
                },
                0.1f);
        }
    }
    if (_isFirstClick && now >= _endTime) _isFirstClick = false;
}

} // namespace game
