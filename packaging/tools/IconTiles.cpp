// Cuts the menu icons from a render of the bellhop: the centre square of the
// render, scaled to each size and shaped as a rounded tile with a clear margin.
//   bellhop_icon_tiles RENDER.png OUT_DIR SIZE...   writes OUT_DIR/SIZE.png
#include <stb_image.h>
#include <stb_image_resize.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Share of the side left clear around the tile, and the corner radius as a
// share of the tile's side.
constexpr double kMargin = 0.04;
constexpr double kCornerRadius = 0.2;
// Samples per pixel side for the tile's edge, so small sizes stay smooth.
constexpr int kEdgeSamples = 4;

// How much of pixel (x, y) lies inside a rounded square spanning [low, high].
double Coverage(int x, int y, double low, double high, double radius) {
    int inside = 0;
    for (int sy = 0; sy < kEdgeSamples; ++sy) {
        for (int sx = 0; sx < kEdgeSamples; ++sx) {
            const double px = x + (sx + 0.5) / kEdgeSamples;
            const double py = y + (sy + 0.5) / kEdgeSamples;
            const double cx = std::clamp(px, low + radius, high - radius);
            const double cy = std::clamp(py, low + radius, high - radius);
            const bool inSquare = px >= low && px <= high && py >= low && py <= high;
            if (inSquare && std::hypot(px - cx, py - cy) <= radius)
                ++inside;
        }
    }
    return static_cast<double>(inside) / (kEdgeSamples * kEdgeSamples);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s RENDER.png OUT_DIR SIZE...\n", argv[0]);
        return 2;
    }
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(argv[1], &width, &height, &channels, 4);
    if (!pixels) {
        std::fprintf(stderr, "%s: cannot read %s: %s\n", argv[0], argv[1], stbi_failure_reason());
        return 2;
    }
    const int side = std::min(width, height);
    const unsigned char* square = pixels + 4 * ((height - side) / 2 * width + (width - side) / 2);
    for (int i = 3; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 8 || size > side) {
            std::fprintf(stderr, "%s: size %s is not from 8 to %d\n", argv[0], argv[i], side);
            return 2;
        }
        const double margin = std::round(size * kMargin);
        const double low = margin, high = size - margin;
        const int tile = static_cast<int>(high - low);
        std::vector<unsigned char> scaled(4 * tile * tile);
        stbir_resize_uint8_srgb(square, side, side, 4 * width, scaled.data(), tile, tile, 4 * tile,
                                4, 3, 0);
        std::vector<unsigned char> icon(4 * size * size, 0);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const double cover = Coverage(x, y, low, high, kCornerRadius * tile);
                if (cover <= 0.0)
                    continue;
                const int tx = std::clamp(x - static_cast<int>(low), 0, tile - 1);
                const int ty = std::clamp(y - static_cast<int>(low), 0, tile - 1);
                const unsigned char* from = &scaled[4 * (ty * tile + tx)];
                unsigned char* to = &icon[4 * (y * size + x)];
                std::copy(from, from + 3, to);
                to[3] = static_cast<unsigned char>(std::lround(from[3] * cover));
            }
        }
        const std::string file = std::string(argv[2]) + "/" + std::to_string(size) + ".png";
        if (!stbi_write_png(file.c_str(), size, size, 4, icon.data(), 4 * size)) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], file.c_str());
            return 1;
        }
    }
    stbi_image_free(pixels);
    return 0;
}
