#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "sound/assets.hpp"
#include "sound/mixer.hpp"

namespace {

using sw::SoundHandle;
using sw::SoundState;
using sw::sound::Mixer;

constexpr int kMs = Mixer::kRate / 1000;

std::vector<float> render(Mixer& m, int frames) {
    std::vector<float> out(2 * static_cast<size_t>(frames));
    m.mix(out.data(), frames);
    return out;
}

float peak(const std::vector<float>& v) {
    float p = 0;
    for (float x : v) p = std::max(p, std::fabs(x));
    return p;
}

int frames_of(std::string_view asset) {
    return static_cast<int>(std::lround(sw::sound::asset_info(asset).seconds * Mixer::kRate));
}

TEST(SoundMixerHandles, EmptyHandleIsHarmless) {
    Mixer m;
    SoundHandle h;
    m.stop(h);
    m.pause(h);
    m.resume(h);
    m.fade_out(h, 100);
    EXPECT_EQ(m.state(h), SoundState::Empty);
    EXPECT_EQ(m.gain(h), 0.f);
    EXPECT_EQ(m.asset(h), "");
    EXPECT_EQ(m.voices_in_use(), 0);
    EXPECT_EQ(peak(render(m, 4800)), 0.f);
}

TEST(SoundMixerHandles, UnknownAssetStartsNothing) {
    Mixer m;
    for (const char* name : {"snd_nothing", "", "snd_shot ", "SND_SHOT"}) {
        SoundHandle h = m.play(name, 1000, true);
        EXPECT_TRUE(h.empty()) << name;
        EXPECT_EQ(m.state(h), SoundState::Empty);
    }
    EXPECT_EQ(m.voices_in_use(), 0);
    EXPECT_EQ(peak(render(m, 4800)), 0.f);
}

TEST(SoundMixerHandles, EndedSoundReadsStoppedAndIgnoresActions) {
    Mixer m;
    SoundHandle shot = m.play("snd_shot", 10, false);
    ASSERT_FALSE(shot.empty());
    EXPECT_EQ(m.state(shot), SoundState::Playing);
    EXPECT_EQ(m.gain(shot), 1.f);
    EXPECT_EQ(m.asset(shot), "snd_shot");

    render(m, frames_of("snd_shot") + 64);
    EXPECT_EQ(m.state(shot), SoundState::Stopped);
    EXPECT_EQ(m.gain(shot), 0.f);
    EXPECT_EQ(m.asset(shot), "snd_shot");  // still known after it ended

    // The freed voice is taken by a new sound; the stale handle must not reach it.
    SoundHandle laser = m.play("snd_laser", 10, false);
    m.pause(shot);
    m.fade_out(shot, 10);
    m.stop(shot);
    m.resume(shot);
    EXPECT_EQ(m.state(shot), SoundState::Stopped);
    EXPECT_EQ(m.state(laser), SoundState::Playing);
    EXPECT_EQ(m.gain(laser), 1.f);
    EXPECT_NE(shot, laser);
}

TEST(SoundMixerHandles, StopPauseResume) {
    Mixer m;
    SoundHandle h = m.play("snd_music_stage01", 1000, true);
    render(m, 4800);
    m.pause(h);
    EXPECT_EQ(m.state(h), SoundState::Paused);
    EXPECT_EQ(peak(render(m, 4800)), 0.f);
    m.pause(h);  // pausing twice is the same as once
    m.resume(h);
    EXPECT_EQ(m.state(h), SoundState::Playing);
    EXPECT_GT(peak(render(m, 4800)), 0.01f);
    m.resume(h);
    EXPECT_EQ(m.state(h), SoundState::Playing);
    m.stop(h);
    EXPECT_EQ(m.state(h), SoundState::Stopped);
    EXPECT_EQ(m.voices_in_use(), 0);
    m.resume(h);
    EXPECT_EQ(m.state(h), SoundState::Stopped);
    EXPECT_EQ(m.asset(h), "snd_music_stage01");
}

TEST(SoundMixerHandles, RecentHandlesRememberTheirAsset) {
    Mixer m;
    SoundHandle first = m.play("snd_coin", 10, false);
    m.stop(first);
    for (int i = 0; i < Mixer::kRecent - 1; ++i) m.stop(m.play("snd_item", 10, false));
    EXPECT_EQ(m.asset(first), "snd_coin");
    m.stop(m.play("snd_item", 10, false));
    EXPECT_EQ(m.asset(first), "");  // pushed out of the ring; a harmless empty answer
    EXPECT_EQ(m.state(first), SoundState::Stopped);
}

// Pausing must hold the sound at the exact sample: after resuming, the output continues as if
// the pause never happened.
class SoundMixerPauseExact : public ::testing::TestWithParam<const char*> {};

TEST_P(SoundMixerPauseExact, ResumesOnTheSameSample) {
    const int before = 12345, after = 30000;
    Mixer ref;
    ref.play(GetParam(), 1000, true);
    render(ref, before);
    std::vector<float> expected = render(ref, after);

    Mixer m;
    SoundHandle h = m.play(GetParam(), 1000, true);
    render(m, before);
    m.pause(h);
    EXPECT_EQ(peak(render(m, 7777)), 0.f);
    m.resume(h);
    EXPECT_EQ(render(m, after), expected);
}

INSTANTIATE_TEST_SUITE_P(SoundEffectAndTrack, SoundMixerPauseExact, ::testing::Values("snd_destroy", "snd_music_stage03"));

TEST(SoundMixerVoices, SoundWeakerThanEverythingPlayingIsNotStarted) {
    Mixer m;
    for (int i = 0; i < Mixer::kVoices; ++i) ASSERT_FALSE(m.play("snd_warning", 500, true).empty());
    EXPECT_TRUE(m.play("snd_shot", 10, false).empty());
    EXPECT_TRUE(m.play("snd_music_boss", 499, true).empty());
    EXPECT_EQ(m.voices_in_use(), Mixer::kVoices);
}

TEST(SoundMixerVoices, WeakestThenOldestVoiceGivesWay) {
    Mixer m;
    std::vector<SoundHandle> weak, strong;
    for (int i = 0; i < Mixer::kVoices / 2; ++i) weak.push_back(m.play("snd_jet", 10, true));
    for (int i = 0; i < Mixer::kVoices / 2; ++i) strong.push_back(m.play("snd_warning", 500, true));

    SoundHandle a = m.play("snd_select", 500, false);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(m.state(weak[0]), SoundState::Stopped);
    EXPECT_EQ(m.state(weak[1]), SoundState::Playing);

    SoundHandle b = m.play("snd_shot", 10, false);  // an equal priority takes the oldest
    ASSERT_FALSE(b.empty());
    EXPECT_EQ(m.state(weak[1]), SoundState::Stopped);

    m.pause(weak[2]);  // a paused voice holds its place like any other
    SoundHandle c = m.play("snd_1up", 1000, false);
    ASSERT_FALSE(c.empty());
    EXPECT_EQ(m.state(weak[2]), SoundState::Stopped);
    for (auto h : strong) EXPECT_EQ(m.state(h), SoundState::Playing);
    EXPECT_EQ(m.voices_in_use(), Mixer::kVoices);
}

TEST(SoundMixerVoices, TracksHaveFourPlayersOfTheirOwn) {
    Mixer m;
    std::vector<SoundHandle> tracks;
    for (int i = 0; i < Mixer::kMusicVoices; ++i) tracks.push_back(m.play("snd_music_stage05", 1000, true));
    SoundHandle fx = m.play("snd_jet", 10, true);
    EXPECT_TRUE(m.play("snd_music_boss", 999, true).empty());
    SoundHandle next = m.play("snd_music_boss", 1000, true);
    ASSERT_FALSE(next.empty());
    EXPECT_EQ(m.state(tracks[0]), SoundState::Stopped);
    EXPECT_EQ(m.state(fx), SoundState::Playing);  // effects are not moved out for a track
    EXPECT_EQ(m.voices_in_use(), Mixer::kMusicVoices + 1);
    EXPECT_GT(peak(render(m, 4800)), 0.01f);
}

TEST(SoundMixerFade, FallsToSilenceNeverRisingThenStops) {
    Mixer m;
    SoundHandle h = m.play("snd_music_stage01", 1000, true);
    render(m, 4800);
    m.fade_out(h, 500);
    float last = m.gain(h);
    EXPECT_EQ(last, 1.f);
    int ms = 0;
    while (m.state(h) == SoundState::Playing && ms < 2000) {
        render(m, 10 * kMs);
        ms += 10;
        float g = m.gain(h);
        EXPECT_LE(g, last);
        last = g;
        if (ms == 250) {
            EXPECT_NEAR(g, 0.5f, 0.03f);
        }
        if (ms == 300) m.fade_out(h, 5000);  // a slower fade cannot slow it down
    }
    EXPECT_NEAR(ms, 500, 10);
    EXPECT_EQ(m.state(h), SoundState::Stopped);
    EXPECT_EQ(peak(render(m, 4800)), 0.f);

    // The next track on the channel starts at full gain.
    SoundHandle again = m.play("snd_music_stage01", 1000, true);
    EXPECT_EQ(m.gain(again), 1.f);
    render(m, 4800);
    EXPECT_EQ(m.gain(again), 1.f);
}

TEST(SoundMixerFade, FasterSecondFadeWinsAndPauseFreezesIt) {
    Mixer m;
    SoundHandle h = m.play("snd_music_boss", 1000, true);
    m.fade_out(h, 3000);
    render(m, 300 * kMs);
    const float g = m.gain(h);
    EXPECT_NEAR(g, 0.9f, 0.01f);
    m.pause(h);
    render(m, 1000 * kMs);
    EXPECT_EQ(m.gain(h), g);
    m.resume(h);
    m.fade_out(h, 100);
    render(m, 110 * kMs);
    EXPECT_EQ(m.state(h), SoundState::Stopped);
}

TEST(SoundMixerFade, FadedEffectIsNeverLouderThanTheUnfadedOne) {
    Mixer ref, m;
    ref.play("snd_destroy", 10, false);
    SoundHandle h = m.play("snd_destroy", 10, false);
    m.fade_out(h, 800);
    auto a = render(ref, 48000), b = render(m, 48000);
    for (size_t i = 0; i < a.size(); ++i) ASSERT_LE(std::fabs(b[i]), std::fabs(a[i]) + 1e-7f) << i;
    EXPECT_EQ(peak(std::vector<float>(b.begin() + 2 * 800 * kMs + 256, b.end())), 0.f);
    m.fade_out(h, 0);
    EXPECT_EQ(m.state(h), SoundState::Stopped);
}

TEST(SoundMixerLoop, LoopingEffectRepeatsSampleForSample) {
    Mixer m;
    const int n = frames_of("snd_warning");
    SoundHandle h = m.play("snd_warning", 1000, true);
    auto out = render(m, 2 * n + 1000);
    EXPECT_EQ(m.state(h), SoundState::Playing);
    for (int i = 0; i < n + 1000; ++i) ASSERT_EQ(out[2 * i], out[2 * (i + n)]) << i;

    Mixer once;
    SoundHandle o = once.play("snd_warning", 1000, false);
    render(once, n + 64);
    EXPECT_EQ(once.state(o), SoundState::Stopped);
}

TEST(SoundMixerDeterminism, SameCallsSameSamples) {
    auto session = [] {
        Mixer m;
        std::vector<float> all;
        auto take = [&](int frames) {
            auto v = render(m, frames);
            all.insert(all.end(), v.begin(), v.end());
        };
        SoundHandle music = m.play("snd_music_stage06", 1000, true);
        take(20000);
        m.play("snd_shot", 10, false);
        m.play("snd_bom", 10, false);
        take(3333);
        m.pause(music);
        take(1000);
        m.resume(music);
        m.fade_out(music, 700);
        m.play("snd_destroy", 10, false);
        take(48000);
        return all;
    };
    EXPECT_EQ(session(), session());
}

TEST(SoundMixerLevels, BusiestMomentNeverClips) {
    Mixer m;
    m.play("snd_music_boss", 1000, true);
    m.play("snd_music_stage07", 1000, true);  // the area track still fading out
    render(m, 24000);
    std::vector<float> all;
    for (int frame = 0; frame < 120; ++frame) {  // two seconds of the worst of a boss fight
        if (frame % 7 == 0) m.play("snd_shot", 10, false);
        if (frame % 10 == 0) m.play("snd_destroy", 10, false), m.play("snd_bom", 10, false);
        if (frame % 4 == 0) m.play("snd_collision", 500, false), m.play("snd_select", 500, false);
        if (frame % 30 == 0) m.play("snd_laser", 10, false), m.play("snd_missile", 500, false);
        if (frame == 0) m.play("snd_dead", 500, false), m.play("snd_warning", 1000, false);
        auto v = render(m, 800);
        all.insert(all.end(), v.begin(), v.end());
    }
    for (float x : all) ASSERT_TRUE(std::isfinite(x));
    EXPECT_LT(peak(all), 1.f);
    EXPECT_GT(peak(all), 0.5f);

}

// A panned effect keeps its full level on the near side and loses it only on the far side;
// the centre is the unpanned sound, bit for bit.
TEST(SoundMixerPan, BalanceByPan) {
    Mixer centred;
    centred.play("snd_bom", 10, false);
    const auto ref = render(centred, 9600);
    struct Case {
        float pan, left, right;
    };
    for (const Case c : {Case{0, 1, 1}, Case{-0.5f, 1, 0.5f}, Case{0.5f, 0.5f, 1}, Case{-1, 1, 0}, Case{3, 0, 1}}) {
        Mixer m;
        m.play_at("snd_bom", 10, false, c.pan);
        const auto out = render(m, 9600);
        for (size_t i = 0; i < out.size(); i += 2) {
            ASSERT_EQ(out[i], ref[i] * c.left) << "pan " << c.pan << " frame " << i / 2;
            ASSERT_EQ(out[i + 1], ref[i + 1] * c.right) << "pan " << c.pan << " frame " << i / 2;
        }
    }
}

// What the game does with pan: an explosion at the left edge of the field is 9 dB louder on the
// left than on the right, one at the right edge the mirror of it, one in the middle even.
TEST(SoundMixerPan, TheEdgeOfTheFieldIsNineDecibelsToOneSide) {
    struct Case {
        double x, left_over_right_db;
    };
    for (const Case c : {Case{0, 9}, Case{60, 3.4}, Case{120, 0}, Case{240, -9}}) {
        Mixer m;
        m.play_at("snd_destroy", 10, false, sw::pan_across(c.x, 240));
        const auto out = render(m, 2 * Mixer::kRate);
        double l = 0, r = 0;
        for (size_t i = 0; i < out.size(); i += 2) l += double(out[i]) * out[i], r += double(out[i + 1]) * out[i + 1];
        EXPECT_NEAR(10 * std::log10(l / r), c.left_over_right_db, 0.5) << "an explosion at x " << c.x;
    }
}

// The tracks are mixed wide: the spread pads, arpeggios, the second voice and the drums put
// the side (left minus right) about 8 to 13 dB under the middle, where a mono mix sits near
// 20 dB; the lead, bass and beat keep the centre, so left and right stay well correlated.
// The limiter's figures hold: no clipping, no offset.
TEST(SoundMixerStereo, EveryTrackIsWideAroundAFirmCentre) {
    for (const auto& name : sw::sound::asset_names()) {
        const auto info = sw::sound::asset_info(name);
        if (!info.music) continue;
        Mixer m;
        m.play(name, 1000, info.loops);
        const auto out = render(m, 30 * Mixer::kRate);
        double ll = 0, rr = 0, lr = 0, dc = 0;
        for (size_t i = 0; i < out.size(); i += 2) {
            const double l = out[i], r = out[i + 1];
            ll += l * l, rr += r * r, lr += l * r, dc += l + r;
        }
        const double mid = (ll + rr + 2 * lr) / 4, side = (ll + rr - 2 * lr) / 4;
        const double side_under_mid = 10 * std::log10(mid / side);
        EXPECT_GT(side_under_mid, 7) << name << " is wider than a band on a stage";
        EXPECT_LT(side_under_mid, 14) << name << " sounds nearly mono";
        EXPECT_GT(lr / std::sqrt(ll * rr), 0.7) << name << " has lost its centre";
        EXPECT_LT(peak(out), 1.f) << name;
        EXPECT_LT(std::fabs(dc / double(out.size())), 0.002) << name;
    }
}

// Under a big explosion the track steps back, by at most about 5 dB, and comes back to its
// exact self once the effects have gone.
TEST(SoundMixerDuck, TrackDucksUnderABigExplosionAndRecovers) {
    const int frames = 6 * Mixer::kRate;
    Mixer music_only, blast_only, both;
    music_only.play("snd_music_stage01", 1000, true);
    both.play("snd_music_stage01", 1000, true);
    blast_only.play("snd_destroy", 10, false);
    both.play("snd_destroy", 10, false);
    const auto a = render(music_only, frames), d = render(blast_only, frames), b = render(both, frames);
    auto music_rms = [&](bool ducked, int from, int to) {
        double s = 0;
        for (int i = 2 * from; i < 2 * to; ++i) {
            const double x = ducked ? double(b[i]) - d[i] : a[i];
            s += x * x;
        }
        return std::sqrt(s / (2.0 * (to - from)));
    };
    const double drop_db = 20 * std::log10(music_rms(true, 200 * kMs, 1200 * kMs) / music_rms(false, 200 * kMs, 1200 * kMs));
    EXPECT_LT(drop_db, -2.0);
    EXPECT_GT(drop_db, -5.5);
    for (int i = 2 * 5000 * kMs; i < 2 * frames; ++i) ASSERT_EQ(b[i], a[i]) << "frame " << i / 2;

    // Small sounds leave the track alone.
    Mixer shots;
    shots.play("snd_music_stage01", 1000, true);
    shots.play("snd_shot", 10, false);
    Mixer shot_only;
    shot_only.play("snd_shot", 10, false);
    const auto s = render(shots, 9600), so = render(shot_only, 9600);
    for (int i = 0; i < 2 * 9600; ++i) ASSERT_FLOAT_EQ(s[i], so[i] + a[i]) << "frame " << i / 2;
}

// The worst of a boss fight as the game plays it: one explosion sound and one hit sound at a
// time (each new one stops the last), shots, lasers, missiles and lock blips started and
// forgotten, the ship's death and the alarm over the boss track and the area track fading out.
// The limiter may catch the peaks but is never leaned on: at most 6 dB of it.
TEST(SoundMixerLevels, AFightAsTheGamePlaysItBarelyTouchesTheLimiter) {
    Mixer m;
    m.play("snd_music_boss", 1000, true);
    SoundHandle area = m.play("snd_music_stage07", 1000, true);
    m.fade_out(area, 2000);
    render(m, 24000);
    SoundHandle bom, hit;
    for (int frame = 0; frame < 180; ++frame) {
        const float x = float(frame % 40) / 20.f - 1.f;
        if (frame % 7 == 0) m.play("snd_shot", 10, false);
        if (frame % 10 == 0) {
            m.stop(bom);
            bom = m.play_at(frame % 60 == 0 ? "snd_destroy" : "snd_bom", 10, false, x * 0.5f);
        }
        if (frame % 4 == 0) {
            m.stop(hit);
            hit = m.play_at("snd_collision", 500, false, -x * 0.5f);
            m.play("snd_select", 500, false);
        }
        if (frame % 30 == 15) m.play("snd_laser", 10, false);
        if (frame % 30 == 22) m.play("snd_missile", 500, false);
        if (frame == 0) m.play("snd_warning", 1000, false);
        if (frame == 45) m.play("snd_dead", 500, false);
        render(m, 800);
    }
    EXPECT_LT(m.bus_peak(), 1.6f);
}

// The audio device mixes on its own thread while the game steers sounds; under the sanitizers
// this shakes out races, and it must never deadlock or lose track of a voice.
TEST(SoundMixerThreads, GameThreadAndAudioThreadTogether) {
    Mixer m;
    std::atomic<bool> done{false};
    std::atomic<int> mixed{0};
    std::thread audio([&] {
        std::vector<float> buf(2 * 512);
        while (!done) m.mix(buf.data(), 512), ++mixed;
    });
    SoundHandle music = m.play("snd_music_stage02", 1000, true);
    SoundHandle hit;
    for (int i = 0; i < 400 || mixed < 100; ++i) {
        m.stop(hit);
        hit = m.play(i % 2 ? "snd_collision" : "snd_ring", 500, false);
        m.play("snd_shot", 10, false);
        if (i % 50 == 0) m.pause(music);
        if (i % 50 == 25) m.resume(music);
        (void)m.state(hit);
        (void)m.gain(music);
        (void)m.asset(hit);
    }
    m.fade_out(music, 50);
    done = true;
    audio.join();
    EXPECT_LE(m.voices_in_use(), Mixer::kVoices);
}

}  // namespace

