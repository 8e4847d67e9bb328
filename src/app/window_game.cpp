#include "app/window_game.hpp"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <future>
#include <iostream>
#include <thread>
#include <utility>

#include "art/art.hpp"
#include "engine/background.hpp"
#include "game/frame/game_state.hpp"
#include "game/frame/save_file.hpp"
#include "game/frame/settings.hpp"
#include "game/game.hpp"
#include "platform/sdl/window_size.hpp"
#include "sound/assets.hpp"

namespace sw::app {

using sdl::FixedStep;
using sdl::FrameStats;
using sdl::GlProbe;
using sdl::InputDevices;
using sdl::Pacer;
using sdl::Renderer;
using sdl::RendererKind;
using sdl::RendererPref;
using sdl::Size;
using sdl::renderer_pref_of;
using sdl::step_window_scale;
using sdl::turned;
using sdl::vsync_can_pace;

namespace {

// Audio samples per game step at 48 kHz and 60 steps a second: what the mixer is advanced by
// when no device pulls it, so sounds still end on time.
constexpr int samples_per_step = sound::Mixer::kRate / int(FixedStep::rate);

// Hidden or minimised, the loop wakes this often (ms) to look at events.
constexpr int hidden_wait_ms = 100;

// Whether SDL has a renderer that draws on a GPU for this video driver.
bool accelerated_driver() {
    for (int i = 0, n = SDL_GetNumRenderDrivers(); i < n; ++i) {
        SDL_RendererInfo info{};
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED)) return true;
    }
    return false;
}

// Without a display to show it SDL falls back on a driver that draws nowhere, and the game would
// play on unseen. A console's own graphics (kmsdrm) are there when SDL_VIDEODRIVER asks for them.
bool display_missing(const WindowOptions& o) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return o.video_driver.empty() && !set("SDL_VIDEODRIVER") && !set("DISPLAY") && !set("WAYLAND_DISPLAY");
#else
    (void)o;
    return false;
#endif
}

Size desktop_size(SDL_Window* w) {
    SDL_Rect r{};
    const int display = w ? std::max(0, SDL_GetWindowDisplayIndex(w)) : 0;
    if (SDL_GetDisplayUsableBounds(display, &r) != 0) return {0, 0};
    return {r.w, r.h};
}

// Where the window stood when it last closed, if a screen still shows enough of it to take
// hold of (its top-left 64 x 32); centred otherwise, as on the first start.
SDL_Point window_place(double x, double y, Size size) {
    const SDL_Point centred{int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED)};
    if (!(std::fabs(x) < 1e6 && std::fabs(y) < 1e6)) return centred;
    const SDL_Rect grip{int(x), int(y), std::min(64, size.w), std::min(32, size.h)};
    for (int d = 0, n = SDL_GetNumVideoDisplays(); d < n; ++d) {
        SDL_Rect r{}, both{};
        if (SDL_GetDisplayUsableBounds(d, &r) == 0 && SDL_IntersectRect(&grip, &r, &both) &&
            both.w == grip.w && both.h == grip.h)
            return {grip.x, grip.y};
    }
    return centred;
}

}  // namespace

WindowGame::WindowGame(WindowOptions options) : opt_(std::move(options)) {}

