// The game in a real window: it opens, plays, answers the title's window-size steps, goes
// fullscreen and back, and closes. Runs on SDL's dummy video driver everywhere, and once more
// on the X display when there is one (xvfb-run -a).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/window_game.hpp"
#include "engine/storage.hpp"
#include "game/frame/game_state.hpp"
#include "game/game.hpp"
#include "game/pause/pause.hpp"
#include "platform/sdl/window_size.hpp"
#include "support/temp_folder.hpp"

namespace sw::app {
using sdl::Size;
using sdl::step_window_scale;

namespace {

class Window : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (std::string(GetParam()) == "x11" && !std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X display (scripts/test.sh --with-xvfb gives the window tests one)";
    }
    // Runs display frames until the game has stepped `steps` more times.
    static void play(WindowGame& g, uint64_t steps) {
        const uint64_t until = g.steps() + steps;
        for (int guard = 0; g.steps() < until && guard < 1000; ++guard) ASSERT_TRUE(g.frame());
    }
    // Opens the game; an X display that can't be used skips the test.
    static void open(WindowGame& g) {
        std::string error;
        if (g.open(&error)) return;
        if (std::string(GetParam()) == "x11") GTEST_SKIP() << "the X display can't be used: " << error;
        FAIL() << error;
    }
    // This run's driver and folder, seeded, silent.
    WindowOptions silent_options() const {
        WindowOptions opt;
        opt.video_driver = GetParam();
        // Other tests' windows on the same X display take the focus as they open.
        opt.pause_on_focus_loss = false;
        opt.save_dir = dir_;
        opt.seed = 1;
        opt.audio = false;
        return opt;
    }
    // One folder per test: run side by side, they must not share a save.ini.
    const test::TempFolder folder_{"window"};
    const std::string& dir_ = folder_.path;
    // The same, started in `room` (the boot when empty).
    WindowOptions silent_in(const char* room) const {
        WindowOptions opt = silent_options();
        opt.room = room;
        return opt;
    }
};

TEST_P(Window, OpensPlaysTogglesFullscreenAndCloses) {
    WindowOptions opt;
    opt.video_driver = GetParam();
    // Other tests' windows on the same X display take the focus as they open.
    opt.pause_on_focus_loss = false;
    opt.save_dir = dir_;
    opt.seed = 1;
    WindowGame g(opt);
    open(g);
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_NE(g.window(), nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(g.window()), "SKY WARDEN");
    EXPECT_TRUE(SDL_GetWindowFlags(g.window()) & SDL_WINDOW_RESIZABLE);
    EXPECT_EQ(g.world().room_info().name, std::string("rm_boost"));
    play(g, 10);
    EXPECT_FALSE(g.fullscreen());
    auto expect_letterboxed = [&](const char* when) {
        SCOPED_TRACE(when);
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(SDL_GetRenderer(g.window()), &ow, &oh);
        const Letterbox want = Letterbox::fit(ow, oh);
        EXPECT_EQ(g.view_box().x, want.x);
        EXPECT_EQ(g.view_box().y, want.y);
        EXPECT_EQ(g.view_box().w, want.w);
        EXPECT_EQ(g.view_box().h, want.h);
        EXPECT_GE(g.view_box().w, 240);
    };
    expect_letterboxed("as opened");

    // The title asks for a smaller window: 1x of the view, and the request is answered.
    game::context(g.world()).window_scale_request = -1;
    play(g, 2);
    EXPECT_EQ(game::context(g.world()).window_scale_request, 0);
    int w = 0, h = 0;
    SDL_GetWindowSize(g.window(), &w, &h);
    EXPECT_EQ(w, 240);
    EXPECT_EQ(h, 400);
    expect_letterboxed("at 1x");
    // And larger again, as far as the desktop allows.
    SDL_Rect desk{};
    SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(g.window()), &desk);
    game::context(g.world()).window_scale_request = +1;
    play(g, 2);
    SDL_GetWindowSize(g.window(), &w, &h);
    EXPECT_EQ((Size{w, h}), step_window_scale({240, 400}, +1, {desk.w, desk.h}));

