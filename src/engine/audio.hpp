// The audio mixer as the game sees it: start a named sound with a priority and a loop flag,
// get a handle, act on the handle. A handle that was never set, or whose sound has ended, is
// harmless: every action on it does nothing.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace sw {

struct SoundHandle {
    uint32_t id = 0;  // 0: empty
    bool empty() const { return id == 0; }
    friend bool operator==(SoundHandle, SoundHandle) = default;
};

enum class SoundState : uint8_t { Empty, Playing, Paused, Stopped };

// The pan of a sound at x across a field `width` wide, for an output that pans by balance (the
// near side at full level, the far side at 1 - |pan|). At either edge the far side is 9 dB
// down: the sound is clearly placed yet still heard on both speakers.
inline constexpr float kEdgePan = 0.645f;  // 1 - 10^(-9 / 20)
inline float pan_across(double x, double width) {
    const double p = 2 * x / width - 1;
    return static_cast<float>((p < -1 ? -1 : p > 1 ? 1 : p) * kEdgePan);
}

inline const char* to_string(SoundState s) {
    switch (s) {
        case SoundState::Playing: return "playing";
        case SoundState::Paused: return "paused";
        case SoundState::Stopped: return "stopped";
        case SoundState::Empty: break;
    }
    return "empty";
}

class AudioOut {
public:
    virtual ~AudioOut() = default;
    // Starts the named effect or track. An unknown name gives an empty handle.
    virtual SoundHandle play(std::string_view asset, int priority, bool loop) = 0;
    // The same, placed in the stereo field: pan -1 is hard left, 0 the centre, 1 hard right.
    // An output that cannot place sounds plays it as play() does.
    virtual SoundHandle play_at(std::string_view asset, int priority, bool loop, float pan) {
        (void)pan;
        return play(asset, priority, loop);
    }
    virtual void stop(SoundHandle h) = 0;
    virtual void pause(SoundHandle h) = 0;
    virtual void resume(SoundHandle h) = 0;
    // Lowers the gain to silence over ms milliseconds; a fade never raises the gain.
    virtual void fade_out(SoundHandle h, int ms) = 0;
    // Empty for a handle never set; Stopped for one that was stopped or has ended.
    virtual SoundState state(SoundHandle h) const = 0;
    virtual float gain(SoundHandle h) const = 0;
    // The asset a handle was started with ("" for the empty handle).
    virtual std::string asset(SoundHandle h) const = 0;
    // Whether it has an effect or track of that name. A device that cannot tell says yes.
    virtual bool knows(std::string_view) const { return true; }
};

// Plays nothing; every handle it gives is empty. For tests that don't listen.
class SilentAudio final : public AudioOut {
public:
    SoundHandle play(std::string_view, int, bool) override { return {}; }
    void stop(SoundHandle) override {}
    void pause(SoundHandle) override {}
    void resume(SoundHandle) override {}
    void fade_out(SoundHandle, int) override {}
    SoundState state(SoundHandle) const override { return SoundState::Empty; }
    float gain(SoundHandle) const override { return 0; }
    std::string asset(SoundHandle) const override { return {}; }
};

}  // namespace sw
