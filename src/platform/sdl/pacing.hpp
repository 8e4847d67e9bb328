// The game's fixed 60 Hz step against a real clock, whatever the display does, and the pacer
// that lets a 60 Hz display's vsync pace the loop instead.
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

// A display within this much of 60 Hz is paced by its vsync (59.94 Hz televisions included).
inline bool vsync_can_pace(bool vsync, double display_hz) { return vsync && display_hz >= 58.5 && display_hz <= 61.5; }

// One display frame, one step. A sleep of our own against a display that waits for its vsync
// anyway beats with it: now and then a display frame shows no new step and the next shows two,
// which reads as a stutter in the scroll. So when vsync runs at about 60 Hz every presented
// frame gets exactly one step, and real time is only watched for drift: a display a little
// slower than 60 Hz (59.94) gets a second step once the game has fallen a whole step behind
// (every 17 s), a little faster one skips a step once it is a whole step ahead. A display
// that turns out to be much faster than it said (a driver that ignores vsync, a 144 Hz screen
// reported as 60) hands the pacing back to the own clock for good.
class Pacer {
public:
    Pacer(uint64_t frequency, uint64_t now, bool vsync_paced)
        : clock_(frequency, now), vsync_(vsync_paced), last_(now) {}

    // Steps to run before drawing the display frame that starts at `now`.
    int advance(uint64_t now) {
        if (!vsync_) return clock_.advance(now);
        const int64_t step = int64_t(clock_.frequency());
        if (!synced_) {
            // The first frame (or the first after a reset) is where the count starts: one step.
            synced_ = true;
            last_ = now;
            debt_ = step;
        }
        if (now > last_) debt_ += int64_t((now - last_) * FixedStep::rate);
        last_ = now;
        if (debt_ > FixedStep::max_catch_up * step) {
            // A stall: run what may be run at once and forget the rest, as the own clock does.
            debt_ = 0;
            return FixedStep::max_catch_up;
        }
        // One step is owed for this frame (debt about one step): a whole step more behind
        // takes two, a whole step ahead takes none.
        const int steps = debt_ >= 2 * step ? 2 : debt_ < 0 ? 0 : 1;
        debt_ -= steps * step;
        // More than a few frames without a step in two seconds: the display runs well above
        // 60 Hz, and the own clock paces from here on.
        if (++window_frames_ > watch_frames) window_frames_ = window_skips_ = 0;
        if (steps == 0 && ++window_skips_ > watch_skips) {
            vsync_ = false;
            clock_.reset(now);
        }
        return steps;
    }
    // Clock ticks to sleep before the next display frame: none when vsync paces, the present
    // waits for the display.
    uint64_t ticks_to_next(uint64_t now) const { return vsync_ ? 0 : clock_.ticks_to_next(now); }
    // Back from a hidden window: no steps are owed.
    void reset(uint64_t now) {
        clock_.reset(now);
        last_ = now;
        synced_ = false;
        window_frames_ = window_skips_ = 0;
    }
    bool vsync_paced() const { return vsync_; }
    uint64_t frequency() const { return clock_.frequency(); }

private:
    FixedStep clock_;
    bool vsync_;
    uint64_t last_;
    // Real time times the rate, less the steps run times the frequency: above 0 the game is
    // behind the clock, below 0 ahead of it.
    int64_t debt_ = 0;
    bool synced_ = false;
    static constexpr int watch_frames = 120, watch_skips = 3;
    int window_frames_ = 0, window_skips_ = 0;
};

}  // namespace sw::sdl
