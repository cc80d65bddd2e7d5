#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace Velmor {

// A screenshot could not be written; the message names the file.
class ScreenshotError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Rows of RGBA pixels, top row first.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // Reads the back buffer of the current OpenGL context (call after drawing,
    // before swapping).
    static Screenshot ReadBackBuffer(int width, int height);
    // Writes a PNG into an existing folder (none is created); throws ScreenshotError.
    void WritePng(const std::filesystem::path& file) const;
};

}  // namespace Velmor