WindowGame::~WindowGame() {
    remember_window();
    if (audio_device_) SDL_CloseAudioDevice(audio_device_);
    input_.reset();
    renderer_.reset();
    if (sdl_renderer_) SDL_DestroyRenderer(sdl_renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (replays_ && world_) replays_->finish(*world_);
    world_.reset();
    if (audio_subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
}

namespace {

// False, with the reason and SDL's own word on it when it has one.
bool sdl_failed(std::string* error, const std::string& why) {
    if (error) *error = why + (SDL_GetError()[0] ? std::string(": ") + SDL_GetError() : std::string());
    return false;
}

void set_hints(const WindowOptions& o) {
    if (!o.video_driver.empty())
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, o.video_driver.c_str(), SDL_HINT_OVERRIDE);
    // Touches are read as fingers; SDL's mouse copies of them are dropped by InputDevices.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The click that brings the window to the front is a touch like any other.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
}

}  // namespace

bool WindowGame::open(std::string* error) {
    opened_at_ = SDL_GetPerformanceCounter();
    if (display_missing(opt_)) {
        no_display_ = true;
        if (error) *error = "there is no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return false;
    }
    set_hints(opt_);
    const bool told = open_storage();
    // The OpenGL question is asked apart before SDL video starts here, answered while the art
    // is drawn, and the renderer chosen from it before the window is made.
    const RendererPref pref = opt_.renderer.value_or(
        renderer_pref_of(game::SaveFile(own_storage(), game::SaveFile::Voice::quiet).read("renderer")));
    std::optional<GlProbe> probe;
    if (pref == RendererPref::automatic) probe.emplace(GlProbe::start());
    if (!start_video_and_assets()) return sdl_failed(error, "cannot start SDL video");
    if (!open_world(told, error)) return false;
    kind_ = probe ? choose_renderer(pref, probe->finish(), accelerated_driver()) : choose_renderer(pref, {}, true);
    // The window's own settings, read past the world: what the world reads goes into its replay
    // at the step it reads it, and a re-run makes no such read. Quiet: the world's own save file
    // tells of one that cannot be read.
    const game::SaveFile save(saves(), game::SaveFile::Voice::quiet);
    scale_mode_ = opt_.scale_mode.value_or(scale_mode_of(save.read("scale_mode")));
    rotation_ = opt_.rotation.value_or(rotation_of(save.read("rotation")));
    // Read when the window's framebuffer is made: the software renderer then writes straight
    // into the window's pixels instead of handing each frame to OpenGL to show.
    if (kind_ == RendererKind::software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!open_window(save)) return sdl_failed(error, "cannot open the window");
    if (!open_renderer()) return sdl_failed(error, "cannot make a renderer");
    start_loop();
    return true;
}

// The game's own folder for save.ini; without one the game plays on and keeps nothing. True
// when the player has heard that nothing will be kept.
bool WindowGame::open_storage() {
    if (opt_.storage) return false;  // the caller's, used as it is
    if (!opt_.save_dir.empty()) {
        storage_ = std::make_unique<FolderStorage>(opt_.save_dir);
    } else if (char* pref = SDL_GetPrefPath("Osprel", "SkyWarden")) {
        storage_ = std::make_unique<FolderStorage>(pref);
        SDL_free(pref);
    } else {
        std::cerr << "skywarden: no folder for save.ini (" << SDL_GetError() << "); settings and scores will not be kept\n";
        auto none = std::make_unique<MemoryStorage>();
        none->fail_writes = true;
        storage_ = std::move(none);
        return true;
    }
    return false;
}

Storage& WindowGame::own_storage() { return opt_.storage ? *opt_.storage : *storage_; }

Storage& WindowGame::saves() { return writer_ ? *writer_ : own_storage(); }

// The art is painted and the sounds synthesised on workers while SDL starts and OpenGL is
// asked its name: the window waits for the slowest of them instead of for all in turn, and
// shows the same pictures and sounds. Only once the question's child is forked: a fork
// copies this thread alone, and a worker's lock held at that moment would stay held there.
bool WindowGame::start_video_and_assets() {
#ifdef __GLIBC__
    // Each worker paints in a heap of its own, where the C library's sliding threshold would
    // put the large pictures after the first is freed; what they leave there is never handed
    // back. A fixed threshold keeps every picture of 256 KB and more in pages of its own,
    // returned the moment it is freed (in play: 75 MB with the sliding threshold, 49 MB so).
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    std::future<ArtSet> painted = in_background([] { return art::build_art(); });
    std::future<void> synthesised = in_background([] { sound::warm_up(); });
    // Left, the futures wait for their workers: SDL's failure is told once both are done.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) return false;
    video_ = true;
    art_ = std::make_unique<ArtSet>(painted.get());
    sprites_ = std::make_unique<SpriteTable>(*art_);
    synthesised.get();
    mixer_ = std::make_unique<sound::Mixer>();
    return true;
}

// The save file written behind, the replays kept beside it and the hall they go to, and the
// world started in the boot room or the asked one.
bool WindowGame::open_world(bool told, std::string* error) {
    const uint64_t seed = opt_.seed ? opt_.seed : SDL_GetPerformanceCounter() ^ uint64_t(std::time(nullptr));
    if (!opt_.storage) {
        // Each failed write is told on the worker; the player hears of it once.
        writer_ = std::make_unique<WriteBehind>(
            *storage_, [said = told](const std::string& name, const std::string& why) mutable {
                if (std::exchange(said, true)) return;
                std::cerr << "skywarden: cannot write " << name << " (" << why << "); playing on without saving\n";
            });
    }
    // Replays are kept beside save.ini; a session from the boot is recorded from its save.ini on.
    auto* const folder = dynamic_cast<FolderStorage*>(&own_storage());
    replays_ = std::make_unique<WindowReplays>(seed, saves(), folder, opt_.replays);
    world_ = game::make_world(*sprites_, *mixer_, replays_->storage(), seed);
    if (!replays_->attach(*world_, *sprites_, *mixer_, opt_.room.empty(), error)) {
        bad_argument_ = true;
        return false;
    }
    replays_->join_hall(saves(), opt_.http, !opt_.storage, folder ? folder->dir() : opt_.save_dir);
    // The boot's creation reads save.ini into GameState, the window size with it.
    if (opt_.room.empty()) {
        game::start_boot(*world_);
        return true;
    }
    std::string why;
    if (game::start_in_room(*world_, opt_.room, &why)) return true;
    SDL_ClearError();
    bad_argument_ = true;
    return sdl_failed(error, "--room: " + why);
}

// The window at the size save.ini asks for, where it last stood, filling the screen if asked.
bool WindowGame::open_window(const game::SaveFile& save) {
    const game::GameState& g = game::gs(*world_);
    const Size asked{g.window_width, g.window_height};
    const Size sane = sane_window_size(asked);
    if (!(sane == asked))
        std::cerr << "skywarden: save.ini asks for a " << asked.w << "x" << asked.h << " window; using " << sane.w
                  << "x" << sane.h << "\n";
    // A turned picture opens a landscape window of the same scale.
    const Size size = turned(fit_desktop(sane, turned(desktop_size(nullptr), rotation_)), rotation_);
    // A page's canvas is backed at the screen's own density, so the picture is sharp there.
    const Uint32 flags = SDL_WINDOW_RESIZABLE | (opt_.page_sized ? SDL_WINDOW_ALLOW_HIGHDPI : 0);
    const SDL_Point at = window_place(save.read("window_x"), save.read("window_y"), size);
    window_ = SDL_CreateWindow("SKY WARDEN", at.x, at.y, size.w, size.h, flags);
    if (!window_) return false;
    // Opened as a window and then filled, the way F11 does it, so it fills the screen without
    // a window manager too.
    const game::Settings& settings = game::context(*world_).settings;
    started_fullscreen_ = opt_.fullscreen.value_or(settings.fullscreen != 0) && !opt_.page_sized;
    if (started_fullscreen_) toggle_fullscreen();
    const Size least = turned({Scene::view_w / 2, Scene::view_h / 2}, rotation_);
    SDL_SetWindowMinimumSize(window_, least.w, least.h);
    return true;
}

bool WindowGame::open_renderer() {
    if (!make_renderer(kind_)) {
        // A GPU renderer that can't be made leaves the software one.
        if (kind_ == RendererKind::software || !make_renderer(RendererKind::software)) return false;
        kind_ = RendererKind::software;
    }
    // The pictures live in the renderer's atlas pages from here on; their pixels (15 MB, the
    // ground's tiles 6 of them) are let go, and a lost device draws them afresh. The C library
    // keeps freed memory for itself unless asked to hand it back.
    art_.reset();
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    return true;
}

// The devices, the options as this run plays them, the sound, and the loop's clock.
void WindowGame::start_loop() {
    input_ = std::make_unique<InputDevices>();
    // The options screen shows what this run plays with, the command line's choices included.
    game::Settings& settings = game::context(*world_).settings;
    settings.fullscreen = fullscreen() ? 1 : 0;
    settings.scale_mode = scale_mode_ == ScaleMode::fit ? 1 : 0;
    settings.rotation = rotation_;
    game::context(*world_).names = {sdl::key_name_at, game::pad_button_name};
    if (opt_.pause_on_focus_loss) settings.pause_on_focus_loss = *opt_.pause_on_focus_loss ? 1 : 0;
    followed_ = settings;
    followed_.music_volume = followed_.effects_volume = -1;  // taken at the first step
    followed_.keys.fill(-1);
    silent_mix_.assign(size_t(samples_per_step) * 2, 0.f);
    if (opt_.audio) open_audio();
    SDL_DisplayMode mode{};
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    const double refresh = SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
#ifdef __EMSCRIPTEN__
    // The browser calls each frame in step with the display but reports no rate: take it for
    // 60 Hz vsync, which the pacer gives up by itself on a faster display.
    const bool paced = vsync_can_pace(true, refresh > 0 ? refresh : 60);
#else
    const bool paced = vsync_can_pace(vsync_, refresh);
#endif
    pacer_ = std::make_unique<Pacer>(SDL_GetPerformanceFrequency(), SDL_GetPerformanceCounter(), paced);
    stats_ = std::make_unique<FrameStats>(SDL_GetPerformanceFrequency());
    running_ = true;
}

bool WindowGame::make_renderer(RendererKind kind) {
    const Uint32 flags = kind == RendererKind::gpu
                             ? SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE
                             : SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE;
    if (kind == RendererKind::software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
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
    // 512 samples, under 11 ms at 48 kHz: with the device's second buffer a sound starts
    // within 22 ms of the step that asked for it.
    want.samples = 512;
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
    // Without a window manager (a bare X server) nobody answers SDL's request to fill the
    // screen: SDL takes the window for the display's size while the X window keeps its own,
    // and the game drew a display-sized frame into it, black where the window is. So the
    // window is first moved over the whole display by hand, and put back by hand afterwards;
    // a window manager fills the screen as it always does.
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    if (!fullscreen()) {
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(display, &bounds) == 0) {
            SDL_SetWindowPosition(window_, bounds.x, bounds.y);
            SDL_SetWindowSize(window_, bounds.w, bounds.h);
        }
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(window_, 0);
        if (windowed_.w > 0) {
            SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
            SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
        }
    }
    // The options screen shows it, and the window follows the options from here on.
    if (world_) game::context(*world_).settings.fullscreen = followed_.fullscreen = fullscreen() ? 1 : 0;
    dirty_ = true;
}

bool WindowGame::fullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void WindowGame::change_window(int step) {
    if (step == 0 || fullscreen() || opt_.page_sized) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // The steps are whole scales of the view as it is seen: landscape when it is turned.
    const Size next =
        turned(step_window_scale(turned({w, h}, rotation_), step, turned(desktop_size(window_), rotation_)), rotation_);
    if (next == Size{w, h}) return;
    SDL_SetWindowSize(window_, next.w, next.h);
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    SDL_SetWindowPosition(window_, int(SDL_WINDOWPOS_CENTERED_DISPLAY(display)),
                          int(SDL_WINDOWPOS_CENTERED_DISPLAY(display)));
    dirty_ = true;
}

void WindowGame::fit_window_to_rotation() {
    const Size least = turned({Scene::view_w / 2, Scene::view_h / 2}, rotation_);
    SDL_SetWindowMinimumSize(window_, least.w, least.h);
    // A portrait window for an upright picture, a landscape one for a turned picture.
    const bool wants_landscape = rotation_ != 0;
    if (fullscreen()) {
        // Turned while filling the screen: the window it goes back to is turned with it.
        if (windowed_.w > 0 && (windowed_.w > windowed_.h) != wants_landscape) std::swap(windowed_.w, windowed_.h);
        return;
    }
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if ((w > h) != wants_landscape) SDL_SetWindowSize(window_, h, w);
}

void WindowGame::cycle_scale_mode() {
    scale_mode_ = next_scale_mode(scale_mode_);
    const int mode = scale_mode_ == ScaleMode::fit ? 1 : 0;
    game::context(*world_).save->write({{"scale_mode", mode}});
    game::context(*world_).settings.scale_mode = followed_.scale_mode = mode;
    dirty_ = true;
}

void WindowGame::cycle_rotation() {
    rotation_ = next_rotation(rotation_);
    game::context(*world_).save->write({{"rotation", double(rotation_)}});
    game::context(*world_).settings.rotation = followed_.rotation = rotation_;
    fit_window_to_rotation();
    dirty_ = true;
}

// Acts on what the options screen changed in this step: the volumes at once, the window's
// settings as F11, F10 and F9 do, and the keys and buttons bound.
void WindowGame::follow_settings() {
    game::GameContext& ctx = game::context(*world_);
    const game::Settings& s = ctx.settings;
    if (s.music_volume != followed_.music_volume || s.effects_volume != followed_.effects_volume)
        mixer_->set_volumes(float(s.music_volume) / 100.f, float(s.effects_volume) / 100.f);
    if ((s.fullscreen != 0) != fullscreen() && !opt_.page_sized) toggle_fullscreen();
    if (s.scale_mode != followed_.scale_mode) {
        scale_mode_ = s.scale_mode ? ScaleMode::fit : ScaleMode::integer;
        dirty_ = true;
    }
    if (s.rotation != followed_.rotation) {
        rotation_ = s.rotation;
        fit_window_to_rotation();
        dirty_ = true;
    }
    if (s.keys != followed_.keys || s.pads != followed_.pads) {
        std::vector<sdl::Binding> keys, pads;
        for (size_t i = 0; i < s.keys.size(); ++i) keys.push_back({game::key_actions[i].game_key, s.keys[i]});
        for (size_t i = 0; i < s.pads.size(); ++i) pads.push_back({int(game::pad_actions[i].game_button), s.pads[i]});
        input_->bind(keys, pads);
    }
    if (ctx.binding_wanted != binding_wanted_) {
        // Keys held across the change would be let go under other codes.
        binding_wanted_ = ctx.binding_wanted;
        input_->release_all();
        input_->set_unbound(binding_wanted_);
    }
    followed_ = s;
    followed_.fullscreen = fullscreen() ? 1 : 0;
}

// A run of a set number of frames or from a script (a measurement, a demonstration) has no
// player to be away: it plays its frames whatever the focus.
bool WindowGame::away_stops_play() const {
    return game::context(*world_).settings.pause_on_focus_loss != 0 && !opt_.script && opt_.frames == 0;
}

void WindowGame::focus_changed(bool has_focus) {
    if (has_focus == has_focus_ || !running_) return;
    has_focus_ = has_focus;
    if (has_focus) {
        // Back: on from where it stood, owing no steps for the time away.
        pacer_->reset(SDL_GetPerformanceCounter());
        return;
    }
    // Key-ups that happen in another window never reach us.
    input_->release_all();
    if (away_stops_play() && game::pause_armed(*world_)) {
        // One step now, with the pause key pressed as the player would press it, shows the
        // pause menu before the game stops: a browser hiding its tab calls no more frames.
        pause_key_ = PauseKey::press;
        step_once(true);
        dirty_ = true;
    }
}

// The window's place, size and fullscreen, kept for the next start.
void WindowGame::remember_window() {
    if (!window_ || !world_ || opt_.page_sized) return;
    SDL_Rect r = windowed_;
    if (!fullscreen()) {
        SDL_GetWindowPosition(window_, &r.x, &r.y);
        SDL_GetWindowSize(window_, &r.w, &r.h);
    }
    game::GameContext& ctx = game::context(*world_);
    if (r.w > 0 && r.h > 0) {
        const Size upright = turned({r.w, r.h}, rotation_);
        ctx.save->write({{"window_width", upright.w}, {"window_height", upright.h}, {"window_x", r.x}, {"window_y", r.y}});
    }
    // A fullscreen asked for on the command line is for its run only; one the player chose stays.
    if (fullscreen() != started_fullscreen_) ctx.save->write({{"fullscreen", fullscreen() ? 1 : 0}});
}

void WindowGame::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: running_ = false; return;
        case SDL_WINDOWEVENT:
            // Another window of this process (a test's) says nothing about the game's.
            if (e.window.windowID != SDL_GetWindowID(window_)) return;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: running_ = false; break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: focus_changed(false); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: focus_changed(true); break;
                // A new size or a window uncovered shows a picture at once, not at the next step.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    dirty_ = true;
                    renderer_->output_changed();
                    // Shown again: the player is back, whether or not a focus event says so.
                    if (e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED)
                        focus_changed(true);
                    break;
                default: break;
            }
            return;
        case SDL_KEYDOWN:
            if (!e.key.repeat) {
                const SDL_Keycode k = e.key.keysym.sym;
                if (k == SDLK_F11 || (k == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))) {
                    toggle_fullscreen();
                    return;
                }
                if (k == SDLK_F10) return cycle_scale_mode();
                if (k == SDLK_F9) return cycle_rotation();
                if (k == SDLK_F3) {
                    overlay_ = !overlay_;
                    dirty_ = true;
                    return;
                }
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
            renderer_->targets_reset();
            world_->scene.has_capture = replays_->shown(*world_).scene.has_capture = false;
            dirty_ = true;
            return;
        case SDL_RENDER_DEVICE_RESET:
            // Every texture is gone: upload the art again.
            renderer_ = std::make_unique<Renderer>(sdl_renderer_, art::build_art());
            world_->scene.has_capture = replays_->shown(*world_).scene.has_capture = false;
            dirty_ = true;
            return;
        default: break;
    }
    input_->handle(e);
}