    int before_w = 0, before_h = 0;
    SDL_GetWindowSize(g.window(), &before_w, &before_h);
    // F11 through SDL's own queue, as a player would press it.
    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.keysym.sym = SDLK_F11;
    f11.key.windowID = SDL_GetWindowID(g.window());
    SDL_PushEvent(&f11);
    play(g, 3);
    EXPECT_TRUE(g.fullscreen());
    expect_letterboxed("fullscreen");
    SDL_Event alt_enter = f11;
    alt_enter.key.keysym.sym = SDLK_RETURN;
    alt_enter.key.keysym.mod = KMOD_LALT;
    SDL_PushEvent(&alt_enter);
    play(g, 3);
    EXPECT_FALSE(g.fullscreen());
    // Back in the window it had, even where no window manager keeps it.
    SDL_GetWindowSize(g.window(), &w, &h);
    EXPECT_EQ((Size{w, h}), (Size{before_w, before_h}));

    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(g.window());
    SDL_PushEvent(&close);
    bool open = true;
    for (int i = 0; i < 5 && open; ++i) open = g.frame();
    EXPECT_FALSE(open);
}

// As a browser runs it: save.ini in storage the page keeps, the canvas sized by the page, and no
// sound until the player's first gesture asks for it.
TEST_P(Window, InAPageUsesItsStorageKeepsItsSizeAndStartsSoundWhenAsked) {
    // The machine may have no sound card at all: SDL's silent device opens anywhere.
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    MemoryStorage page_storage;
    page_storage.files["save.ini"] = "[common]\nwindow_width=360\nwindow_height=600\n";
    WindowOptions opt;
    opt.video_driver = GetParam();
    // Other tests' windows on the same X display take the focus as they open.
    opt.pause_on_focus_loss = false;
    opt.storage = &page_storage;
    opt.page_sized = true;
    opt.audio = false;
    opt.seed = 1;
    WindowGame g(opt);
    open(g);
    if (IsSkipped() || HasFatalFailure()) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(g.window(), &w, &h);
    EXPECT_EQ((Size{w, h}), (Size{360, 600})) << "the window size comes from the page's save.ini";
    EXPECT_FALSE(g.has_audio_device());

    // A pause menu's window-size step is taken and left alone: the page owns the canvas.
    game::context(g.world()).window_scale_request = -1;
    play(g, 2);
    EXPECT_EQ(game::context(g.world()).window_scale_request, 0);
    int w2 = 0, h2 = 0;
    SDL_GetWindowSize(g.window(), &w2, &h2);
    EXPECT_EQ((Size{w2, h2}), (Size{w, h}));

    g.start_audio();
    EXPECT_TRUE(g.has_audio_device()) << SDL_GetError();
    const uint64_t before = g.steps();
    play(g, 3);
    EXPECT_GE(g.steps(), before + 3) << "the game plays on once sound has started";
}

SDL_Event key_down(WindowGame& g, SDL_Keycode k) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    e.key.windowID = SDL_GetWindowID(g.window());
    return e;
}

TEST_P(Window, TurnsScalesAndKeepsBothInSaveIni) {
    WindowOptions opt = silent_options();
    {
        WindowGame g(opt);
        std::string error;
        if (!g.open(&error)) {
            if (std::string(GetParam()) == "x11") GTEST_SKIP() << "the X display can't be used: " << error;
            FAIL() << error;
        }
        EXPECT_EQ(g.scale_mode(), ScaleMode::integer);
        EXPECT_EQ(g.rotation(), 0);
        SDL_Event f10 = key_down(g, SDLK_F10), f9 = key_down(g, SDLK_F9), f3 = key_down(g, SDLK_F3);
        SDL_PushEvent(&f10);
        SDL_PushEvent(&f9);
        SDL_PushEvent(&f3);
        play(g, 2);
        EXPECT_EQ(g.scale_mode(), ScaleMode::fit);
        EXPECT_EQ(g.rotation(), 90);
        EXPECT_TRUE(g.overlay());
        // A turned picture wants a landscape window.
        int w = 0, h = 0;
        SDL_GetWindowSize(g.window(), &w, &h);
        EXPECT_GT(w, h);
        EXPECT_EQ(g.view_box().rotation, 90);
        play(g, 70);  // a second of figures for the overlay
        EXPECT_GE(g.frame_stats()->last_second().frames, 1);
        if (g.renderer_kind() == sdl::RendererKind::software) {
            // The software window's overlay is copied into the window's own pixels: its green
            // figures are there.
            SDL_Surface* shown = SDL_GetWindowSurface(g.window());
            ASSERT_NE(shown, nullptr);
            int green = 0;
            for (int y = 0; y < shown->h; ++y)
                for (int x = 0; x < shown->w; ++x)
                    if ((static_cast<const uint32_t*>(shown->pixels)[y * shown->pitch / 4 + x] & 0xFFFFFF) == 0x80FF80)
                        ++green;
            EXPECT_GT(green, 50);
        }
    }
    {
        // Opened again: both kept; the command line overrides them for one run.
        WindowGame g(opt);
        std::string error;
        ASSERT_TRUE(g.open(&error)) << error;
        EXPECT_EQ(g.scale_mode(), ScaleMode::fit);
        EXPECT_EQ(g.rotation(), 90);
        int w = 0, h = 0;
        SDL_GetWindowSize(g.window(), &w, &h);
        EXPECT_GT(w, h);
    }
    opt.rotation = 0;
    opt.scale_mode = ScaleMode::integer;
    WindowGame g(opt);
    std::string error;
    ASSERT_TRUE(g.open(&error)) << error;
    EXPECT_EQ(g.rotation(), 0);
    EXPECT_EQ(g.scale_mode(), ScaleMode::integer);
}

