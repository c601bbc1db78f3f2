#pragma once

#include <vector>

#include "core/ui/UIType.h"
#include "platform/object/Component.h"

namespace platform {
class Camera;
}

namespace game {

class GameUIRoot;

// The menu scene's window controller: the main stack of full screens (front and back layers)
// and the pop-up stack on the help layer, the UI particle layer and the back key's double press.
class UIMainController : public platform::Component {
public:
    static inline platform::Ref<UIMainController> instance;
    static UIMainController* GetInstance() { return instance.get(); }

    platform::Ref<GameUIRoot> uiRootBack;
    platform::Ref<GameUIRoot> uiRootFrontMain;
    platform::Ref<GameUIRoot> uiRootHelp;
    platform::Ref<platform::Camera> frontUICamera;
    platform::Ref<platform::Camera> backUICamera;
    std::vector<UIType> httpWindowStack; // pop-ups, top last
    std::vector<UIType> windowStack;     // full screens, top last
    int uiParticleLayer = 18;
    float _countDown = 0.5f;
    bool _isFirstClick = false;
    float _endTime = 0;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // --- main stack
    void Push(UIType type);
    void Pop();
    void PopTo(UIType type);
    void Replace(UIType type);
    UIType GetCurrentUIType() const;
    void Clear();

    // --- pop-up stack
    void HttpPush(UIType type);
    void HttpPop();
    void PopToHttp(UIType type);
    UIType GetCurrentHTTPUIType() const;
    void HttpClear();

    void CameraShowUIParticle(bool isShow);

private:
    void OnBackKey();
};

} // namespace game
