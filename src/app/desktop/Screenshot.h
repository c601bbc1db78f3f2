#pragma once

#include <filesystem>

#include "app/desktop/GlFunctions.h"

namespace desktop {

// Writes the window's back buffer (what was just drawn, before the swap) as a PNG. Throws
// std::runtime_error naming the file when it cannot be written.
void SaveScreenshot(const GlFunctions& gl, int width, int height, const std::filesystem::path& file);

} // namespace desktop
