/*
 * Copies the back buffer into a tightly packed RGBA image, turns it top row first and makes it
 * opaque, then encodes such an image as a PNG.
 */
#include "engine/render/gl/Screenshot.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>

namespace Velmor {

Screenshot Screenshot::ReadBackBuffer(int width, int height) {
    Screenshot shot;
    shot.width = std::max(width, 0);
    shot.height = std::max(height, 0);
    const std::size_t row = static_cast<std::size_t>(shot.width) * 4;
    shot.rgba.resize(row * static_cast<std::size_t>(shot.height));
    // Negative sizes were clamped to 0 above, so an empty image returns here before any OpenGL
    // call.
    if (shot.rgba.empty())
        return shot;
    // Rows must be packed without padding to match the buffer: at width 3 a row is 12 bytes, which
    // an alignment of 8 would stretch to 16 and write past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, shot.width, shot.height, GL_RGBA, GL_UNSIGNED_BYTE, shot.rgba.data());
    // OpenGL counts rows from the bottom; images from the top.
    std::vector<std::uint8_t> swap(row);
    // An odd height leaves the middle row in place: with 5 rows, 0 swaps with 4 and 1 with 3.
    for (int y = 0; y < shot.height / 2; ++y) {
        std::uint8_t* top = shot.rgba.data() + row * static_cast<std::size_t>(y);
        std::uint8_t* bottom =
            shot.rgba.data() + row * static_cast<std::size_t>(shot.height - 1 - y);
        std::memcpy(swap.data(), top, row);
        std::memcpy(top, bottom, row);
        std::memcpy(bottom, swap.data(), row);
    }
    // The window's alpha is whatever blending left; a screenshot is opaque.
    for (std::size_t i = 3; i < shot.rgba.size(); i += 4)
        shot.rgba[i] = 255;
    return shot;
}

void Screenshot::WritePng(const std::filesystem::path& file) const {
    if (width <= 0 || height <= 0)
        throw ScreenshotError("cannot write " + file.string() + ": the image is empty");
    if (!stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4)) {
        throw ScreenshotError("cannot write " + file.string() + " (is the folder writable?)");
    }
}

}  // namespace Velmor
