/*
 * Turns play requests into voices and mixes the voices into limited stereo. Starting a sound
 * claims a voice slot, and for a track also one of the music players; the id in the returned
 * handle is how later calls find that voice, and they do nothing once it has ended. The mixing
 * loop works chunk by chunk under the lock: voices render into an effects bus and a music bus, the
 * music is ducked by the effects' level and added in, then the sum is limited and soft-clipped.
 * Voice state is shared between threads, so it is touched only with the mutex held.
 */
#include "sound/mixer.hpp"

#include <algorithm>
#include <cmath>

#include "sound/assets.hpp"
#include "sound/dsp.hpp"
#include "sound/music.hpp"
#include "sound/sfx.hpp"

namespace sw::sound {

static_assert(Mixer::kChunk <= MusicPlayer::kBlock, "a track renders one mixer chunk at a time");

namespace {
// Limiter: below 0.8 the bus passes bit for bit; above, the gain follows the peak down within
// about a millisecond and recovers over about 150 ms. The soft clip catches what the attack
// lets through and never reaches full scale.
constexpr float kLimit = 0.8f;
constexpr float kCeiling = 0.99f;
// One-pole steps per sample: 0.8 ms is 38.4 samples, so each sample closes about 2.6 % of the gap
// to the peak.
const float kAttack = 1.f - std::exp(-1.f / (0.0008f * 48000.f));
const float kRelease = std::exp(-1.f / (0.15f * 48000.f));

// Ducking: the effects' envelope follows their peak chunk by chunk, rising over ~30 ms (so a
// short pop hardly moves it and a blast that lasts does) and falling over ~250 ms; above
// kDuckFrom the tracks' gain aims at kDuckFrom / env, never under kDuckFloor (-5 dB), reached
// within ~15 ms and released over ~250 ms, sample by sample.
constexpr float kDuckFrom = 0.2f;
constexpr float kDuckFloor = 0.56f;
// The 64 is the mixer's chunk length, because this envelope moves once per chunk and not per
// sample; changing kChunk alone would change the ducking times.
const float kDuckEnvRise = 1.f - std::exp(-64.f / (0.03f * 48000.f));
const float kDuckEnvFall = std::exp(-64.f / (0.25f * 48000.f));
const float kDuckDown = 1.f - std::exp(-1.f / (0.015f * 48000.f));
const float kDuckUp = 1.f - std::exp(-1.f / (0.25f * 48000.f));

// The curve meets the straight part at 0.8 with the same slope, so there is no kink there. An
// input of 1.0 comes out at about 0.949.
inline float soft_clip(float x) {
    const float a = std::fabs(x);
    if (a <= kLimit) return x;
    const float room = kCeiling - kLimit;
    const float y = kLimit + room * std::tanh((a - kLimit) / room);
    return x < 0 ? -y : y;
}
}  // namespace

// Entries keep the order of asset_names(), and point at the effects' samples and the songs without
// copying them, so those tables must outlive the mixer.
Mixer::Mixer() {
    const auto& names = asset_names();
    entries_.reserve(names.size());
    for (const auto& n : names) {
        Entry e;
        e.name = n;
        if (const Effect* fx = find_effect(n)) {
            e.data = fx->samples.data();
            e.length = static_cast<int32_t>(fx->samples.size());
        } else {
            e.song = find_song(n);
        }
        entries_.push_back(std::move(e));
    }
    for (auto& p : players_) p = std::make_unique<MusicPlayer>();
}

Mixer::~Mixer() = default;

// The caller holds mu_, and the pointer is good only until it lets go: the slot may then be freed
// or reused by another sound.
Mixer::Voice* Mixer::find(SoundHandle h) {
    if (h.empty()) return nullptr;
    for (auto& v : voices_)
        if (v.id == h.id) return &v;
    return nullptr;
}

const Mixer::Voice* Mixer::find(SoundHandle h) const {
    if (h.empty()) return nullptr;
    for (const auto& v : voices_)
        if (v.id == h.id) return &v;
    return nullptr;
}

// The caller holds mu_. The player is given back first, since wiping the voice forgets which one
// it had.
void Mixer::release(Voice& v) {
    if (v.player >= 0) player_busy_[v.player] = false;
    v = Voice{};
}

// Needs no lock, as the entries do not change after the constructor.
bool Mixer::knows(std::string_view asset) const {
    for (const Entry& e : entries_)
        if (e.name == asset) return true;
    return false;
}

SoundHandle Mixer::play(std::string_view asset, int priority, bool loop) { return play_at(asset, priority, loop, 0.f); }

SoundHandle Mixer::play_at(std::string_view asset, int priority, bool loop, float pan) {
    int idx = -1;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].name == asset) idx = static_cast<int>(i);
    if (idx < 0) return {};
    const Entry& e = entries_[idx];
    const bool music = e.song != nullptr;
    // An empty effect must not get a voice: looped, it would wrap to position 0 and read a sample
    // that is not there.
    if (!music && e.length == 0) return {};

    std::lock_guard lock(mu_);
    Voice* slot = nullptr;
    for (auto& v : voices_)
        if (v.id == 0) {
            slot = &v;
            break;
        }
    int player = -1;
    if (music)
        for (int p = 0; p < kMusicVoices; ++p)
            if (!player_busy_[p]) {
                player = p;
                break;
            }
    if (!slot || (music && player < 0)) {
        // Out of voices (or of track players): the weakest, then oldest, voice makes room.
        Voice* victim = nullptr;
        for (auto& v : voices_) {
            // With all players busy, a new track can only replace another track, even if a weaker
            // effect is playing. At equal priority the playing voice gives way; only a strictly
            // higher one refuses the newcomer.
            if (v.id == 0 || (music && player < 0 && v.player < 0)) continue;
            if (!victim || v.priority < victim->priority || (v.priority == victim->priority && v.id < victim->id))
                victim = &v;
        }
        if (!victim || victim->priority > priority) return {};
        // Read before release() wipes the victim; release() also marks the player free, so it is
        // claimed again below.
        if (music && player < 0) player = victim->player;
        release(*victim);
        if (music && player >= 0) player_busy_[player] = true;  // keep it for the new track
        if (!slot) slot = victim;
    } else if (music) {
        player_busy_[player] = true;
    }

    Voice& v = *slot;
    v = Voice{};
    v.id = next_id_++;
    // Id 0 means a free voice or an empty handle, so the counter skips it when it wraps.
    if (next_id_ == 0) next_id_ = 1;
    v.asset = idx;
    v.priority = priority;
    v.loop = loop;
    if (music) {
        v.player = player;
        players_[player]->start(e.song, loop);
    } else {
        v.data = e.data;
        v.length = e.length;
        // clamp would let a NaN through, so anything not finite plays centred. A pan of 0.5 gives
        // 0.5 on the left and 1 on the right.
        pan = std::isfinite(pan) ? std::clamp(pan, -1.f, 1.f) : 0.f;
        v.gain_l = std::min(1.f, 1.f - pan);
        v.gain_r = std::min(1.f, 1.f + pan);
    }
    // A ring indexed by id: id 300 lands in slot 44 and is overwritten by id 556. Storing the id
    // beside the asset lets asset() tell the two apart.
    recent_[v.id % kRecent] = {v.id, idx};
    return SoundHandle{v.id};
}