// F9 pressed while fullscreen: the window that fullscreen gives back is turned with the picture,
// at the scale it had, not the portrait window from before the turn.
TEST_P(Window, TurnedWhileFullscreenComesBackTurned) {
    WindowOptions opt = silent_options();
    WindowGame g(opt);
    open(g);
    if (IsSkipped() || HasFatalFailure()) return;
    int w0 = 0, h0 = 0;
    SDL_GetWindowSize(g.window(), &w0, &h0);
    ASSERT_LT(w0, h0);
    const SDL_Keycode keys[] = {SDLK_F11, SDLK_F9, SDLK_F11};
    for (SDL_Keycode k : keys) {
        SDL_Event e = key_down(g, k);
        SDL_PushEvent(&e);
        play(g, 2);
    }
    EXPECT_FALSE(g.fullscreen());
    EXPECT_EQ(g.rotation(), 90);
    int w = 0, h = 0;
    SDL_GetWindowSize(g.window(), &w, &h);
    EXPECT_EQ(w, h0) << "the window came back " << w << " x " << h << " for a picture turned in fullscreen";
    EXPECT_EQ(h, w0);
}

TEST_P(Window, AScriptedRunPlaysItsFramesAndQuits) {
    WindowOptions opt = silent_options();
    opt.room = "rm_stage01";
    opt.frames = 30;
    std::vector<uint64_t> asked;
    opt.script = [&](uint64_t frame, InputState& in) {
        in.new_frame();
        asked.push_back(frame);
    };
    WindowGame g(opt);
    std::string error;
    if (!g.open(&error)) {
        if (std::string(GetParam()) == "x11") GTEST_SKIP() << "the X display can't be used: " << error;
        FAIL() << error;
    }
    EXPECT_EQ(g.world().room_info().name, std::string("rm_stage01"));
    g.run();
    EXPECT_EQ(g.steps(), 30u);
    ASSERT_EQ(asked.size(), 30u);
    EXPECT_EQ(asked.front(), 1u);
    EXPECT_EQ(asked.back(), 30u);

    opt.room = "rm_nowhere";
    WindowGame bad(opt);
    EXPECT_FALSE(bad.open(&error));
    EXPECT_TRUE(bad.bad_argument());
    EXPECT_NE(error.find("rm_nowhere"), std::string::npos);
}

// Takes the keyboard away from the game as another program would: on X by giving it to a
// window of the test's own, so the X server tells the game's window it lost its focus; the
// dummy driver has no focus to lose, and is told the way the window's events tell it.
class FocusThief {
public:
    explicit FocusThief(WindowGame& g) : g_(g), x11_(SDL_GetCurrentVideoDriver() == std::string("x11")) {
        if (x11_) other_ = SDL_CreateWindow("elsewhere", 0, 0, 64, 64, SDL_WINDOW_SHOWN);
    }
    ~FocusThief() {
        if (other_) SDL_DestroyWindow(other_);
    }
    FocusThief(const FocusThief&) = delete;
    FocusThief& operator=(const FocusThief&) = delete;

    // Waits, a display frame at a time, until the game has heard of it.
    void take() { move(false); }
    void give_back() { move(true); }
    // Plays `steps` steps in focus: a window another test opens on the same display takes the
    // focus, and it is taken back; a pause menu that opened meanwhile is closed with P.
    void play_in_focus(uint64_t steps) {
        const uint64_t until = g_.steps() + steps;
        for (int guard = 0; g_.steps() < until && guard < 2000; ++guard) {
            if (!g_.has_focus() && x11_) SDL_SetWindowInputFocus(g_.window());
            if (!g_.has_focus() && !x11_) g_.focus_changed(true);
            ASSERT_TRUE(g_.frame());
        }
        const game::pause* p = g_.world().first<game::pause>();
        for (int i = 0; i < 10 && p && p->status == 3; ++i)
            for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
                SDL_Event e{};
                e.type = type;
                e.key.keysym.scancode = SDL_SCANCODE_P;
                e.key.windowID = SDL_GetWindowID(g_.window());
                SDL_PushEvent(&e);
                g_.frame();
            }
    }

