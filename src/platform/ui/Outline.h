#pragma once

#include "platform/ui/Shadow.h"

namespace platform {

// A shadow in four directions (±x, ±y of effectDistance) around the widget.
class Outline : public Shadow {
public:
    void ModifyMesh(std::vector<UIVertex>& vertices) override;
};

} // namespace platform
