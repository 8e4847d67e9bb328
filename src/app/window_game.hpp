// The composition of the game in a window: SDL video, audio and input around one running
// World, stepped at a fixed 60 Hz whatever the display's own rate: a 60 Hz display's vsync
// paces the loop, any other display the game's own clock.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/window_replays.hpp"
#include "engine/assets.hpp"
#include "engine/draw.hpp"
#include "engine/http.hpp"
#include "engine/storage.hpp"
#include "engine/write_behind.hpp"
#include "engine/world.hpp"
#include "engine/letterbox.hpp"
#include "game/frame/settings.hpp"
#include "platform/sdl/frame_stats.hpp"
#include "platform/sdl/input.hpp"
#include "platform/sdl/pacing.hpp"
#include "platform/sdl/renderer.hpp"
#include "platform/sdl/renderer_choice.hpp"
#include "sound/mixer.hpp"

namespace sw::game {
class SaveFile;
}

namespace sw::app {

// A run's input from a script instead of the devices: fills the input of step `frame` (1 for
// the first step) the way the headless tool does.
using ScriptedInput = std::function<void(uint64_t frame, InputState& in)>;

struct WindowOptions {
    std::string video_driver;  // empty: SDL's choice (or SDL_VIDEODRIVER)
    std::string save_dir;      // empty: the game's own folder from SDL_GetPrefPath (with `storage`
                               // set: only where a hall's outbox is kept)
    bool audio = true;         // false: silent until start_audio()
    uint64_t seed = 0;         // 0: a fresh seed from the clock
    // Unset: as save.ini keeps them (renderer, scale_mode, rotation); set: for this run only.
    std::optional<sdl::RendererPref> renderer;
    std::optional<ScaleMode> scale_mode;
    std::optional<int> rotation;
    std::optional<bool> fullscreen;  // unset: as save.ini keeps it
    // Unset: save.ini's pause_on_focus_loss; set: for this run only (the options still change it).
    std::optional<bool> pause_on_focus_loss;
    std::string room;                // empty: the boot room; else straight into it as a new run
    uint64_t frames = 0;             // quit after this many steps; 0: play until closed
    ScriptedInput script;            // empty: the devices
    ReplayOptions replays;
    // Called before each step, after the devices' input: where an autopilot takes the controls.
    std::function<void(World&)> before_step;
    // Where save.ini lives, kept by the caller and used as it is, with no worker writing behind
    // it (a browser page's: in memory, with no threads). Null: the game's folder.
    Storage* storage = nullptr;
    // Makes the HTTP client runs are sent to a hall of fame with; asked only when a hall is set.
    std::function<std::unique_ptr<http::Client>()> http;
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
    // open() failed on what the command line asked for (a room that doesn't exist).
    bool bad_argument() const { return bad_argument_; }
    // open() failed for want of a display (no X or Wayland display named, no driver asked for).
    bool no_display() const { return no_display_; }
    // Plays until the window is closed (or the asked-for frames have run).
    void run();
    // One pass of the display loop without its wait: events, the steps that are due, drawing
    // and presenting. A browser calls this once per animation frame. False once the window
    // has been closed.
    bool iterate();
    // iterate(), then the sleep to the next step when the own clock paces the loop.
    bool frame();
    // Opens the sound device if open() left it shut (a browser plays sound only once the player
    // has pressed, clicked or touched something). Until then the mixer runs silent.
    void start_audio();

    // The window gained or lost the player's attention (its focus; minimised or hidden; a page's
    // tab hidden). Away during play with the pause armed, the game opens its pause menu as the
    // pause key does; anywhere else it stops stepping until the focus comes back, and then goes
    // on from where it stood without catching up. `pause_on_focus_loss` 0 turns both off.
    void focus_changed(bool has_focus);
    bool has_focus() const { return has_focus_; }

    void toggle_fullscreen();
    bool fullscreen() const;
    // The window size the title's left or right asks for (-1 smaller, +1 larger).
    void change_window(int step);