// --- Bus volumes ---------------------------------------------------------------------------

double rms_db(const std::vector<float>& v) {
    double sum = 0;
    for (float x : v) sum += double(x) * x;
    return 10 * std::log10(sum / double(v.size()));
}

struct VolumeCase {
    const char* bus;
    const char* asset;
    bool music;
};

class SoundMixerVolume : public ::testing::TestWithParam<VolumeCase> {
protected:
    // Two seconds of the sound alone, its bus at `percent`.
    std::vector<float> heard(int percent) {
        Mixer m;
        const float v = float(percent) / 100.f;
        m.set_volumes(GetParam().music ? v : 1.f, GetParam().music ? 1.f : v);
        m.play(GetParam().asset, 1000, true);
        auto out = render(m, 2 * Mixer::kRate);
        // Under the limiter's threshold, or the limiter would have a say in the level.
        EXPECT_LT(m.bus_peak(), 0.8f);
        return out;
    }
};

TEST_P(SoundMixerVolume, ThirtyPercentIsTenAndAHalfDecibelsDownOnTheOutput) {
    const double drop = rms_db(heard(30)) - rms_db(heard(100));
    EXPECT_NEAR(drop, -10.46, 0.01) << GetParam().bus;
}

TEST_P(SoundMixerVolume, FullVolumePlaysBitForBitAsWithout) {
    Mixer plain;
    plain.play(GetParam().asset, 1000, true);
    EXPECT_EQ(heard(100), render(plain, 2 * Mixer::kRate));
}

