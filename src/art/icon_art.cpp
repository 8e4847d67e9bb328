// The desktop icon: the player's ship on a night-sky tile, drawn from the game's own ship sprite
// so the icon always matches what flies in play.
#include <algorithm>
#include <cmath>

#include "art/art.hpp"
#include "art/paint.hpp"
#include "art/palette.hpp"

namespace sw::art {

namespace {

// A rounded square of deep space with a faint glow where the ship sits, and a thin cyan rim (the
// laser's colour) so the tile reads on light and dark desktop panels alike.
Image tile(int size) {
    Image img(size, size);
    const float r = std::max(2.0f, float(size) * 0.18f);
    const float c = float(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            const float qx = std::max(std::fabs(px - c) - (c - r), 0.0f);
            const float qy = std::max(std::fabs(py - c) - (c - r), 0.0f);
            const float d = std::sqrt(qx * qx + qy * qy) - r;  // < 0 inside the rounded square
            if (d > 0.5f) continue;
            const float t = py / float(size);
            img.set(x, y, t < 0.5f ? pal::space2 : pal::space1);
            if (size >= 32 && d > -std::max(1.0f, float(size) / 48.0f)) img.set(x, y, pal::glass0);
        }
    glow(img, c, c * 1.05f, c * 0.8f, pal::steel1, 0.55f);
    return img;
}

}  // namespace

Image make_icon(const SpriteArt& ship, int size) {
    Image img = tile(size);
    const Image& level = ship.frames.front();
    // Whole-number scaling keeps the ship's pixels crisp; below 1x it is box-filtered.
    const int room = size * 13 / 16;
    const int factor = room / std::max(level.width, level.height);
    const Image art = factor >= 1 ? scale_nearest(level, factor)
                                  : downscale(level, room * level.width / std::max(level.width, level.height),
                                              room * level.height / std::max(level.width, level.height));
    img.draw(art, (size - art.width) / 2, (size - art.height) / 2);
    return img;
}

}  // namespace sw::art