void Mixer::stop(SoundHandle h) {
    std::lock_guard lock(mu_);
    if (Voice* v = find(h)) release(*v);
}

void Mixer::pause(SoundHandle h) {
    std::lock_guard lock(mu_);
    if (Voice* v = find(h)) v->paused = true;
}

void Mixer::resume(SoundHandle h) {
    std::lock_guard lock(mu_);
    if (Voice* v = find(h)) v->paused = false;
}

void Mixer::fade_out(SoundHandle h, int ms) {
    std::lock_guard lock(mu_);
    Voice* v = find(h);
    if (!v) return;
    if (ms <= 0) {
        release(*v);
        return;
    }
    // Measured from the present gain: from 1 over 500 ms the step is 1/24000 a frame. Keeping the
    // larger step means a later, longer fade cannot slow a running one.
    const float step = v->fade / (static_cast<float>(ms) * kRate / 1000.f);
    v->fade_step = std::max(v->fade_step, step);
}

SoundState Mixer::state(SoundHandle h) const {
    if (h.empty()) return SoundState::Empty;
    std::lock_guard lock(mu_);
    if (const Voice* v = find(h)) return v->paused ? SoundState::Paused : SoundState::Playing;
    return h.id < next_id_ ? SoundState::Stopped : SoundState::Empty;
}

float Mixer::gain(SoundHandle h) const {
    std::lock_guard lock(mu_);
    const Voice* v = find(h);
    return v ? v->fade : 0.f;
}

std::string Mixer::asset(SoundHandle h) const {
    if (h.empty()) return {};
    std::lock_guard lock(mu_);
    if (const Voice* v = find(h)) return entries_[v->asset].name;
    const auto& r = recent_[h.id % kRecent];
    return r.first == h.id ? entries_[r.second].name : std::string{};
}

int Mixer::voices_in_use() const {
    std::lock_guard lock(mu_);
    int n = 0;
    for (const auto& v : voices_) n += v.id != 0;
    return n;
}

float Mixer::bus_peak() const {
    std::lock_guard lock(mu_);
    return bus_peak_;
}

