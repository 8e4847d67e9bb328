// GameState: the one record of global state, shared by every entity of the game.
#pragma once
#include <algorithm>
#include <memory>

#include "engine/audio.hpp"
#include "engine/reflect.hpp"
#include "engine/run_events.hpp"
#include "engine/world.hpp"
#include "game/frame/hall_view.hpp"
#include "game/frame/save_file.hpp"
#include "game/frame/settings.hpp"

namespace sw::game {

// The frame rate: a time of N seconds is N * fps frames.
constexpr int fps = 60;

struct GameState {
    int mode = 1;  // difficulty: 1 EASY, 2 NORMAL, 3 HARD
    int calavan = 0;
    int stage_cnt = 1;
    int stage_clear = 0;
    int stage_bonus = 0;
    int stage_time = 0;
    double scroll_speed = 1;
    double bg_speed = 2;
    int shot_level = 2;
    int laser_level = 5;
    int lock_cnt = 0;
    double score = 0;
    int lives = 3;
    int one_up = 1;
    int continue_cnt = 3;
    int continue_setting = 3;
    int lives_setting = 3;
    int cristal = 0;
    double hi_score = 0;
    double hi_score_calavan = 0;
    double player_x = 120;
    double player_y = 8000;
    SoundHandle sound, sound_alert, sound_hit, sound_bom;
    int screen = 0;
    int window_width = 480;
    int window_height = 800;

    // Every field by its name, in the order above.
    void fields(FieldList& out);
};

// What the world carries for the game: GameState, and the save file behind it.
struct GameContext {
    GameState gs;
    std::unique_ptr<SaveFile> save;
    // Asked of the window by the title's left and right: -1 one scale step smaller, +1 larger.
    int window_scale_request = 0;
    // The player's options, as save.ini holds them; the window and the sim act on them after
    // every step, and the options screen changes them.
    Settings settings;
    // While set, the options screen waits for a key or button to bind, or reads a name typed:
    // the window hands the game every key and button by its place, as if nothing were bound.
    bool binding_wanted = false;
    // The hall of fame the program joined, as the options show it: the program fills it in and
    // reads the name and the switch back at a run's end.
    HallView hall;
    InputNames names{us_key_name, pad_button_name};
    // Told where a run begins, enters a table and ends; nobody listens unless the window or the
    // sim records replays.
    RunEvents nobody;
    RunEvents* events = &nobody;
};

inline GameContext& context(const World& w) { return w.state<GameContext>(); }
inline GameState& gs(const World& w) { return w.state<GameContext>().gs; }
// The difficulty as the tables index it, 1 EASY to 3 HARD, whatever a save or a tool set.
inline int mode_of(const World& w) { return std::clamp(gs(w).mode, 1, 3); }
inline RunEvents& run_events(const World& w) { return *w.state<GameContext>().events; }

}  // namespace sw::game
