#pragma once

#include "platform/math/Color.h"
#include "platform/ui/BaseMeshEffect.h"

namespace game {

// Colours a text from top to bottom: the top vertices of every character take `colorTop`, the
// bottom ones `colorBottom`.
class TextVerticalGradientTwoColor : public platform::BaseMeshEffect {
public:
    platform::Color colorTop = platform::Color::red();
    platform::Color colorBottom = platform::Color::green();

    void Load(platform::Fields& fields) override;
    void ModifyMesh(std::vector<platform::UIVertex>& vertices) override;
};

} // namespace game