// Advances one voice by n frames, at most kChunk, with mu_ held. A muted bus takes the skipping
// paths, where position and fade still move on, so sounds end on time and come back in the right
// place.
void Mixer::render(Voice& v, int n) {
    float g = v.fade;
    const float step = v.fade_step;
    bool ended = false;
    if (v.player >= 0 && music_gain_ <= 0.f) {
        ended = !players_[v.player]->skip(n);
        if (step > 0) g = std::max(0.f, g - step * float(n));
    } else if (v.player < 0 && effects_gain_ <= 0.f) {
        ended = skip_effect(v, n);
        if (step > 0) g = std::max(0.f, g - step * float(n));
    } else if (v.player >= 0) {
        std::fill(tmp_l_, tmp_l_ + n, 0.f);
        std::fill(tmp_r_, tmp_r_ + n, 0.f);
        ended = !players_[v.player]->render(tmp_l_, tmp_r_, n);
        for (int i = 0; i < n; ++i) {
            music_l_[i] += tmp_l_[i] * g;
            music_r_[i] += tmp_r_[i] * g;
            if (step > 0) g = std::max(0.f, g - step);
        }
    } else {
        // The effects' volume goes in here, before duck() measures the bus, so effects turned down
        // also duck the music less. The music volume waits until duck().
        const float gl = v.gain_l * effects_gain_, gr = v.gain_r * effects_gain_;
        for (int i = 0; i < n; ++i) {
            if (v.pos >= v.length) {
                if (!v.loop) {
                    ended = true;
                    break;
                }
                v.pos = 0;
            }
            const float s = v.data[v.pos++] * g;
            bus_l_[i] += s * gl;
            bus_r_[i] += s * gr;
            if (step > 0) g = std::max(0.f, g - step);
        }
        // An effect whose last sample ends the chunk frees its voice now instead of holding it for
        // another chunk.
        if (!v.loop && v.pos >= v.length) ended = true;
    }
    v.fade = g;
    if (ended || (step > 0 && g <= 0.f)) release(v);
}

// An effect moved n frames on unheard; true once it has ended.
bool Mixer::skip_effect(Voice& v, int n) {
    if (v.length <= 0) return true;
    if (v.loop) {
        // At position 990 of 1000, 64 frames on is 54, where the audible path would be too.
        v.pos = int32_t((int64_t(v.pos) + n) % v.length);
        return false;
    }
    v.pos = int32_t(std::min<int64_t>(int64_t(v.pos) + n, v.length));
    return v.pos >= v.length;
}

void Mixer::set_volumes(float music, float effects) {
    std::lock_guard lock(mu_);
    music_gain_ = std::clamp(music, 0.f, 1.f);
    effects_gain_ = std::clamp(effects, 0.f, 1.f);
}

// Runs after all voices have rendered, while the bus still holds effects alone. An envelope of
// 0.25 aims the music at 0.8; one of 0.4 would give 0.5 and is held at 0.56.
void Mixer::duck(int n) {
    float fx_peak = 0.f;
    for (int i = 0; i < n; ++i) fx_peak = std::max({fx_peak, std::fabs(bus_l_[i]), std::fabs(bus_r_[i])});
    duck_env_ = fx_peak > duck_env_ ? duck_env_ + (fx_peak - duck_env_) * kDuckEnvRise : std::max(fx_peak, duck_env_ * kDuckEnvFall);
    const float target = duck_env_ > kDuckFrom ? std::max(kDuckFloor, kDuckFrom / duck_env_) : 1.f;
    for (int i = 0; i < n; ++i) {
        if (duck_ != target) {
            duck_ += (target - duck_) * (target < duck_ ? kDuckDown : kDuckUp);
            // Snapping ends the slow approach, so the gain returns to exactly 1 and quiet passages
            // play unaltered.
            if (std::fabs(duck_ - target) < 2e-3f) duck_ = target;  // a 0.02 dB step: unheard
        }
        bus_l_[i] += music_l_[i] * duck_ * music_gain_;
        bus_r_[i] += music_r_[i] * duck_ * music_gain_;
    }
}

void Mixer::mix(float* out, int frames) {
    FlushDenormals ftz;
    while (frames > 0) {
        const int n = std::min(frames, kChunk);
        {
            // Taken anew for each chunk, so the game thread can get in between; its changes are
            // heard from the next chunk.
            std::lock_guard lock(mu_);
            std::fill(bus_l_, bus_l_ + n, 0.f);
            std::fill(bus_r_, bus_r_ + n, 0.f);
            std::fill(music_l_, music_l_ + n, 0.f);
            std::fill(music_r_, music_r_ + n, 0.f);
            for (auto& v : voices_)
                if (v.id != 0 && !v.paused) render(v, n);
            duck(n);
            for (int i = 0; i < n; ++i) {
                // Both sides share one peak and one gain, so limiting does not shift the stereo
                // image. An envelope of 1.6 halves both.
                const float peak = std::max(std::fabs(bus_l_[i]), std::fabs(bus_r_[i]));
                bus_peak_ = std::max(bus_peak_, peak);
                if (peak > limit_env_) limit_env_ += (peak - limit_env_) * kAttack;
                else limit_env_ *= kRelease;
                const float gl = limit_env_ > kLimit ? kLimit / limit_env_ : 1.f;
                out[2 * i] = soft_clip(bus_l_[i] * gl);
                out[2 * i + 1] = soft_clip(bus_r_[i] * gl);
            }
        }
        out += 2 * n;
        frames -= n;
    }
}

}  // namespace sw::sound
