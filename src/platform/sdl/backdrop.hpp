// The software renderer's own hands for the backdrop: the star fields and an area's layers are
// most of every frame's pixels, and SDL's software blitters spend more on them than on the rest
// of the frame together. Kept in memory as their rows' runs of showing pixels, they are put
// together here into the view's pixels, blended exactly as SDL's software renderer blends, so a
// frame is the same to the last bit whichever of the two drew its backdrop.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/image.hpp"
#include "platform/sdl/blit.hpp"

namespace sw::sdl {

class BackdropPicture {
public:
    explicit BackdropPicture(const Image& image);

    int width() const { return w_; }
    int height() const { return h_; }
    // Every pixel fully covered.
    bool opaque() const { return opaque_; }
    // Draws the picture with its top-left corner at (left, top) into `view` (view_w x view_h,
    // 0xAARRGGBB), clipped to it.
    void draw(uint32_t* view, int view_w, int view_h, int left, int top) const;

private:
    struct Run {
        uint16_t x0 = 0, x1 = 0;  // the pixels x0 up to x1 of a row show
        bool opaque = false;      // and all of them fully
        uint32_t at = 0;          // where its pixels start in `shown_`
    };
    int w_ = 0, h_ = 0;
    bool opaque_ = false;
    // Only the pixels that show are kept, run after run: an opaque run's as they are, a
    // translucent run's with their own share of the blend already worked out (each channel
    // s * a >> 8) and what they leave of the pixel below (255 - a) beside them.
    std::vector<uint32_t> shown_;
    std::vector<uint8_t> leave_;
    std::vector<uint32_t> first_run_;  // by row, and one past the last: where its runs start
    std::vector<Run> runs_;
};

}  // namespace sw::sdl
