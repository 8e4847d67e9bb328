#include "platform/sdl/backdrop.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace sw::sdl {

namespace {

// A translucent pixel's own share of the blend: each channel s * a >> 8, the alpha channel
// taking 255 for s.
uint32_t own_share(uint32_t src) {
    const uint32_t a = src >> 24;
    const uint32_t rb = ((src & 0xFF00FFu) * a) >> 8 & 0xFF00FFu;
    const uint32_t ag = (((src >> 8) & 0xFFu) | 0xFF0000u) * a >> 8 & 0xFF00FFu;
    return rb | ag << 8;
}

// The share of the pixel below that a pixel leaving `leave` of it keeps: each channel
// d * leave >> 8.
uint32_t kept_share(uint32_t dst, uint32_t leave) {
    return (((dst & 0xFF00FFu) * leave) >> 8 & 0xFF00FFu) | ((((dst >> 8) & 0xFF00FFu) * leave) >> 8 & 0xFF00FFu) << 8;
}

// n translucent pixels over dst: their worked-out shares plus what they leave of dst.
void blend_run(uint32_t* dst, const uint32_t* share, const uint8_t* leave, int n) {
    int i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= n; i += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        uint32_t four = 0;
        std::memcpy(&four, leave + i, sizeof four);
        // Each pixel's leave in all four of its channels.
        __m128i l = _mm_cvtsi32_si128(int(four));
        l = _mm_unpacklo_epi8(l, l);
        l = _mm_unpacklo_epi16(l, l);
        const __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(l, zero)), 8);
        const __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(l, zero)), 8);
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(share + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_add_epi8(_mm_packus_epi16(lo, hi), s));
    }
#endif
    for (; i < n; ++i) dst[i] = share[i] + kept_share(dst[i], leave[i]);
}

}  // namespace

BackdropPicture::BackdropPicture(const Image& image) {
    if (image.width <= 0 || image.height <= 0 || image.width > 0xFFFF ||
        image.pixels.size() < size_t(image.width) * size_t(image.height))
        return;
    w_ = image.width;
    h_ = image.height;
    opaque_ = true;
    first_run_.reserve(size_t(h_) + 1);
    for (int y = 0; y < h_; ++y) {
        first_run_.push_back(uint32_t(runs_.size()));
        const uint32_t* row = &image.pixels[size_t(y) * size_t(w_)];
        // A row is cut into runs where it turns from showing to clear or from opaque to
        // translucent: clear pixels cost nothing, opaque runs are copied.
        for (int x = 0; x < w_;) {
            const uint32_t a = row[x] >> 24;
            if (a == 0) {
                opaque_ = false;
                ++x;
                continue;
            }
            const bool solid = a == 0xFF;
            const int from = x;
            while (x < w_ && (row[x] >> 24) != 0 && ((row[x] >> 24) == 0xFF) == solid) ++x;
            if (!solid) opaque_ = false;
            runs_.push_back({uint16_t(from), uint16_t(x), solid, uint32_t(shown_.size())});
            for (int i = from; i < x; ++i) {
                shown_.push_back(solid ? row[i] : own_share(row[i]));
                leave_.push_back(uint8_t(255 - (row[i] >> 24)));
            }
        }
    }
    first_run_.push_back(uint32_t(runs_.size()));
}

void BackdropPicture::draw(uint32_t* view, int view_w, int view_h, int left, int top) const {
    const int y0 = std::max(0, top), y1 = std::min(view_h, top + h_);
    for (int vy = y0; vy < y1; ++vy) {
        const int y = vy - top;
        uint32_t* dst = view + std::ptrdiff_t(vy) * view_w + left;
        for (uint32_t i = first_run_[size_t(y)]; i < first_run_[size_t(y) + 1]; ++i) {
            const Run& r = runs_[i];
            const int x0 = std::max(int(r.x0), -left), x1 = std::min(int(r.x1), view_w - left);
            if (x1 <= x0) continue;
            const size_t at = r.at + size_t(x0 - r.x0);
            if (r.opaque) std::copy_n(&shown_[at], x1 - x0, dst + x0);
            else blend_run(dst + x0, &shown_[at], &leave_[at], x1 - x0);
        }
    }
}

}  // namespace sw::sdl