    SDL_Window* window() const { return window_; }
    World& world() { return *world_; }
    WindowReplays& replays() { return *replays_; }
    const std::string& renderer_name() const { return renderer_name_; }
    bool has_audio_device() const { return audio_device_ != 0; }
    bool vsync() const { return vsync_; }
    bool vsync_paced() const { return pacer_ && pacer_->vsync_paced(); }
    sdl::RendererKind renderer_kind() const { return kind_; }
    ScaleMode scale_mode() const { return scale_mode_; }
    int rotation() const { return rotation_; }
    bool overlay() const { return overlay_; }
    const sdl::FrameStats* frame_stats() const { return stats_.get(); }
    // From the start of open() to the first picture presented (0 before it).
    double first_frame_ms() const { return first_frame_ms_; }
    // F10 and F9: the next scale mode and the next turn of the picture, kept in save.ini.
    void cycle_scale_mode();
    void cycle_rotation();
    uint64_t steps() const { return steps_; }
    // Where the view was last presented in the window's output.
    const Letterbox& view_box() const { return view_box_; }

private:
    void handle(const SDL_Event& e);
    void step_once(bool last_of_batch);
    void redraw();
    void present();
    // open()'s steps, in the order it takes them.
    bool open_storage();
    bool start_video_and_assets();
    bool open_world(bool told, std::string* error);
    bool open_window(const game::SaveFile& save);
    bool open_renderer();
    void start_loop();
    Storage& own_storage();  // where save.ini lives: the caller's, else the game's folder
    Storage& saves();        // the same, written behind when the game writes it itself
    bool make_renderer(sdl::RendererKind kind);
    void fit_window_to_rotation();
    bool away_stops_play() const;
    void follow_settings();
    void remember_window();
    void open_audio();
    static void audio_callback(void* mixer, Uint8* stream, int len);

    WindowOptions opt_;
    bool video_ = false, audio_subsystem_ = false;
    std::unique_ptr<ArtSet> art_;
    std::unique_ptr<SpriteTable> sprites_;
    std::unique_ptr<sound::Mixer> mixer_;
    std::unique_ptr<Storage> storage_;
    std::unique_ptr<Storage> writer_;  // writes storage_ off the frame; going, it waits for them
    std::unique_ptr<WindowReplays> replays_;  // listens to world_'s runs: made before it, gone after
    std::unique_ptr<World> world_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_renderer_ = nullptr;
    std::unique_ptr<sdl::Renderer> renderer_;
    std::string renderer_name_;
    SDL_AudioDeviceID audio_device_ = 0;
    std::unique_ptr<sdl::InputDevices> input_;
    std::unique_ptr<sdl::Pacer> pacer_;
    std::unique_ptr<sdl::FrameStats> stats_;
    sdl::RendererKind kind_ = sdl::RendererKind::software;
    ScaleMode scale_mode_ = ScaleMode::integer;
    int rotation_ = 0;
    bool overlay_ = false;
    bool dirty_ = true;  // the window needs a picture now (opened, resized, exposed)
    DrawList list_;
    Letterbox view_box_;
    SDL_Rect windowed_{};  // the window's place before it went fullscreen
    std::vector<float> silent_mix_;
    uint64_t opened_at_ = 0;
    double first_frame_ms_ = 0;
    bool running_ = false;
    bool bad_argument_ = false;
    bool no_display_ = false;
    bool vsync_ = false;  // presenting waits for the display
    uint64_t steps_ = 0;
    bool has_focus_ = true;
    // The pause key the window presses for the player who went away, and lets go of next step.
    enum class PauseKey : uint8_t { idle, press, release };
    PauseKey pause_key_ = PauseKey::idle;
    game::Settings followed_;  // the options as the window and the mixer last took them
    bool started_fullscreen_ = false;
    bool binding_wanted_ = false;
};

}  // namespace sw::app
