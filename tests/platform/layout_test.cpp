// Where the view sits in a window, how pointer positions come back through the bars, the
// window sizes the title steps through, and the fixed step against the clock.
#include <gtest/gtest.h>

#include "engine/letterbox.hpp"
#include "platform/sdl/input.hpp"
#include "platform/sdl/pacing.hpp"
#include "platform/sdl/window_size.hpp"

namespace sw::sdl {
namespace {

struct BoxCase {
    int win_w, win_h;
    int x, y, w, h;
    double scale;
};

TEST(Letterbox, PlacesTheViewWholeNumberScaledWhenItFits) {
    const BoxCase cases[] = {
        {480, 800, 0, 0, 480, 800, 2},       // exactly 2x
        {1000, 800, 260, 0, 480, 800, 2},    // bars left and right
        {480, 1000, 0, 100, 480, 800, 2},    // bars above and below
        {700, 1100, 110, 150, 480, 800, 2},  // 2.75x would fit: 2x, centred
        {1920, 1080, 720, 140, 480, 800, 2},  // a desktop in fullscreen
        {200, 300, 10, 0, 180, 300, 0.75},   // smaller than the view: shrunk, not whole
    };
    for (const BoxCase& c : cases) {
        const Letterbox b = Letterbox::fit(c.win_w, c.win_h);
        SCOPED_TRACE(std::to_string(c.win_w) + "x" + std::to_string(c.win_h));
        EXPECT_EQ(b.x, c.x);
        EXPECT_EQ(b.y, c.y);
        EXPECT_EQ(b.w, c.w);
        EXPECT_EQ(b.h, c.h);
        EXPECT_DOUBLE_EQ(b.scale, c.scale);
    }
}

SDL_Event mouse_motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = 0;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

struct PointCase {
    int win_w, win_h;
    int wx, wy;       // window pixels
    float vx, vy;     // view pixels
};

TEST(Letterbox, PointerPositionsMapThroughTheBars) {
    const PointCase cases[] = {
        {480, 800, 0, 0, 0, 0},
        {480, 800, 240, 400, 120, 200},
        {1000, 800, 260, 0, 0, 0},        // the view's top-left corner, right of the left bar
        {1000, 800, 740, 800, 240, 400},
        {1000, 800, 130, 400, -65, 200},  // on the left bar: outside the view
        {480, 1000, 240, 100, 120, 0},
        {480, 1000, 240, 950, 120, 425},  // on the bottom bar
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.win_w) + "x" + std::to_string(c.win_h) + " at " + std::to_string(c.wx) + "," +
                     std::to_string(c.wy));
        InputDevices dev;
        dev.set_view_box(Letterbox::fit(c.win_w, c.win_h), c.win_w, c.win_h);
        InputState in;
        dev.handle(mouse_motion(c.wx, c.wy));
        dev.apply(in);
        EXPECT_FLOAT_EQ(in.pointer[0].x, c.vx);
        EXPECT_FLOAT_EQ(in.pointer[0].y, c.vy);

        // A finger at the same spot (SDL gives fingers as fractions of the window).
        dev.handle(finger(SDL_FINGERDOWN, 7, float(c.wx) / float(c.win_w), float(c.wy) / float(c.win_h)));
        dev.apply(in);
        EXPECT_NEAR(in.pointer[0].x, c.vx, 1e-3);
        EXPECT_NEAR(in.pointer[0].y, c.vy, 1e-3);
        EXPECT_TRUE(in.pointer[0].left.pressed);
    }
}

TEST(WindowSize, HandEditedSizesAreKeptSaneAndFitTheDesktop) {
    EXPECT_EQ(sane_window_size({480, 800}), (Size{480, 800}));
    EXPECT_EQ(sane_window_size({0, -5}), (Size{240, 400}));
    EXPECT_EQ(sane_window_size({100000, 100000}), (Size{8192, 8192}));
    const Size desktop{1920, 1040};
    EXPECT_EQ(fit_desktop({480, 800}, desktop), (Size{480, 800}));
    EXPECT_EQ(fit_desktop({1000, 700}, desktop), (Size{1000, 700}));  // any shape that fits is kept
    EXPECT_EQ(fit_desktop({8192, 8192}, desktop), (Size{480, 800}));  // the largest whole scale
    EXPECT_EQ(fit_desktop({480, 800}, {1366, 740}), (Size{240, 400}));
    EXPECT_EQ(fit_desktop({480, 800}, {200, 300}), (Size{240, 400}));  // never below 1x
    EXPECT_EQ(fit_desktop({8192, 8192}, {0, 0}), (Size{8192, 8192}));  // desktop unknown
}

