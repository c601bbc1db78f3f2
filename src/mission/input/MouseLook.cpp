#include "mission/input/MouseLook.h"

#include "core/save/ArchiveData.h"
#include "core/ui/UIGameController.h"
#include "mission/GameManager.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/kits/fps/MobileInput.h"
#include "platform/kits/fps/PlayerEventHub.h"
#include "platform/object/Fields.h"

namespace game {

void MouseLook::Load(platform::Fields& f) { f.GetAtLeast("lookScale", lookScale, 0); }

void MouseLook::OnEnable() { Attach(); }

void MouseLook::OnDisable() {
    SetPlaying(false);
    Detach();
}

void MouseLook::Attach() {
    if (input_) return;
    platform::MobileInput* input = engine().FindObjectOfType<platform::MobileInput>();
    if (!input) return;
    input_ = input;
    const platform::Ref<MouseLook> self(this);
    lookSource_ =
        input->lookAxisSource.Add([self](const std::string& axis) { return self ? self->GetLook(axis) : 0.0f; });
}

void MouseLook::Detach() {
    if (platform::MobileInput* input = input_.get()) input->lookAxisSource.Remove(lookSource_);
    input_.reset();
}

bool MouseLook::IsPlaying() const {
    const GameManager* manager = GameManager::Instance.get();
    if (!manager || manager->isGameEnd || manager->GetCurrentGameState() != GameState::Gaming) return false;
    if (const UIGameController* windows = UIGameController::GetInstance(); windows && !windows->windowStack.empty()) {
        return false;
    }
    const platform::MobileInput* input = input_.get();
    if (!input || !input->gameplayInput()) return false;
    if (const platform::PlayerEventHub* player = input->player(); player && player->dead.isActive()) return false;
    return engine().time().timeScale > 0;
}

void MouseLook::SetPlaying(bool playing) {
    if (playing == playing_) return;
    playing_ = playing;
    if (playing) {
        const ArchiveData& settings = ArchiveData::GetInstance();
        mouseSensitivity_ = settings.GetMouseSensitivity();
        invertY_ = settings.GetInvertY();
    }
    if (auto* input = engine().Find<platform::Input>()) input->SetCursorLocked(playing);
}

void MouseLook::Update() {
    Attach();
    SetPlaying(IsPlaying());
}

float MouseLook::GetLook(const std::string& axis) const {
    if (!playing_) return 0;
    const auto* input = engine().Find<platform::Input>();
    if (!input) return 0;
    // Read when the kit asks, whichever of the frame's updates runs first: this frame's motion.
    const platform::Vector2 motion = input->mouseDelta() * (lookScale * mouseSensitivity_);
    if (axis == platform::MobileInput::kLookX) return motion.x;
    if (axis == platform::MobileInput::kLookY) return invertY_ ? -motion.y : motion.y;
    return 0;
}

} // namespace game
