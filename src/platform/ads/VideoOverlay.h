#pragma once

#include <functional>
#include <string>

#include "platform/object/Object.h"

namespace platform {

class Button;
class Engine;
class GameObject;
class Image;
class Text;

// The window of a simulated video ad, made from a template over everything else and kept across
// scene changes: a countdown of the video's seconds, a skip button once the video may be
// skipped and a close button when it has run to its end. Time runs unscaled, as a video plays
// whatever the game's time scale.
//
// The template's widgets, by name: "Text_Countdown" (the whole seconds left), "Image_Progress"
// (filled as the video runs), "Button_Skip", "Button_Close".
class VideoOverlay {
public:
    struct Handlers {
        std::function<void()> onEnded;   // the video ran to its end (the reward is earned)
        std::function<void()> onSkipped; // the skip button: closed before the end
        std::function<void()> onClosed;  // the close button at the end
    };

    // Makes the window from `templatePath`; false (and logged) when the template is missing or
    // lacks its widgets.
    bool Open(Engine& engine, const std::string& templatePath, double seconds, double skipAfter, Handlers handlers);
    // Advances the video; runs the handlers it reaches.
    void Advance(double seconds);
    // Removes the window (no handler runs).
    void Close();

    bool isOpen() const;
    bool canSkip() const { return elapsed_ >= skipAfter_; }
    bool hasEnded() const { return ended_; }
    // Presses the buttons as a viewer would; a hidden button does nothing.
    void PressSkip();
    void PressClose();

private:
    void Show();

    Engine* engine_ = nullptr;
    Ref<GameObject> root_;
    Ref<Text> countdown_;
    Ref<Image> progress_;
    Ref<Button> skip_;
    Ref<Button> close_;
    double seconds_ = 0;
    double skipAfter_ = 0;
    double elapsed_ = 0;
    bool ended_ = false;
    Handlers handlers_;
};

} // namespace platform