TEST(WindowSize, TitleStepsWalkWholeScalesWithinTheDesktop) {
    const Size desktop{1920, 1040};  // fits 2x (800 high), not 3x (1200)
    EXPECT_EQ(max_window_scale(desktop), 2);
    EXPECT_EQ(step_window_scale({480, 800}, -1, desktop), (Size{240, 400}));
    EXPECT_EQ(step_window_scale({240, 400}, -1, desktop), (Size{240, 400}));  // 1x is the floor
    EXPECT_EQ(step_window_scale({240, 400}, +1, desktop), (Size{480, 800}));
    EXPECT_EQ(step_window_scale({480, 800}, +1, desktop), (Size{480, 800}));  // the desktop is the ceiling
    // A window resized by hand between scales: down goes to the whole scale it holds.
    EXPECT_EQ(step_window_scale({600, 900}, -1, desktop), (Size{480, 800}));
    EXPECT_EQ(step_window_scale({600, 900}, +1, {3840, 2100}), (Size{720, 1200}));
}

// One million ticks a second makes the arithmetic easy to follow.
constexpr uint64_t hz = 1000000;

uint64_t run_display(FixedStep& clock, double display_hz, double seconds, int* most_in_one = nullptr) {
    uint64_t steps = 0;
    const auto frames = uint64_t(display_hz * seconds + 0.5);
    for (uint64_t k = 1; k <= frames; ++k) {
        const int n = clock.advance(uint64_t(double(k) * double(hz) / display_hz));
        if (most_in_one) *most_in_one = std::max(*most_in_one, n);
        steps += uint64_t(n);
    }
    return steps;
}

TEST(FixedStep, SixtyStepsASecondWhateverTheDisplay) {
    for (const double display : {144.0, 60.0, 59.94, 30.0, 1000.0}) {
        SCOPED_TRACE(display);
        FixedStep clock(hz, 0);
        int most = 0;
        const double seconds = 100;
        const uint64_t steps = run_display(clock, display, seconds, &most);
        // No drift: exactly 60 a second, give or take the step that is under way.
        EXPECT_NEAR(double(steps), 60 * seconds, 1.0);
        EXPECT_LE(most, int(60 / display) + 1);
    }
}

TEST(FixedStep, SlowFramesCatchUpButLongStallsAreForgiven) {
    FixedStep clock(hz, 0);
    EXPECT_EQ(clock.advance(50000), 3);   // a 50 ms frame: three steps, 0.0 of a step left
    EXPECT_EQ(clock.advance(58333), 0);   // 8.3 ms later: half a step owed
    EXPECT_EQ(clock.advance(66667), 1);
    // A two-second stall: five steps at most, the rest is dropped.
    EXPECT_EQ(clock.advance(2066667), FixedStep::max_catch_up);
    EXPECT_EQ(clock.advance(2066667 + 16667), 1);
    EXPECT_EQ(clock.advance(2066667 + 16667 + 1000), 0);
}

TEST(FixedStep, TellsHowLongToSleepAndForgetsTimeAway) {
    FixedStep clock(hz, 0);
    EXPECT_EQ(clock.ticks_to_next(0), 16667u);
    EXPECT_EQ(clock.ticks_to_next(10000), 6667u);
    EXPECT_EQ(clock.ticks_to_next(20000), 0u);
    EXPECT_EQ(clock.advance(20000), 1);
    EXPECT_EQ(clock.ticks_to_next(20000), 13334u);
    clock.reset(5000000);  // back from a minimised window
    EXPECT_EQ(clock.advance(5000000 + 10000), 0);
}

}  // namespace
}  // namespace sw::sdl

namespace sw::sdl {
namespace {

TEST(Letterbox, PointerPositionsMapBackThroughTheTurn) {
    struct TurnCase {
        int win_w, win_h;
        ScaleMode mode;
        int rotation;
        int wx, wy;
        float vx, vy;
    };
    const TurnCase cases[] = {
        // 90: the view's top-left corner at the window's top-right, its top down the right edge.
        {800, 480, ScaleMode::integer, 90, 800, 0, 0, 0},
        {800, 480, ScaleMode::integer, 90, 0, 0, 0, 400},     // the bottom-left corner
        {800, 480, ScaleMode::integer, 90, 0, 480, 240, 400},  // the bottom-right corner
        {800, 480, ScaleMode::integer, 90, 400, 240, 120, 200},
        // 270: the top down the left edge, the view's left along the bottom.
        {800, 480, ScaleMode::integer, 270, 0, 480, 0, 0},
        {800, 480, ScaleMode::integer, 270, 800, 0, 240, 400},
        {800, 480, ScaleMode::integer, 270, 200, 240, 120, 100},
        // Fit on a 1920 x 1080 screen turned: 4.5x, no bars above or below.
        {1920, 1080, ScaleMode::fit, 90, 1860, 0, 0, 0},
        {1920, 1080, ScaleMode::fit, 90, 60, 1080, 240, 400},
        {1920, 1080, ScaleMode::fit, 0, 636, 540, 0, 200},  // upright fit: 2.7x
        {1920, 1080, ScaleMode::fit, 0, 30, 540, -224.444444f, 200},  // on a bar: outside the view
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.win_w) + "x" + std::to_string(c.win_h) + " turned " +
                     std::to_string(c.rotation) + " at " + std::to_string(c.wx) + "," + std::to_string(c.wy));
        InputDevices dev;
        dev.set_view_box(Letterbox::place(c.win_w, c.win_h, c.mode, c.rotation), c.win_w, c.win_h);
        InputState in;
        dev.handle(mouse_motion(c.wx, c.wy));
        dev.apply(in);
        EXPECT_NEAR(in.pointer[0].x, c.vx, 1e-3);
        EXPECT_NEAR(in.pointer[0].y, c.vy, 1e-3);
        // A touch at the same spot comes through the same turn.
        dev.handle(finger(SDL_FINGERDOWN, 3, float(c.wx) / float(c.win_w), float(c.wy) / float(c.win_h)));
        dev.apply(in);
        EXPECT_NEAR(in.pointer[0].x, c.vx, 2e-2);
        EXPECT_NEAR(in.pointer[0].y, c.vy, 2e-2);
    }
}

