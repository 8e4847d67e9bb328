// skywarden-sim: runs the real game headless, as fast as the CPU allows, and reports what
// happened as JSON lines.
#pragma once
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/draw.hpp"
#include "engine/letterbox.hpp"
#include "engine/world.hpp"

namespace sw::app {

// A frame as the window would show it at w x h.
struct WindowShot {
    uint64_t frame = 0;
    int w = 0, h = 0;
    std::string file;
};

struct SimOptions {
    std::string room;  // empty: the boot room
    std::vector<std::pair<std::string, std::string>> sets;
    uint64_t frames = 600;
    uint64_t seed = 1;
    std::string save_dir;  // empty: a fresh temporary folder
    std::string input_file;
    std::set<uint64_t> dump_at;
    uint64_t dump_every = 0;
    std::vector<std::pair<std::string, std::string>> dump_fields;  // kind, field
    struct Spawn {
        std::string kind;
        double x = 0, y = 0;
    };
    std::vector<Spawn> spawns;
    std::vector<std::pair<uint64_t, std::string>> screenshots;
    std::vector<WindowShot> window_shots;
    // Unset: as save.ini in the save folder keeps them.
    std::optional<ScaleMode> scale_mode;
    std::optional<int> rotation;
    std::string export_art_dir;
    struct AudioRender {
        std::string name;
        double seconds = 0;
        std::string file;
    };
    std::vector<AudioRender> render_audio;
    std::string export_audio_dir;
    std::string record_file;  // --record: the replay of this run
    std::string replay_file;  // --replay FILE --verify
    bool verify = false;
    std::string record_audio;  // the run's whole mix as a WAV; empty: not kept
    bool timing = false;  // a last line with the run's speed and its worst step
    std::string board_url;    // --board: a hall of fame to send the run to (else save.ini's)
    std::string player_name;  // --name: the name it is sent under (else save.ini's)
    bool pilot = false;  // the autopilot plays (the composition supplies it as a StepHook)
    bool help = false;
};

std::string sim_usage();
// False with a clear message for a bad argument.
bool parse_sim_args(const std::vector<std::string>& args, SimOptions& out, std::string* error);

// Called after each frame's step and draw; screenshots are written through it.
using FrameHook = std::function<bool(uint64_t frame, const World& w, const DrawList& list, std::string* error)>;

// Called before each frame's step, after the scripted input: the autopilot fills the input here.
using StepHook = std::function<void(World& w)>;

// Runs the options. Returns the process exit code: 0 done, 2 a bad argument or input, 1 a
// failure while running (a file that can't be written).
int run_sim(const SimOptions& opt, std::ostream& out, std::ostream& err, const FrameHook& hook = {},
            const StepHook& before_step = {});

// One JSON line describing the world after a frame.
std::string dump_frame(uint64_t frame, World& w, const DrawList& list,
                       const std::vector<std::pair<std::string, std::string>>& extra_fields);

}  // namespace sw::app
