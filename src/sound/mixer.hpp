// The game's mixer: every effect and track, mixed to 48 kHz interleaved stereo floats.
//
// The audio device calls mix() from its own thread while the game thread starts and steers
// sounds; both sides take one mutex, mix() only for one short chunk at a time, and mix()
// never allocates. The same path runs headless, so tests can compare output sample by sample.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio.hpp"

namespace sw::sound {

struct Song;
class MusicPlayer;

class Mixer final : public AudioOut {
public:
    static constexpr int kRate = 48000;
    static constexpr int kVoices = 32;       // sounds at once
    static constexpr int kMusicVoices = 4;   // of which tracks (an old one fading, a new one starting)
    static constexpr int kChunk = 64;        // frames mixed per turn of the lock
    static constexpr int kRecent = 256;      // handles whose asset name is remembered after they end

    Mixer();
    ~Mixer() override;
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Fills `frames` stereo frames (2 * frames floats, left then right).
    void mix(float* out, int frames);

    // When every voice is busy, the lowest priority (then the oldest) voice gives way to the new
    // sound; a sound of lower priority than everything playing is not started (empty handle).
    SoundHandle play(std::string_view asset, int priority, bool loop) override;
    // Effects are mono: pan moves them by balance, so a centred sound plays at exactly its own
    // level on both sides and a panned one only loses level on the far side. Tracks ignore pan
    // (they are mixed in stereo already).
    SoundHandle play_at(std::string_view asset, int priority, bool loop, float pan) override;
    void stop(SoundHandle h) override;
    void pause(SoundHandle h) override;
    void resume(SoundHandle h) override;
    // The gain falls linearly to 0 over ms (frozen while paused) and the sound stops once
    // silent. A second fade can only make the fall faster; ms <= 0 stops at once.
    void fade_out(SoundHandle h, int ms) override;
    SoundState state(SoundHandle h) const override;
    float gain(SoundHandle h) const override;
    std::string asset(SoundHandle h) const override;
    bool knows(std::string_view asset) const override;

    // The two buses' volumes, each a linear gain from 0 to 1 (a volume of 30 % is 0.3, 10.5 dB
    // down). At 1 a bus plays bit for bit as without it; at 0 its sounds run on in silence and
    // nothing of them is mixed.
    void set_volumes(float music, float effects);

    int voices_in_use() const;
    // The loudest the bus has been before the limiter since the mixer was made: above 0.8 the
    // limiter was at work, by 20 log10(peak / 0.8) dB at most.
    float bus_peak() const;

private:
    struct Voice {
        uint32_t id = 0;  // 0: free
        int asset = -1;
        int priority = 0;
        bool loop = false;
        bool paused = false;
        float fade = 1.f;
        float fade_step = 0.f;  // per frame
        const float* data = nullptr;
        int32_t length = 0;
        int32_t pos = 0;
        int player = -1;
        float gain_l = 1.f, gain_r = 1.f;  // the pan of an effect
    };
    struct Entry {
        std::string name;
        const float* data = nullptr;
        int32_t length = 0;
        const Song* song = nullptr;
    };

    Voice* find(SoundHandle h);
    const Voice* find(SoundHandle h) const;
    void release(Voice& v);
    void render(Voice& v, int n);
    bool skip_effect(Voice& v, int n);
    void duck(int n);  // adds the tracks, ducked, into the bus

    std::vector<Entry> entries_;
    std::array<Voice, kVoices> voices_{};
    std::array<std::unique_ptr<MusicPlayer>, kMusicVoices> players_;
    std::array<bool, kMusicVoices> player_busy_{};
    std::array<std::pair<uint32_t, int>, kRecent> recent_{};
    uint32_t next_id_ = 1;
    mutable std::mutex mu_;

    // Master bus: a peak limiter that leaves anything under its threshold untouched, then a
    // soft clip, so no pile-up of sounds can clip the output.
    float limit_env_ = 0.f;
    float bus_peak_ = 0.f;
    float bus_l_[kChunk] = {}, bus_r_[kChunk] = {};
    // Tracks are mixed apart and ducked under loud effects: an envelope follows the effects'
    // peak, and past a threshold the tracks' gain slides down (at most about 5 dB) so a big
    // explosion is heard over the music. Nothing is ducked while the effects stay quiet, so
    // a track alone, or with small sounds, plays bit for bit.
    float music_l_[kChunk] = {}, music_r_[kChunk] = {};
    float duck_env_ = 0.f;
    float duck_ = 1.f;
    float music_gain_ = 1.f, effects_gain_ = 1.f;
    float tmp_l_[kChunk] = {}, tmp_r_[kChunk] = {};
};

}  // namespace sw::sound