TEST(Letterbox, SaveValuesAndWordsReadAsTheDefaultWhenUnknown) {
    EXPECT_EQ(scale_mode_of(1), ScaleMode::fit);
    for (const double v : {0.0, 2.0, -1.0, 0.5}) EXPECT_EQ(scale_mode_of(v), ScaleMode::integer) << v;
    EXPECT_EQ(rotation_of(90), 90);
    EXPECT_EQ(rotation_of(270), 270);
    for (const double v : {0.0, 180.0, 45.0, -90.0, 1e9}) EXPECT_EQ(rotation_of(v), 0) << v;
    EXPECT_EQ(next_rotation(0), 90);
    EXPECT_EQ(next_rotation(90), 270);
    EXPECT_EQ(next_rotation(270), 0);
    EXPECT_EQ(next_scale_mode(next_scale_mode(ScaleMode::integer)), ScaleMode::integer);
    int r = 5;
    EXPECT_FALSE(parse_rotation("180", r));
    EXPECT_EQ(r, 5);
}

struct PaceRun {
    uint64_t steps = 0;
    int zero = 0, two_or_more = 0;
    int most = 0;
};

// A display presenting at `display_hz`, its frames timed with a little jitter (a present never
// returns at exactly the same point of the display's cycle), paced as the window paces it.
PaceRun run_vsync(double display_hz, double reported_hz, double seconds) {
    Pacer pacer(hz, 0, vsync_can_pace(true, reported_hz));
    PaceRun run;
    const auto frames = uint64_t(display_hz * seconds + 0.5);
    for (uint64_t k = 1; k <= frames; ++k) {
        const double jitter = double((k * 7919) % 11) * 150.0 - 750.0;  // up to 0.75 ms either way
        const int n = pacer.advance(uint64_t(double(k) * double(hz) / display_hz + jitter + 1000));
        run.steps += uint64_t(n);
        run.zero += n == 0;
        run.two_or_more += n >= 2;
        run.most = std::max(run.most, n);
    }
    return run;
}

TEST(Pacer, A60HzVsyncGivesEveryDisplayFrameOneStep) {
    const PaceRun run = run_vsync(60, 60, 100);
    EXPECT_EQ(run.zero, 0);
    EXPECT_EQ(run.two_or_more, 0);
    EXPECT_NEAR(double(run.steps), 6000, 1);
}

TEST(Pacer, NoDriftWhateverTheDisplay) {
    struct Case {
        double display_hz, reported_hz;
        bool vsync_paced;  // still paced by vsync at the end
        int most;          // most steps in one display frame
    };
    const Case cases[] = {
        {59.94, 59, true, 2},   // a whole step behind every 17 s: one display frame in 1000 gets two
        {60.05, 60, true, 1},   // a little fast: now and then a frame without a step
        {75, 75, false, 1},     // the own clock: some frames show no new step, none two
        {144, 144, false, 1},
        {144, 60, false, 1},    // says 60, runs at 144 (or ignores vsync): the own clock takes over
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display_hz);
        const PaceRun run = run_vsync(c.display_hz, c.reported_hz, 100);
        EXPECT_NEAR(double(run.steps), 6000, 2);
        EXPECT_LE(run.most, c.most);
        if (c.display_hz == 59.94) {
            EXPECT_LE(run.two_or_more, 7);
        }
    }
    // Whether the pacing is vsync's at the end of the run.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display_hz);
        Pacer pacer(hz, 0, vsync_can_pace(true, c.reported_hz));
        for (uint64_t k = 1; k <= uint64_t(c.display_hz * 10); ++k) pacer.advance(uint64_t(double(k) * hz / c.display_hz));
        EXPECT_EQ(pacer.vsync_paced(), c.vsync_paced);
    }
}

TEST(Pacer, AStallUnderVsyncIsForgivenLikeTheOwnClocks) {
    Pacer pacer(hz, 0, true);
    EXPECT_EQ(pacer.advance(16667), 1);
    EXPECT_EQ(pacer.advance(2016667), FixedStep::max_catch_up);  // two seconds away
    EXPECT_EQ(pacer.advance(2033333), 1);
    EXPECT_EQ(pacer.advance(2050000), 1);
    EXPECT_TRUE(pacer.vsync_paced());
}

}  // namespace
}  // namespace sw::sdl
