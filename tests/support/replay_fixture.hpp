// A recorded session for tests: the real game from its boot, steered by a pilot that reads the
// world each step, recorded as the window records it; and the re-run of a replay.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/session.hpp"
#include "engine/audio.hpp"
#include "engine/storage.hpp"
#include "game/game.hpp"
#include "support/game_fixture.hpp"

namespace sw::test {

// Sets the step's input: `in` comes with the last step's held buttons, pressed and released cleared.
using Pilot = std::function<void(uint64_t step, const World& w, InputState& in)>;

inline void tap(ButtonState& b) { InputState::press(b); }
inline void lift(ButtonState& b) { InputState::release(b); }

struct RecordedSession {
    MemoryStorage storage;
    RecordingAudio audio;
    std::unique_ptr<session::Recorder> recorder;
    std::unique_ptr<World> world;
    std::vector<replay::Replay> runs;              // every run's replay as it ended
    std::vector<session::TableEntry> entries;      // as told, at their ranks then
    std::vector<InputState> inputs;                // every step's input, for changing one

    explicit RecordedSession(uint64_t seed, const std::string& save_ini = {}) {
        if (!save_ini.empty()) storage.files["save.ini"] = save_ini;
        recorder = std::make_unique<session::Recorder>(seed, storage, "2026-12-24 12:00");
        recorder->on_run = [this](const replay::Replay& r, const std::vector<session::TableEntry>& e) {
            runs.push_back(r);
            entries.insert(entries.end(), e.begin(), e.end());
        };
        world = game::make_world(game_sprites(), audio, recorder->storage(), seed);
        game::listen_to_runs(*world, *recorder);
        game::start_boot(*world);
    }
    void step(const Pilot& pilot) {
        InputState& in = world->input;
        in.new_frame();
        pilot(inputs.size() + 1, *world, in);
        inputs.push_back(in);
        recorder->before_step(in);
        world->step();
        recorder->after_step(*world);
    }
    // Steps until `done` says so or `limit` steps have been made; false at the limit.
    bool run(const Pilot& pilot, const std::function<bool(const World&)>& done, uint64_t limit) {
        while (inputs.size() < limit) {
            step(pilot);
            if (done(*world)) return true;
        }
        return false;
    }
};

// How a replay re-runs: "verified", "desync at step N", or "damaged: why".
inline std::string replay_outcome(const replay::Replay& r) {
    SilentAudio audio;
    session::Playback p(r, game_sprites(), audio);
    if (!p.error().empty()) return "damaged: " + p.error();
    for (;;) {
        switch (p.step()) {
            case session::Playback::Result::desync: return "desync at step " + std::to_string(p.steps());
            case session::Playback::Result::damaged: return "damaged: " + p.error();
            case session::Playback::Result::finished:
                return p.score_matches() ? "verified" : "desync at step " + std::to_string(p.steps()) + " (score)";
            case session::Playback::Result::stepped: break;
        }
    }
}

}  // namespace sw::test
