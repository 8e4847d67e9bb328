#include "platform/sdl/blit.hpp"

#include <algorithm>
#include <cstddef>

namespace sw::sdl {

namespace {

// SDL's general path, taken for a tint, a fade or added light: the picture's channels are
// multiplied by the tint and its alpha by the fade (each / 255), its colour by its own alpha,
// and then either added to the pixel below (each channel at most 255, the alpha kept) or laid
// over it (d * (255 - a) / 255 of it kept, alpha and all).
template <bool Tint, bool Fade, bool Add>
void general(const uint32_t* src, int src_pitch, uint32_t* dst, int dst_pitch, int w, int h, uint32_t color,
             uint32_t alpha) {
    const uint32_t tr = (color >> 16) & 0xFF, tg = (color >> 8) & 0xFF, tb = color & 0xFF;
    for (int y = 0; y < h; ++y) {
        const uint32_t* s = src + std::ptrdiff_t(y) * src_pitch;
        uint32_t* d = dst + std::ptrdiff_t(y) * dst_pitch;
        for (int x = 0; x < w; ++x) {
            const uint32_t p = s[x];
            uint32_t sa = p >> 24, sr = (p >> 16) & 0xFF, sg = (p >> 8) & 0xFF, sb = p & 0xFF;
            if (Tint) sr = sr * tr / 255, sg = sg * tg / 255, sb = sb * tb / 255;
            if (Fade) sa = sa * alpha / 255;
            if (sa < 255) sr = sr * sa / 255, sg = sg * sa / 255, sb = sb * sa / 255;
            const uint32_t q = d[x];
            uint32_t da = q >> 24, dr = (q >> 16) & 0xFF, dg = (q >> 8) & 0xFF, db = q & 0xFF;
            if (Add) {
                dr = std::min(255u, sr + dr), dg = std::min(255u, sg + dg), db = std::min(255u, sb + db);
            } else {
                const uint32_t keep = 255 - sa;
                dr = sr + keep * dr / 255, dg = sg + keep * dg / 255, db = sb + keep * db / 255;
                da = sa + keep * da / 255;
            }
            d[x] = da << 24 | dr << 16 | dg << 8 | db;
        }
    }
}

template <bool Add>
void general_for(const uint32_t* src, int src_pitch, uint32_t* dst, int dst_pitch, int w, int h, uint32_t color,
                 uint32_t alpha) {
    const bool tint = (color & 0xFFFFFF) != 0xFFFFFF, fade = alpha != 255;
    if (tint && fade) general<true, true, Add>(src, src_pitch, dst, dst_pitch, w, h, color, alpha);
    else if (tint) general<true, false, Add>(src, src_pitch, dst, dst_pitch, w, h, color, alpha);
    else if (fade) general<false, true, Add>(src, src_pitch, dst, dst_pitch, w, h, color, alpha);
    else general<false, false, Add>(src, src_pitch, dst, dst_pitch, w, h, color, alpha);
}

}  // namespace

void blit(const uint32_t* src, int src_pitch, uint32_t* dst, int dst_pitch, int w, int h, uint32_t color,
          uint8_t alpha, BlitMode mode) {
    if (w <= 0 || h <= 0) return;
    if (mode == BlitMode::copy) {
        for (int y = 0; y < h; ++y)
            std::copy_n(src + std::ptrdiff_t(y) * src_pitch, w, dst + std::ptrdiff_t(y) * dst_pitch);
        return;
    }
    if (mode == BlitMode::add) return general_for<true>(src, src_pitch, dst, dst_pitch, w, h, color, alpha);
    if ((color & 0xFFFFFF) != 0xFFFFFF || alpha != 255)
        return general_for<false>(src, src_pitch, dst, dst_pitch, w, h, color, alpha);
    // A plain blend has SDL's own faster formula.
    for (int y = 0; y < h; ++y) {
        const uint32_t* s = src + std::ptrdiff_t(y) * src_pitch;
        uint32_t* d = dst + std::ptrdiff_t(y) * dst_pitch;
        for (int x = 0; x < w; ++x) d[x] = blend_over(s[x], d[x]);
    }
}

}  // namespace sw::sdl
