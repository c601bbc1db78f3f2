#include "app/desktop/Screenshot.h"

#include <cstring>
#include <stdexcept>
#include <vector>

#include <stb_image_write.h>

namespace desktop {

void SaveScreenshot(const GlFunctions& gl, int width, int height, const std::filesystem::path& file) {
    if (width <= 0 || height <= 0) throw std::runtime_error("cannot write " + file.string() + ": the window is empty");
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<unsigned char> pixels(row * static_cast<std::size_t>(height));
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.ReadBuffer(GL_BACK);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's first row is the bottom one; a PNG starts at the top.
    std::vector<unsigned char> flipped(pixels.size());
    for (int y = 0; y < height; ++y) {
        std::memcpy(&flipped[static_cast<std::size_t>(y) * row],
                    &pixels[static_cast<std::size_t>(height - 1 - y) * row], row);
    }
    // The window has no meaningful alpha: write it opaque.
    for (std::size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    // Rows unfiltered: a little larger, but the smoke tests read them back quickly with Python's
    // standard library alone.
    const int filter = stbi_write_force_png_filter;
    stbi_write_force_png_filter = 0;
    const int written = stbi_write_png(file.string().c_str(), width, height, 4, flipped.data(), static_cast<int>(row));
    stbi_write_force_png_filter = filter;
    if (!written) throw std::runtime_error("cannot write the screenshot " + file.string());
}

} // namespace desktop
