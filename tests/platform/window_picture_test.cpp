// The frame as the window shows it: bars, whole-number and fit scaling, and the quarter turns,
// pixel by pixel through the window's own present (the pictures --window-shot writes).
#include <gtest/gtest.h>

#include "engine/letterbox.hpp"
#include "platform/sdl/screenshot.hpp"

namespace sw::sdl {
namespace {

// A view of 8 x 8 blocks, each its own colour: a window pixel well inside a block must show
// that block's colour whatever smoothing the scale brings at the blocks' edges.
constexpr int block = 8;
uint32_t block_colour(int bx, int by) { return 0xFF000000u | uint32_t(bx * 8) << 16 | uint32_t(by * 5) << 8 | 0x40u; }
Image block_view() {
    Image v(240, 400);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 240; ++x) v.set(x, y, block_colour(x / block, y / block));
    return v;
}

struct ShotCase {
    int w, h;
    ScaleMode mode;
    int rotation;
    int x, y, bw, bh;  // where the picture lands, as seen
};

TEST(WindowPicture, BarsScaleAndTurnLandEveryBlockWhereThePointerMapsIt) {
    const ShotCase cases[] = {
        {480, 800, ScaleMode::integer, 0, 0, 0, 480, 800},
        {480, 800, ScaleMode::fit, 0, 0, 0, 480, 800},        // 2x fits exactly: the same
        {1920, 1080, ScaleMode::integer, 0, 720, 140, 480, 800},  // 74 % of the height
        {1920, 1080, ScaleMode::fit, 0, 636, 0, 648, 1080},   // 2.7x: the full height
        {800, 480, ScaleMode::integer, 90, 0, 0, 800, 480},
        {800, 480, ScaleMode::integer, 270, 0, 0, 800, 480},
        {800, 480, ScaleMode::integer, 0, 280, 40, 240, 400},  // upright in a landscape window: 1x
        {1920, 1080, ScaleMode::integer, 90, 160, 60, 1600, 960},
        {1920, 1080, ScaleMode::fit, 270, 60, 0, 1800, 1080},  // 4.5x: the full height
        {480, 800, ScaleMode::fit, 90, 0, 256, 480, 288},
    };
    const Image view = block_view();
    for (const ShotCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " " + scale_mode_name(c.mode) + " " +
                     std::to_string(c.rotation));
        const Letterbox box = Letterbox::place(c.w, c.h, c.mode, c.rotation);
        EXPECT_EQ(box.x, c.x);
        EXPECT_EQ(box.y, c.y);
        EXPECT_EQ(box.w, c.bw);
        EXPECT_EQ(box.h, c.bh);
        std::string error;
        const Image pic = window_picture(view, c.w, c.h, c.mode, c.rotation, &error);
        ASSERT_EQ(pic.width, c.w) << error;
        ASSERT_EQ(pic.height, c.h);
        int wrong = 0, checked = 0;
        for (int wy = 0; wy < c.h; wy += 7)
            for (int wx = 0; wx < c.w; wx += 7) {
                const uint32_t got = pic.at(wx, wy) | 0xFF000000u;
                const bool inside = wx >= box.x && wx < box.x + box.w && wy >= box.y && wy < box.y + box.h;
                if (!inside) {
                    wrong += got != 0xFF000000u;  // the bars are black
                    ++checked;
                    continue;
                }
                double vx = 0, vy = 0;
                box.to_view(wx + 0.5, wy + 0.5, vx, vy);
                // Only pixels a pixel and a half clear of a block's edge: the smoothing of fit
                // and of a shrunk view may mix neighbours there.
                const double fx = vx - std::floor(vx / block) * block, fy = vy - std::floor(vy / block) * block;
                const double clear = 1.5 / box.scale + 0.5;
                if (fx < clear || fx > block - clear || fy < clear || fy > block - clear) continue;
                const uint32_t want = block_colour(int(vx) / block, int(vy) / block);
                if (got != want && ++wrong <= 3)
                    ADD_FAILURE() << "window " << wx << "," << wy << " view " << vx << "," << vy << ": got " << std::hex
                                  << got << " want " << want;
                ++checked;
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(checked, 100);
    }
}

TEST(WindowPicture, TheGameTopIsAtTheRightEdgeTurnedClockwise) {
    // The top row red, the rest blue: at 90 the red column is the window's rightmost, at 270
    // its leftmost.
    Image view(240, 400, 0xFF0000FFu);
    for (int x = 0; x < 240; ++x) view.set(x, 0, 0xFFFF0000u);
    std::string error;
    const Image cw = window_picture(view, 400, 240, ScaleMode::integer, 90, &error);
    const Image ccw = window_picture(view, 400, 240, ScaleMode::integer, 270, &error);
    ASSERT_EQ(cw.width, 400) << error;
    ASSERT_EQ(ccw.width, 400) << error;
    for (int y = 0; y < 240; y += 60) {
        EXPECT_EQ(cw.at(399, y), 0xFFFF0000u);
        EXPECT_EQ(cw.at(398, y), 0xFF0000FFu);
        EXPECT_EQ(ccw.at(0, y), 0xFFFF0000u);
        EXPECT_EQ(ccw.at(1, y), 0xFF0000FFu);
    }
}

}  // namespace
}  // namespace sw::sdl
