/*
 * Checks the table of named sounds, the sample buffers of the effects, the loudness of the music
 * tracks and the WAV files written from the sounds. Several tests walk asset_names() or effects(),
 * so a new sound falls under their limits by itself, while the list of expected names and the
 * count of 13 tracks must be updated by hand. Loudness is measured on the output of a fresh Mixer,
 * and the WAV test compares the file with a second run of the same sound.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "sound/assets.hpp"
#include "sound/mixer.hpp"
#include "sound/render.hpp"
#include "sound/sfx.hpp"
#include "support/temp_folder.hpp"

namespace {

using namespace sw::sound;

TEST(SoundAssets, EveryNameTheGamePlaysIsThere) {
    const char* expected[] = {
        "snd_shot",          "snd_laser",         "snd_select",        "snd_submit",        "snd_item",
        "snd_coin",          "snd_gate",          "snd_dead",          "snd_keybord",       "snd_pickup",
        "snd_collision",     "snd_ring",          "snd_tate",          "snd_bom",           "snd_destroy",
        "snd_missile",       "snd_warning",       "snd_1up",           "snd_jet",           "snd_music_title",
        "snd_music_stage01", "snd_music_stage02", "snd_music_stage03", "snd_music_stage04", "snd_music_stage05",
        "snd_music_stage06", "snd_music_stage07", "snd_music_bonus",   "snd_music_calavan", "snd_music_boss",
        "snd_music_gunship", "snd_music_ending",
    };
    // The set drops duplicates, so equal sizes mean each name occurs once. With the count and the
    // lookups below, adding, removing or renaming a sound fails here until the list is changed
    // too.
    const auto& names = asset_names();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    EXPECT_EQ(names.size(), std::size(expected));
    for (const char* n : expected) EXPECT_GE(asset_info(n).id, 0) << n;
    EXPECT_EQ(asset_info("snd_music_title").loops, false);
    EXPECT_EQ(asset_info("snd_music_ending").loops, false);
    EXPECT_EQ(asset_info("snd_music_boss").loops, true);
    EXPECT_EQ(asset_info("snd_shot").music, false);
    // An unknown name gives id -1, which is why the loop above can take any id from 0 up as found.
    EXPECT_EQ(asset_info("snd_nothing").id, -1);
}

// Each effect alone stays under the limiter (so it plays bit for bit), is not silent, starts
// and ends at rest (no click when it starts, stops or loops), and has a length that fits its
// role: the repeated ones short.
TEST(SoundEffects, LevelsAndShapes) {
    struct Want {
        const char* name;
        double max_seconds;
    };
    const Want wants[] = {
        {"snd_shot", 0.1},      {"snd_select", 0.12},   {"snd_keybord", 0.06},  {"snd_pickup", 0.05},
        {"snd_collision", 0.3}, {"snd_tate", 0.2},      {"snd_bom", 0.6},       {"snd_laser", 0.6},
        {"snd_warning", 3.0},   {"snd_destroy", 2.5},   {"snd_1up", 1.5},       {"snd_jet", 1.5},
    };
    for (const auto& fx : effects()) {
        float peak = 0;
        double energy = 0;
        for (float x : fx.samples) peak = std::max(peak, std::fabs(x)), energy += double(x) * x;
        EXPECT_LT(peak, 0.8f) << fx.name;
        EXPECT_GT(peak, 0.1f) << fx.name;
        EXPECT_GT(energy, 0) << fx.name;
        EXPECT_LT(std::fabs(fx.samples.back()), 1e-3f) << fx.name;
        EXPECT_LT(std::fabs(fx.samples.front()), 0.05f) << fx.name;
    }
    for (const auto& w : wants) {
        const Effect* fx = find_effect(w.name);
        ASSERT_NE(fx, nullptr) << w.name;
        // The limit is in samples at the mixer's rate: 0.1 s at 48000 a second allows 4800.
        EXPECT_LE(fx->samples.size(), static_cast<size_t>(w.max_seconds * Mixer::kRate)) << w.name;
    }
}

TEST(SoundEffects, EveryEffectIsItsOwn) {
    const auto& all = effects();
    // Starting j at i + 1 compares each pair once and never an effect with itself. Vectors are
    // equal only when length and every sample match, so this catches copies, not mere likeness.
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j) EXPECT_NE(all[i].samples, all[j].samples) << all[i].name << " " << all[j].name;
}

// Tracks are balanced against each other: over the first theme, every one within 3 dB of the
// rest, and none so hot that it reaches the limiter.
TEST(SoundLevels, TracksAreWithinAFewDecibels) {
    std::vector<double> levels;
    for (const auto& name : asset_names()) {
        const AssetInfo info = asset_info(name);
        if (!info.music) continue;
        Mixer m;
        m.play(name, 1000, info.loops);
        // What comes before the loop point is mixed and thrown away, so the measurement starts
        // where the repeating part does.
        const int skip = static_cast<int>(info.loop_start * Mixer::kRate);
        const int frames = 12 * Mixer::kRate;
        // Two floats a frame, left and right, with room for the longer of the two runs, as both
        // write from the start of the same buffer.
        std::vector<float> buf(2 * static_cast<size_t>(std::max(skip, frames)));
        if (skip > 0) m.mix(buf.data(), skip);
        m.mix(buf.data(), frames);
        double s = 0;
        float peak = 0;
        // Stops at 2 * frames, not at the buffer's end: after a longer skip the rest still holds
        // samples of the intro.
        for (int i = 0; i < 2 * frames; ++i) s += double(buf[i]) * buf[i], peak = std::max(peak, std::fabs(buf[i]));
        // Ten times the log, as s is a sum of squares: an RMS of 0.1 has a mean square of 0.01,
        // which is -20 dB.
        const double db = 10 * std::log10(s / (2.0 * frames));
        levels.push_back(db);
        EXPECT_LT(peak, 0.8f) << name;
        EXPECT_GT(db, -26) << name;
        EXPECT_LT(db, -17) << name;
    }
    ASSERT_EQ(levels.size(), 13u);
    EXPECT_LT(*std::max_element(levels.begin(), levels.end()) - *std::min_element(levels.begin(), levels.end()), 3.0);
}

// Each test gets its own fixture object. folder must stay declared before dir, which is
// initialised from it.
class SoundRenderWav : public ::testing::Test {
protected:
    const sw::test::TempFolder folder{"sound"};
    const std::filesystem::path dir = folder.path;
};

TEST_F(SoundRenderWav, UnknownNameFailsWithTheName) {
    std::string err;
    const auto path = (dir / "x.wav").string();
    EXPECT_FALSE(render_wav("snd_nope", 1.0, path, &err));
    EXPECT_NE(err.find("snd_nope"), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(path));
    // The name is a known one here, so the failure comes from the folders that do not exist.
    EXPECT_FALSE(render_wav("snd_shot", 1.0, (dir / "no" / "such" / "dir.wav").string(), &err));
    EXPECT_NE(err.find("cannot write"), std::string::npos) << err;
    EXPECT_FALSE(render_wav("snd_shot", -1, path, &err));
}

TEST_F(SoundRenderWav, WritesSixteenBitStereoOfTheMixerOutput) {
    const auto path = (dir / "laser.wav").string();
    std::string err;
    ASSERT_TRUE(render_wav("snd_laser", 0.25, path, &err)) << err;
    std::ifstream f(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // 44 bytes of header, then 0.25 s * 48000 = 12000 frames of two 16-bit samples, 4 bytes each.
    ASSERT_EQ(bytes.size(), 44u + 12000u * 4u);
    // WAV numbers are little-endian: 48000 is 0xBB80, stored as 80 BB 00 00.
    auto u16 = [&](size_t at) { return bytes[at] | (bytes[at + 1] << 8); };
    auto u32 = [&](size_t at) { return u16(at) | (static_cast<uint32_t>(u16(at + 2)) << 16); };
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(u16(22), 2);        // channels
    EXPECT_EQ(u32(24), 48000u);   // rate
    EXPECT_EQ(u16(34), 16);       // bits
    EXPECT_EQ(u32(40), 48000u);   // data bytes

    Mixer m;
    m.play("snd_laser", 1000, false);
    std::vector<float> ref(2 * 12000);
    m.mix(ref.data(), 12000);
    // The step is odd, so the samples checked alternate between left (0, 1994) and right (997,
    // 2991).
    for (size_t i = 0; i < ref.size(); i += 997) {
        // The cast brings back the sign: 0xFFFF reads as -1, not 65535.
        const auto v = static_cast<int16_t>(u16(44 + 2 * i));
        EXPECT_NEAR(v / 32767.0, ref[i], 1.0 / 32767) << i;
    }
}

TEST(SoundRenderWavLengths, LoopingTracksIncludeTheLoopPoint) {
    for (const auto& name : asset_names()) {
        const AssetInfo info = asset_info(name);
        const double secs = export_seconds(name);
        EXPECT_GT(secs, info.seconds) << name;
        if (info.loops) {
            EXPECT_GE(secs, 70.0) << name;
        }
    }
    EXPECT_EQ(export_seconds("snd_nope"), 0.0);
}

}  // namespace
