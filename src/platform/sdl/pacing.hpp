// The game's fixed 60 Hz step against a real clock, whatever the display does.
//
// Time is kept in whole clock ticks times the step rate, so no rounding creeps in: a 144 Hz
// display, no vsync, or one slow frame all step the game exactly 60 times per second of clock.
// After a long stall (a dragged window, a breakpoint) the game runs at most `max_catch_up`
// steps at once and forgets the rest, rather than racing to catch up.
#pragma once
#include <cstdint>

namespace sw::sdl {

class FixedStep {
public:
    static constexpr uint64_t rate = 60;
    static constexpr int max_catch_up = 5;

    // `frequency`: clock ticks per second (SDL_GetPerformanceFrequency()).
    FixedStep(uint64_t frequency, uint64_t now) : frequency_(frequency ? frequency : 1), last_(now) {}

    // Steps due since the last call.
    int advance(uint64_t now) {
        if (now > last_) acc_ += (now - last_) * rate;
        last_ = now;
        uint64_t due = acc_ / frequency_;
        if (due > uint64_t(max_catch_up)) {
            acc_ %= frequency_;  // the backlog is dropped; the part-step already begun is kept
            due = uint64_t(max_catch_up);
        } else {
            acc_ -= due * frequency_;
        }
        return int(due);
    }
    // Clock ticks from `now` until the next step is due (0 when one is due already).
    uint64_t ticks_to_next(uint64_t now) const {
        const uint64_t acc = acc_ + (now > last_ ? (now - last_) * rate : 0);
        return acc >= frequency_ ? 0 : (frequency_ - acc + rate - 1) / rate;
    }
    // Starts counting afresh (after the window was hidden): no steps are owed.
    void reset(uint64_t now) {
        last_ = now;
        acc_ = 0;
    }
    uint64_t frequency() const { return frequency_; }

private:
    uint64_t frequency_;
    uint64_t last_;
    uint64_t acc_ = 0;  // ticks * rate not yet stepped; always below frequency_ after advance()
};

}  // namespace sw::sdl