void WindowGame::step_once(bool last_of_batch) {
    if (opt_.script) {
        // The script stands in for the devices; what they queued is let go.
        InputState ignored;
        input_->apply(ignored);
        opt_.script(steps_ + 1, world_->input);
    } else {
        input_->apply(world_->input);
    }
    if (pause_key_ != PauseKey::idle) {
        ButtonState& p = world_->input.keys[vk::p];
        pause_key_ == PauseKey::press ? InputState::press(p) : InputState::release(p);
        pause_key_ = pause_key_ == PauseKey::press ? PauseKey::release : PauseKey::idle;
    }
    if (opt_.before_step) opt_.before_step(*world_);
    replays_->step(*world_);
    ++steps_;
    follow_settings();
    if (opt_.frames && steps_ >= opt_.frames) running_ = false;
    if (!audio_device_) mixer_->mix(silent_mix_.data(), samples_per_step);
    int& request = game::context(*world_).window_scale_request;
    if (request != 0) {
        change_window(request);
        request = 0;
    }
    // A capture asked for by a step that is not the one shown must still see its own frame.
    if (!last_of_batch && replays_->shown(*world_).scene.capture_requested) redraw();
}

void WindowGame::redraw() {
    list_.clear();
    World& shown = replays_->shown(*world_);
    shown.draw(list_);
    replays_->caption(list_, shown);
    renderer_->draw_view(shown.scene, list_);
    renderer_->serve_requests(shown.scene);
    // Renderers that queue their drawing do it now, so the overlay's draw time is the drawing's.
    renderer_->finish_view();
}

