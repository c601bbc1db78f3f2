#pragma once

#include <string>

#include "platform/object/Component.h"

namespace game {

// The short on-screen message of the template "UIInterface/Common/Tips".
class Tips : public platform::Component {
public:
    std::string stringContent;

    void Awake() override;
    void OnEnable() override;
    // Shows `content`, then destroys this message `waittingTime` seconds later.
    void ShowTips(const std::string& content, float waittingTime);
};

} // namespace game
