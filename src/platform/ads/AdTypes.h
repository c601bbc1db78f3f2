#pragma once

namespace platform {

// Where a banner sits on the screen: the networks' named positions.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// The banner sizes the networks offer: the standard strip, the smart banner as wide as the
// screen, and the medium rectangle.
enum class AdSize { Standard, Smart, MediumRectangle };

} // namespace platform
