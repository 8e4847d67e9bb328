// The pictures of the last three bosses: the frames their kinds show, the urchin's second
// phase shaded from a crimson ramp rather than tinted flat, wrecks darker than the living
// bodies, and sizes that make them the largest bosses of the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "art/art.hpp"
#include "engine/assets.hpp"

namespace {

// Measures the boss pictures that build_art() draws, without reference images. The set is built on
// the first call and kept for the whole run, so the tests share one copy and must not change it.
// sprite() finds an entry by name, and shades() boils one of its frames down to pixel counts and
// brightness figures. The colour tests then compare those figures, while the others read frame
// counts, shapes and widths from the sprite's info.
const sw::ArtSet& art() {
    static const sw::ArtSet set = sw::art::build_art();
    return set;
}

// Returns a reference into the static set, so it stays valid after the call. An unknown name
// throws, which fails the test with that name in the message.
const sw::SpriteArt& sprite(const std::string& name) {
    for (const sw::SpriteArt& s : art().sprites)
        if (s.info.name == name) return s;
    throw std::runtime_error("no sprite " + name);
}

// darkest starts at the top of the range and brightest at the bottom, so the first counted pixel
// replaces both. A frame with no counted pixel keeps mean 0.
struct Shades {
    std::set<uint32_t> colours;
    int pixels = 0, reddish = 0;
    float darkest = 1, brightest = 0, mean = 0;
};

// Weighted brightness from 0 to 1, with green counting most: pure red 0xFF0000 gives 0.299.
float luma(uint32_t c) {
    return (0.299f * float((c >> 16) & 255) + 0.587f * float((c >> 8) & 255) + 0.114f * float(c & 255)) / 255;
}

// The opaque pixels of a frame, the 1 px ink outline left out.
Shades shades(const sw::Image& f) {
    Shades s;
    for (uint32_t p : f.pixels) {
        // The outline colour must match exactly. Counted in, it would pull darkest and mean down
        // in living and wrecked frames alike.
        if ((p >> 24) < 128 || (p & 0xFFFFFF) == 0x0B0A14) continue;
        const int r = int((p >> 16) & 255), g = int((p >> 8) & 255), b = int(p & 255);
        ++s.pixels;
        s.colours.insert(p & 0xFFFFFF);
        // For 0xC03040, red 192 beats green 48 + 40 and blue 64 + 30, so it counts; a grey cannot.
        if (r > g + 40 && r > b + 30) ++s.reddish;
        const float l = luma(p);
        s.darkest = std::min(s.darkest, l);
        s.brightest = std::max(s.brightest, l);
        // mean holds the running sum until the division after the loop.
        s.mean += l;
    }
    if (s.pixels > 0) s.mean /= float(s.pixels);
    return s;
}

TEST(FinalBossArt, EveryPartHasTheFramesItsKindShows) {
    const std::pair<const char*, int> expected[] = {
        {"spr_en", 3},           {"spr_en_sub", 2},          {"spr_raiden_boss", 3}, {"spr_raiden_boss_l", 3},
        {"spr_raiden_boss_r", 3}, {"spr_raiden_boss_sub", 3}, {"spr_urchin00", 3},    {"spr_urchinA", 3},
        {"spr_urchinB", 3},
    };
    for (const auto& [name, frames] : expected) {
        SCOPED_TRACE(name);
        EXPECT_EQ(sprite(name).info.frames, frames);
        EXPECT_NE(sprite(name).info.shape.kind, sw::ShapeKind::None) << "every part can be hit";
    }
    EXPECT_EQ(sprite("spr_urchinA").info.shape.kind, sw::ShapeKind::RotBox) << "the arms turn with their spikes";
}

TEST(FinalBossArt, TheUrchinsSecondPhaseIsShadedCrimsonNotAFlatTint) {
    const std::pair<const char*, int> red_frames[] = {{"spr_urchinA", 0}, {"spr_urchinB", 0}, {"spr_urchin00", 1}};
    for (const auto& [name, frame] : red_frames) {
        SCOPED_TRACE(name);
        const Shades s = shades(sprite(name).frames[size_t(frame)]);
        ASSERT_GT(s.pixels, 100);
        EXPECT_GE(s.colours.size(), 4u) << "a ramp of shades, not one colour";
        EXPECT_GT(s.brightest - s.darkest, 0.3f) << "light and shadow survive";
        EXPECT_GT(s.reddish, s.pixels / 2) << "it reads as crimson";
    }
}

TEST(FinalBossArt, WrecksAreDarkerThanTheLivingBodies) {
    struct Case {
        const char* name;
        int alive, wreck;
    };
    // Frame order differs between sprites: the wreck of spr_en is frame 0, that of spr_en_sub
    // frame 1, so each case names both indices.
    for (const Case c : {Case{"spr_en", 2, 0}, Case{"spr_en_sub", 0, 1}, Case{"spr_raiden_boss", 0, 2},
                         Case{"spr_raiden_boss_l", 1, 2}, Case{"spr_urchin00", 0, 2}, Case{"spr_urchinA", 1, 2},
                         Case{"spr_urchinB", 1, 2}}) {
        SCOPED_TRACE(c.name);
        const sw::SpriteArt& s = sprite(c.name);
        // Asks for a clear margin: a living mean of 0.40 needs a wreck below 0.34.
        EXPECT_LT(shades(s.frames[size_t(c.wreck)]).mean, shades(s.frames[size_t(c.alive)]).mean * 0.85f);
    }
}

TEST(FinalBossArt, TheyOutsizeTheBossOfTheFirstArea) {
    const float first = float(sprite("spr_core02").info.width);
    EXPECT_GT(float(sprite("spr_raiden_boss").info.width), first) << "the hull alone, before its wings";
    // The urchin's arms stand 24 out from its centre; the ring boss's outer ring 90 out.
    const sw::SpriteInfo& arm = sprite("spr_urchinA").info;
    // The part beyond the arm's origin is added to the 24 and doubled into a full span: a width of
    // 60 with its origin at 10 would give 2 * 74 = 148.
    EXPECT_GT(2 * (24 + float(arm.width) - arm.xorigin), first);
    EXPECT_GT(2 * (90 + sprite("spr_en_sub").info.width / 2.0f), first);
}

}  // namespace
