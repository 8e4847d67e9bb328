#include "app/window_game.hpp"

#include <chrono>
#include <ctime>
#include <iostream>
#include <thread>
#include <utility>

#include "art/art.hpp"
#include "game/frame/game_state.hpp"
#include "game/game.hpp"
#include "platform/sdl/window_size.hpp"

namespace sw::app {

using sdl::FixedStep;
using sdl::InputDevices;
using sdl::Renderer;
using sdl::Size;

namespace {

// Audio samples per game step at 48 kHz and 60 steps a second: what the mixer is advanced by
// when no device pulls it, so sounds still end on time.
constexpr int samples_per_step = sound::Mixer::kRate / int(FixedStep::rate);

// Hidden or minimised, the loop wakes this often (ms) to look at events.
constexpr int hidden_wait_ms = 100;

Size desktop_size(SDL_Window* w) {
    SDL_Rect r{};
    const int display = w ? std::max(0, SDL_GetWindowDisplayIndex(w)) : 0;
    if (SDL_GetDisplayUsableBounds(display, &r) != 0) return {0, 0};
    return {r.w, r.h};
}

}  // namespace

WindowGame::WindowGame(WindowOptions options) : opt_(std::move(options)) {}

WindowGame::~WindowGame() {
    if (audio_device_) SDL_CloseAudioDevice(audio_device_);
    input_.reset();
    renderer_.reset();
    if (sdl_renderer_) SDL_DestroyRenderer(sdl_renderer_);
    if (window_) SDL_DestroyWindow(window_);
    world_.reset();
    if (audio_subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
}

bool WindowGame::open(std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why + (SDL_GetError()[0] ? std::string(": ") + SDL_GetError() : std::string());
        return false;
    };
    if (!opt_.video_driver.empty())
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, opt_.video_driver.c_str(), SDL_HINT_OVERRIDE);
    // Touches are read as fingers; SDL's mouse copies of them are dropped by InputDevices.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The click that brings the window to the front is a touch like any other.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0)
        return fail("cannot start SDL video");
    video_ = true;

    // The game's own folder for save.ini; without one the game plays on and keeps nothing.
    bool told = false;  // the player has heard that nothing will be kept
    if (opt_.storage) {
        // the caller's, used as it is
    } else if (!opt_.save_dir.empty()) {
        storage_ = std::make_unique<FolderStorage>(opt_.save_dir);
    } else if (char* pref = SDL_GetPrefPath("Osprel", "SkyWarden")) {
        storage_ = std::make_unique<FolderStorage>(pref);
        SDL_free(pref);
    } else {
        std::cerr << "skywarden: no folder for save.ini (" << SDL_GetError() << "); settings and scores will not be kept\n";
        auto none = std::make_unique<MemoryStorage>();
        none->fail_writes = true;
        storage_ = std::move(none);
        told = true;
    }

    art_ = std::make_unique<ArtSet>(art::build_art());
    sprites_ = std::make_unique<SpriteTable>(*art_);
    mixer_ = std::make_unique<sound::Mixer>();
    const uint64_t seed = opt_.seed ? opt_.seed : SDL_GetPerformanceCounter() ^ uint64_t(std::time(nullptr));
    Storage* saves = opt_.storage;
    if (!saves) {
        // Each failed write is told on the worker; the player hears of it once.
        writer_ = std::make_unique<WriteBehind>(
            *storage_, [said = told](const std::string& name, const std::string& why) mutable {
                if (std::exchange(said, true)) return;
                std::cerr << "skywarden: cannot write " << name << " (" << why << "); playing on without saving\n";
            });
        saves = writer_.get();
    }
    world_ = game::make_world(*sprites_, *mixer_, *saves, seed);
    // The boot's creation reads save.ini into GameState, the window size with it.
    game::start_boot(*world_);

    const game::GameState& g = game::gs(*world_);
    const Size asked{g.window_width, g.window_height};
    const Size sane = sane_window_size(asked);
    if (!(sane == asked))
        std::cerr << "skywarden: save.ini asks for a " << asked.w << "x" << asked.h << " window; using " << sane.w
                  << "x" << sane.h << "\n";
    const Size size = fit_desktop(sane, desktop_size(nullptr));
    window_ = SDL_CreateWindow("SKY WARDEN", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h,
                               SDL_WINDOW_RESIZABLE);
    if (!window_) return fail("cannot open the window");
    SDL_SetWindowMinimumSize(window_, Scene::view_w / 2, Scene::view_h / 2);
    if (!(opt_.hardware && make_renderer(true)) && !make_renderer(false)) return fail("cannot make a renderer");

    input_ = std::make_unique<InputDevices>();
    silent_mix_.assign(size_t(samples_per_step) * 2, 0.f);
    if (opt_.audio) open_audio();
    clock_ = std::make_unique<FixedStep>(SDL_GetPerformanceFrequency(), SDL_GetPerformanceCounter());
    running_ = true;
    return true;
}

