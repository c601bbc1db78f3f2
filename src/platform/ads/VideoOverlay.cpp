#include "platform/ads/VideoOverlay.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/object/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace platform {
namespace {

template <class T>
T* Widget(GameObject& root, std::string_view name) {
    // The widgets sit at any depth under the window.
    std::vector<Transform*> stack{&root.transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        if (t->gameObject().name() == name) return t->gameObject().GetComponent<T>();
        for (Transform* child : t->children()) stack.push_back(child);
    }
    return nullptr;
}

} // namespace

bool VideoOverlay::Open(Engine& engine, const std::string& templatePath, double seconds, double skipAfter,
                        Handlers handlers) {
    Close();
    const auto source = engine.resources().Load<Template>(templatePath);
    GameObject* root = source ? engine.Instantiate(*source) : nullptr;
    if (!root) {
        Log::Error("ads: no video window template \"" + templatePath + "\"");
        return false;
    }
    engine.DontDestroyOnLoad(root);
    engine_ = &engine;
    root_ = root;
    countdown_ = Widget<Text>(*root, "Text_Countdown");
    progress_ = Widget<Image>(*root, "Image_Progress");
    skip_ = Widget<Button>(*root, "Button_Skip");
    close_ = Widget<Button>(*root, "Button_Close");
    if (!countdown_ || !skip_ || !close_) {
        Log::Error("ads: the video window \"" + templatePath + "\" needs Text_Countdown, Button_Skip and Button_Close");
        Close();
        return false;
    }
    skip_->onClick.AddListener([this] { PressSkip(); });
    close_->onClick.AddListener([this] { PressClose(); });
    seconds_ = seconds;
    skipAfter_ = skipAfter;
    elapsed_ = 0;
    ended_ = false;
    handlers_ = std::move(handlers);
    Show();
    return true;
}

void VideoOverlay::Advance(double seconds) {
    if (!isOpen() || ended_) return;
    elapsed_ += seconds;
    const bool skippableBefore = skip_->gameObject().activeSelf();
    ended_ = elapsed_ >= seconds_ - 1e-9;
    Show();
    if (ended_) {
        // A copy: the handler may close the window, which drops the handlers.
        if (auto ended = handlers_.onEnded) ended();
    } else if (!skippableBefore && canSkip()) {
        Log::Info("ads: the video may be skipped");
    }
}

void VideoOverlay::Show() {
    const double left = std::max(0.0, seconds_ - elapsed_);
    countdown_->text = std::to_string(static_cast<int>(std::ceil(left - 1e-9)));
    if (Image* bar = progress_.get()) bar->SetFillAmount(seconds_ > 0 ? static_cast<float>(elapsed_ / seconds_) : 1);
    skip_->gameObject().SetActive(canSkip() && !ended_);
    close_->gameObject().SetActive(ended_);
}

void VideoOverlay::PressSkip() {
    if (!isOpen() || ended_ || !canSkip()) return;
    auto skipped = handlers_.onSkipped;
    Close();
    if (skipped) skipped();
}

void VideoOverlay::PressClose() {
    if (!isOpen() || !ended_) return;
    auto closed = handlers_.onClosed;
    Close();
    if (closed) closed();
}

void VideoOverlay::Close() {
    if (GameObject* root = root_.get(); root && engine_) {
        // Gone from the screen now; the object itself goes at the end of the frame.
        root->SetActive(false);
        engine_->Destroy(root);
    }
    root_.reset();
    countdown_.reset();
    progress_.reset();
    skip_.reset();
    close_.reset();
    handlers_ = {};
}

bool VideoOverlay::isOpen() const { return root_.get() != nullptr; }

} // namespace platform