private:
    void move(bool to_game) {
        if (!x11_) return g_.focus_changed(to_game);
        SDL_SetWindowInputFocus(to_game ? g_.window() : other_);
        for (int i = 0; i < 100 && g_.has_focus() != to_game; ++i) {
            SDL_Delay(5);
            g_.frame();
        }
        ASSERT_EQ(g_.has_focus(), to_game) << "the X server never moved the focus";
    }
    WindowGame& g_;
    bool x11_;
    SDL_Window* other_ = nullptr;
};

// On an X display shared with other tests, their windows take the keyboard as they open: the
// focus tests run on a display of their own (Window.FocusOnADisplayOfItsOwn gives them one).
bool shared_display() {
    return SDL_GetCurrentVideoDriver() == std::string("x11") && !std::getenv("SKYWARDEN_OWN_DISPLAY");
}

TEST_P(Window, LosingFocusInPlayOpensThePauseMenuAndElsewhereStopsTheGameWhereItStands) {
    WindowOptions opt = silent_in("rm_stage01");
    opt.pause_on_focus_loss = true;
    WindowGame g(opt);
    open(g);
    if (IsSkipped() || HasFatalFailure()) return;
    if (shared_display()) GTEST_SKIP() << "the focus tests need an X display of their own";
    FocusThief thief(g);
    thief.give_back();  // on X the new window may not have been given the keyboard yet
    thief.play_in_focus(80);  // the pause is armed from the play manager's 60th frame
    ASSERT_TRUE(game::pause_armed(g.world()));
    thief.take();
    if (HasFatalFailure()) return;
    const game::pause* p = g.world().first<game::pause>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->status, 3) << "the pause menu is open, as the pause key opens it";
    // The menu waits for the player: no step is taken while the game is away.
    const uint64_t away = g.steps();
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(g.frame());
    EXPECT_EQ(g.steps(), away);
    thief.give_back();
    play(g, 5);
    EXPECT_EQ(g.world().first<game::pause>()->status, 3) << "coming back leaves the menu open";

    // The title, away, stops where it stands and goes on from there without catching up.
    opt.room.clear();
    WindowGame t(opt);
    open(t);
    if (IsSkipped() || HasFatalFailure()) return;
    FocusThief thief2(t);
    thief2.give_back();
    thief2.play_in_focus(200);
    ASSERT_EQ(t.world().room_info().name, std::string("rm_title"));
    thief2.take();
    if (HasFatalFailure()) return;
    const uint64_t frame = t.world().frame();
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(t.frame());
    EXPECT_EQ(t.world().frame(), frame);
    SDL_Delay(100);  // six steps' worth of time away, owed to nobody
    thief2.give_back();
    ASSERT_TRUE(t.frame());
    EXPECT_LE(t.world().frame(), frame + 2);
    EXPECT_EQ(t.world().room_info().name, std::string("rm_title"));
}

TEST_P(Window, WithPauseOnFocusLossOffTheGamePlaysOnAway) {
    std::ofstream(dir_ + "/save.ini") << "[common]\npause_on_focus_loss=0\n";
    WindowOptions opt = silent_in("rm_stage01");
    opt.pause_on_focus_loss.reset();  // as save.ini says
    WindowGame g(opt);
    open(g);
    if (IsSkipped() || HasFatalFailure()) return;
    if (shared_display()) GTEST_SKIP() << "the focus tests need an X display of their own";
    FocusThief thief(g);
    thief.give_back();
    play(g, 80);
    thief.take();
    if (HasFatalFailure()) return;
    play(g, 10);
    EXPECT_EQ(g.world().first<game::pause>()->status, 1);
}