TEST_P(SoundMixerVolume, NothingIsHeardAtNoneAndItPlaysOnUnheard) {
    Mixer m;
    m.set_volumes(GetParam().music ? 0.f : 1.f, GetParam().music ? 1.f : 0.f);
    const SoundHandle h = m.play(GetParam().asset, 1000, false);
    EXPECT_EQ(peak(render(m, Mixer::kRate / 2)), 0.f);
    EXPECT_EQ(m.state(h), SoundState::Playing) << "it plays on, unheard";
    m.set_volumes(1, 1);
    EXPECT_GT(peak(render(m, Mixer::kRate / 2)), 0.f);
}

INSTANTIATE_TEST_SUITE_P(Buses, SoundMixerVolume,
                         ::testing::Values(VolumeCase{"music", "snd_music_title", true},
                                           VolumeCase{"effects", "snd_jet", false}));

TEST(SoundMixerVolume, AnEffectAtNoneGoesOnWhereItWouldBeAndEndsOnTime) {
    Mixer ref;
    ref.play("snd_jet", 10, true);
    render(ref, 7777);
    const std::vector<float> expected = render(ref, 5000);
    Mixer muted;
    muted.set_volumes(1, 0);
    muted.play("snd_jet", 10, true);
    render(muted, 7777);
    muted.set_volumes(1, 1);
    // Mixed a chunk at a time: the sample the volume came back on is a chunk's first.
    EXPECT_EQ(render(muted, 5000), expected);

    Mixer m;
    m.set_volumes(1, 0);
    const SoundHandle h = m.play("snd_select", 10, false);
    render(m, frames_of("snd_select") + Mixer::kChunk);
    EXPECT_EQ(m.state(h), SoundState::Stopped);
}
