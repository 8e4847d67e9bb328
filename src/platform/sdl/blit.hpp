// Copying pixels the way SDL's software renderer copies them, to the last bit, so that our own
// code and SDL's can take turns drawing one frame. Every picture here is 0xAARRGGBB.
#pragma once
#include <cstdint>

namespace sw::sdl {

// `src` over `dst` the way SDL's software renderer blends a picture with alpha and no tint: an
// invisible pixel leaves the destination, an opaque one replaces it, and the rest mix each
// channel as (s * a >> 8) + (d * (255 - a) >> 8), the alpha channel taking 255 for s.
inline uint32_t blend_over(uint32_t src, uint32_t dst) {
    const uint32_t a = src >> 24;
    if (a == 0) return dst;
    if (a == 255) return src;
    const uint32_t na = 255 - a;
    // Two channels at a time: red and blue, then alpha and green shifted down a byte.
    const uint32_t rb = (((src & 0xFF00FFu) * a) >> 8 & 0xFF00FFu) + (((dst & 0xFF00FFu) * na) >> 8 & 0xFF00FFu);
    const uint32_t ag = (((((src >> 8) & 0xFFu) | 0xFF0000u) * a) >> 8 & 0xFF00FFu) +
                        ((((dst >> 8) & 0xFF00FFu) * na) >> 8 & 0xFF00FFu);
    return rb | ag << 8;
}

enum class BlitMode : uint8_t {
    copy,   // the pixels as they are (an opaque picture drawn plain)
    blend,  // over what is below, by alpha
    add,    // light added to what is below
};

// A w x h block of pixels (rows `src_pitch` pixels apart) onto dst (rows `dst_pitch` apart),
// tinted by `color` (0xRRGGBB, multiplied in) and faded by `alpha` (0..255), as SDL's software
// renderer draws a texture with those modulations and blend mode.
void blit(const uint32_t* src, int src_pitch, uint32_t* dst, int dst_pitch, int w, int h, uint32_t color,
          uint8_t alpha, BlitMode mode);

}  // namespace sw::sdl