TEST_P(Window, FollowsTheOptionsAtOnceAndRemembersItsPlaceSizeAndFullscreen) {
    {
        WindowGame g(silent_in(""));
        open(g);
        if (IsSkipped() || HasFatalFailure()) return;
        play(g, 2);
        // As the options screen changes them.
        game::Settings& s = game::context(g.world()).settings;
        s.scale_mode = 1;
        s.rotation = 90;
        s.fullscreen = 1;
        play(g, 2);
        EXPECT_EQ(g.scale_mode(), ScaleMode::fit);
        EXPECT_EQ(g.rotation(), 90);
        EXPECT_TRUE(g.fullscreen());
        s.fullscreen = 0;
        s.rotation = 0;
        s.renderer = 2;  // software, from the next start
        game::write_settings(*game::context(g.world()).save, s);
        play(g, 2);
        EXPECT_FALSE(g.fullscreen());
        SDL_SetWindowSize(g.window(), 360, 600);
        SDL_SetWindowPosition(g.window(), 50, 60);
        play(g, 2);
    }
    {
        WindowGame g(silent_in(""));
        open(g);
        if (HasFatalFailure()) return;
        int w = 0, h = 0, x = 0, y = 0;
        SDL_GetWindowSize(g.window(), &w, &h);
        SDL_GetWindowPosition(g.window(), &x, &y);
        EXPECT_EQ((Size{w, h}), (Size{360, 600}));
        EXPECT_EQ(x, 50);
        EXPECT_EQ(y, 60);
        EXPECT_FALSE(g.fullscreen());
        EXPECT_EQ(g.scale_mode(), ScaleMode::fit);
        EXPECT_EQ(g.renderer_kind(), sdl::RendererKind::software);
        g.toggle_fullscreen();  // as F11 does
    }
    WindowGame g(silent_in(""));
    open(g);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(g.fullscreen()) << "fullscreen when it was left fullscreen";
    EXPECT_EQ(game::context(g.world()).settings.fullscreen, 1);
}

TEST_P(Window, KeysAreReadByPlaceAndBoundAsTheOptionsSay) {
    std::ofstream(dir_ + "/save.ini") << "[common]\nkey_fire=75\n";  // K fires
    WindowGame g(silent_in("rm_stage01"));
    open(g);
    if (IsSkipped() || HasFatalFailure()) return;
    play(g, 1);
    auto press = [&](SDL_Scancode sc, SDL_Keycode printed) {
        SDL_Event e = key_down(g, printed);
        e.key.keysym.scancode = sc;
        SDL_PushEvent(&e);
        play(g, 1);
    };
    press(SDL_SCANCODE_K, SDLK_k);
    EXPECT_TRUE(g.world().input.key(vk::z).pressed) << "K fires";
    // The place of W on an AZERTY keyboard prints Z: it still moves up.
    press(SDL_SCANCODE_W, SDLK_z);
    EXPECT_TRUE(g.world().input.key(vk::w).pressed);
    EXPECT_FALSE(g.world().input.key(vk::z).pressed);
}

// The window reads save.ini for its renderer before the game reads it: a save.ini that cannot
// be read is told once, by the game.
TEST_P(Window, ASaveFileThatCannotBeReadIsToldOnce) {
    std::filesystem::create_directories(dir_ + "/save.ini");
    WindowOptions opt;
    opt.video_driver = GetParam();
    // Other tests' windows on the same X display take the focus as they open.
    opt.pause_on_focus_loss = false;
    opt.save_dir = dir_;
    opt.seed = 1;
    opt.audio = false;
    testing::internal::CaptureStderr();
    {
        WindowGame g(opt);
        std::string error;
        const bool opened = g.open(&error);
        if (opened) play(g, 5);
        const std::string said = testing::internal::GetCapturedStderr();
        if (!opened && std::string(GetParam()) == "x11") GTEST_SKIP() << "the X display can't be used: " << error;
        ASSERT_TRUE(opened) << error;
        EXPECT_NE(said.find("save.ini is not a regular file"), std::string::npos) << said;
        EXPECT_EQ(said.find("save.ini"), said.rfind("save.ini")) << said;
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, Window, ::testing::Values("dummy", "x11"));

// Started where no display is named and no driver asked for, the game says so and opens
// nothing, instead of playing on in a window no one can see.
TEST(WindowWithoutDisplay, SaysThereIsNoDisplay) {
    const char* names[] = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"};
    std::vector<std::pair<const char*, std::string>> kept;
    for (const char* name : names)
        if (const char* v = std::getenv(name)) kept.emplace_back(name, v);
    for (const char* name : names) unsetenv(name);
    const test::TempFolder folder("no-display");
    WindowOptions opt;
    opt.save_dir = folder.path;
    WindowGame g(opt);
    std::string error;
    EXPECT_FALSE(g.open(&error));
    EXPECT_TRUE(g.no_display());
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
    EXPECT_EQ(g.window(), nullptr);
    for (const auto& [name, value] : kept) setenv(name, value.c_str(), 1);
}

}  // namespace
}  // namespace sw::app