void WindowGame::present() {
    view_box_ = renderer_->present_view(scale_mode_, rotation_);
    if (overlay_) renderer_->draw_overlay(stats_->lines(renderer_name_), view_box_);
    renderer_->show();
}

bool WindowGame::iterate() {
    if (!running_) return false;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    input_->set_view_box(Letterbox::place(ww, wh, scale_mode_, rotation_), ww, wh);

    SDL_Event e;
    const bool hidden = SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN);
    if (!has_focus_ && away_stops_play() && !hidden) {
        // Away: nothing steps; the picture is shown again only when the window asks for it.
        while (SDL_PollEvent(&e)) handle(e);
        if (has_focus_ || !running_) return running_;
        if (dirty_) {
            dirty_ = false;
            redraw();
            present();
        }
#ifndef __EMSCRIPTEN__
        if (SDL_WaitEventTimeout(&e, hidden_wait_ms)) handle(e);
#endif
        pacer_->reset(SDL_GetPerformanceCounter());
        return running_;
    }
    if (hidden) {
        // Nothing to show: sleep on the event queue, and owe the game no steps for the time away.
        if (SDL_WaitEventTimeout(&e, hidden_wait_ms)) handle(e);
        while (SDL_PollEvent(&e)) handle(e);
        pacer_->reset(SDL_GetPerformanceCounter());
        return running_;
    }
    while (SDL_PollEvent(&e)) handle(e);
    if (!running_) return false;

    const uint64_t t0 = SDL_GetPerformanceCounter();
    const int due = pacer_->advance(t0);
    for (int i = 0; i < due && running_; ++i) step_once(i + 1 == due);
    // Only a new step changes the picture (there is no blending between steps), so only then
    // is there something to present, or when the window needs its picture again. Paced by
    // vsync every display frame is presented: the present is what waits for the display.
    if (due > 0 || dirty_ || pacer_->vsync_paced()) {
        dirty_ = false;
        const uint64_t t1 = SDL_GetPerformanceCounter();
        redraw();
        const uint64_t t2 = SDL_GetPerformanceCounter();
        present();
        const uint64_t t3 = SDL_GetPerformanceCounter();
        stats_->add(t3, t1 - t0, t2 - t1, t3 - t2);
        if (first_frame_ms_ == 0)
            first_frame_ms_ = double(t3 - opened_at_) * 1000.0 / double(SDL_GetPerformanceFrequency());
    }
    return running_;
}

bool WindowGame::frame() {
    if (!iterate()) return false;
    // Sleep to the next step: a display without a 60 Hz vsync can't pace the loop (some drivers
    // ignore vsync, and a 144 Hz display would only spin faster).
    const uint64_t wait = pacer_->ticks_to_next(SDL_GetPerformanceCounter());
    if (wait > 0) std::this_thread::sleep_for(std::chrono::microseconds(wait * 1000000 / pacer_->frequency()));
    return running_;
}

void WindowGame::run() {
    while (frame()) {
    }
}

}  // namespace sw::app
