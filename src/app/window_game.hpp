// The composition of the game in a window: SDL video, audio and input around one running World, stepped at a
// fixed 60 Hz whatever the display's own rate.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets.hpp"
#include "engine/draw.hpp"
#include "engine/storage.hpp"
#include "engine/write_behind.hpp"
#include "engine/world.hpp"
#include "platform/sdl/input.hpp"
#include "platform/sdl/pacing.hpp"
#include "platform/sdl/renderer.hpp"
#include "sound/mixer.hpp"

namespace sw::app {

struct WindowOptions {
    std::string video_driver;  // empty: SDL's choice (or SDL_VIDEODRIVER)
    std::string save_dir;      // empty: the game's own folder from SDL_GetPrefPath
    bool hardware = true;      // try the hardware renderer first
    bool audio = true;         // false: silent until start_audio()
    uint64_t seed = 0;         // 0: a fresh seed from the clock
    // Where save.ini lives, kept by the caller and used as it is, with no worker writing behind
    // it (a browser page's: in memory, with no threads). Null: the game's folder.
    Storage* storage = nullptr;
    // The window is a page's canvas, sized by the page: the game's own window-size steps are
    // left alone.
    bool page_sized = false;
};

class WindowGame {
public:
    explicit WindowGame(WindowOptions options = {});
    ~WindowGame();
    WindowGame(const WindowGame&) = delete;
    WindowGame& operator=(const WindowGame&) = delete;

    // Starts SDL, the game (in the boot room), the window, renderer and audio. False with a
    // reason when there is no window to play in; a missing audio device only makes it silent.
    bool open(std::string* error);
    // Plays until the window is closed.
    void run();
    // One pass of the display loop: iterate(), then the wait for the next step. False once the
    // window has been closed.
    bool frame();
    // Events, the steps that are due and, after a step, drawing and presenting; never waits,
    // so a browser's frame callback can call it. False once the window has been closed.
    bool iterate();
    // Opens the sound device if open() left it shut (a browser plays sound only once the player
    // has pressed, clicked or touched something). Until then the mixer runs silent.
    void start_audio();

    void toggle_fullscreen();
    bool fullscreen() const;
    // The window size the title's left or right asks for (-1 smaller, +1 larger).
    void change_window(int step);

    SDL_Window* window() const { return window_; }
    World& world() { return *world_; }
    const std::string& renderer_name() const { return renderer_name_; }
    bool has_audio_device() const { return audio_device_ != 0; }
    bool vsync() const { return vsync_; }
    uint64_t steps() const { return steps_; }
    // Where the view was last presented in the window's output.
    const Letterbox& view_box() const { return view_box_; }

private:
    bool hidden() const;
    void handle(const SDL_Event& e);
    void step_once(bool last_of_batch);
    void redraw();
    void present();
    bool make_renderer(bool hardware);
    void open_audio();
    static void audio_callback(void* mixer, Uint8* stream, int len);

    WindowOptions opt_;
    bool video_ = false, audio_subsystem_ = false;
    std::unique_ptr<ArtSet> art_;
    std::unique_ptr<SpriteTable> sprites_;
    std::unique_ptr<sound::Mixer> mixer_;
    std::unique_ptr<Storage> storage_;
    std::unique_ptr<Storage> writer_;  // writes storage_ off the frame; going, it waits for them
    std::unique_ptr<World> world_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_renderer_ = nullptr;
    std::unique_ptr<sdl::Renderer> renderer_;
    std::string renderer_name_;
    SDL_AudioDeviceID audio_device_ = 0;
    std::unique_ptr<sdl::InputDevices> input_;
    std::unique_ptr<sdl::FixedStep> clock_;
    DrawList list_;
    Letterbox view_box_;
    std::vector<float> silent_mix_;
    bool running_ = false;
    bool vsync_ = false;  // presenting waits for the display
    uint64_t steps_ = 0;
    bool drawn_ = false;
};

}  // namespace sw::app