bool WindowGame::make_renderer(bool hardware) {
    const Uint32 flags = hardware ? SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE
                                  : SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE;
    SDL_Renderer* r = SDL_CreateRenderer(window_, -1, flags);
    if (!r) return false;
    auto made = std::make_unique<Renderer>(r, *art_);
    if (!made->ok()) {
        made.reset();
        SDL_DestroyRenderer(r);
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    sdl_renderer_ = r;
    renderer_ = std::move(made);
    renderer_name_ = info.name ? info.name : "?";
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    return true;
}

void WindowGame::audio_callback(void* mixer, Uint8* stream, int len) {
    static_cast<sound::Mixer*>(mixer)->mix(reinterpret_cast<float*>(stream), len / int(2 * sizeof(float)));
}

void WindowGame::open_audio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::cerr << "skywarden: no sound (" << SDL_GetError() << ")\n";
        return;
    }
    audio_subsystem_ = true;
    SDL_AudioSpec want{}, have{};
    want.freq = sound::Mixer::kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;  // about 21 ms: short enough for shots to feel at once
    want.callback = &WindowGame::audio_callback;
    want.userdata = mixer_.get();
    // No changes allowed: SDL converts to whatever the device really plays.
    audio_device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!audio_device_) {
        std::cerr << "skywarden: no sound (" << SDL_GetError() << ")\n";
        return;
    }
    SDL_PauseAudioDevice(audio_device_, 0);
}

void WindowGame::start_audio() {
    if (!audio_subsystem_ && running_) open_audio();
}

void WindowGame::toggle_fullscreen() {
    SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool WindowGame::fullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void WindowGame::change_window(int step) {
    if (step == 0 || fullscreen() || opt_.page_sized) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const Size next = step_window_scale({w, h}, step, desktop_size(window_));
    if (next == Size{w, h}) return;
    SDL_SetWindowSize(window_, next.w, next.h);
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    SDL_SetWindowPosition(window_, int(SDL_WINDOWPOS_CENTERED_DISPLAY(display)),
                          int(SDL_WINDOWPOS_CENTERED_DISPLAY(display)));
}

void WindowGame::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: running_ = false; return;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) running_ = false;
            // Key-ups that happen in another window never reach us.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input_->release_all();
            return;
        case SDL_KEYDOWN:
            if (!e.key.repeat && (e.key.keysym.sym == SDLK_F11 ||
                                  (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
                toggle_fullscreen();
                return;
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
            renderer_->targets_reset();
            world_->scene.has_capture = false;
            return;
        case SDL_RENDER_DEVICE_RESET:
            // Every texture is gone: upload the art again.
            renderer_ = std::make_unique<Renderer>(sdl_renderer_, *art_);
            world_->scene.has_capture = false;
            return;
        default: break;
    }
    input_->handle(e);
}

void WindowGame::step_once(bool last_of_batch) {
    input_->apply(world_->input);
    world_->step();
    ++steps_;
    if (!audio_device_) mixer_->mix(silent_mix_.data(), samples_per_step);
    int& request = game::context(*world_).window_scale_request;
    if (request != 0) {
        change_window(request);
        request = 0;
    }
    // A capture asked for by a step that is not the one shown must still see its own frame.
    if (!last_of_batch && world_->scene.capture_requested) redraw();
}

void WindowGame::redraw() {
    list_.clear();
    world_->draw(list_);
    renderer_->draw_view(world_->scene, list_);
    renderer_->serve_requests(world_->scene);
    drawn_ = true;
}

void WindowGame::present() {
    view_box_ = renderer_->present_view();
    SDL_RenderPresent(sdl_renderer_);
}

bool WindowGame::frame() {
    if (running_ && hidden()) {
        // Nothing to show: sleep on the event queue, and owe the game no steps for the time away.
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, hidden_wait_ms)) handle(e);
        return iterate();
    }
    if (!iterate()) return false;
    // Then sleep to the next step: vsync alone can't be trusted to pace the loop (some drivers
    // ignore it, and a 144 Hz display would only spin faster).
    const uint64_t wait = clock_->ticks_to_next(SDL_GetPerformanceCounter());
    if (wait > 0) std::this_thread::sleep_for(std::chrono::microseconds(wait * 1000000 / clock_->frequency()));
    return running_;
}

bool WindowGame::hidden() const {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

bool WindowGame::iterate() {
    if (!running_) return false;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    input_->set_view_box(Letterbox::fit(ww, wh), ww, wh);

    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    if (!running_) return false;
    if (hidden()) {
        clock_->reset(SDL_GetPerformanceCounter());
        return true;
    }

    const int due = clock_->advance(SDL_GetPerformanceCounter());
    for (int i = 0; i < due && running_; ++i) step_once(i + 1 == due);
    // Only a new step changes the picture (there is no blending between steps), so only then
    // is there something to present. With vsync the present also waits for the display.
    if (due > 0 || !drawn_) {
        redraw();
        present();
    }
    return running_;
}

void WindowGame::run() {
    while (frame()) {
    }
}

}  // namespace sw::app
