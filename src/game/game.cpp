/*
 * Builds a world around one shared GameContext, which holds the save file and the settings read
 * from it, and starts that world at the boot room or directly in a named one. make_world has to
 * run first, because the other functions work on its world and reach the save and the run listener
 * through its context.
 */
#include "game/game.hpp"

#include "game/boot.hpp"
#include "game/frame/game_state.hpp"
#include "game/frame/save_file.hpp"
#include "game/frontend/title.hpp"
#include "game/hud/displays.hpp"
#include "game/kinds.hpp"
#include "game/pause/pause.hpp"
#include "game/rooms.hpp"

namespace sw::game {

std::unique_ptr<World> make_world(const SpriteTable& sprites, AudioOut& audio, Storage& storage, uint64_t seed) {
    const KindRegistry& registry = kinds();  // the room table names kinds: register them first
    auto w = std::make_unique<World>(registry, room::table(), sprites, audio, seed);
    auto ctx = std::make_shared<GameContext>();
    ctx->save = std::make_unique<SaveFile>(storage);
    ctx->settings = read_settings(*ctx->save);
    w->own_state(ctx);
    w->set_room_setup([](World& world, int r) { room::setup(world, r); });
    register_collisions(*w);
    return w;
}

bool pause_armed(const World& w) {
    const pause* p = w.first<pause>();
    return p && p->status == pause::armed;
}

void listen_to_runs(World& w, RunEvents& events) { context(w).events = &events; }

void start_boot(World& w) { w.start(room::boost); }

bool start_in_room(World& w, std::string_view room_name, std::string* error,
                   const std::function<void(World&)>& before_enter) {
    const int r = w.room_index(room_name);
    // An unknown name is turned away before any state changes, so the caller can try another on
    // the same world; error may be null.
    if (r < 0) {
        if (error) *error = "no room named '" + std::string(room_name) + "'";
        return false;
    }
    boot_settings(w);
    GameState& g = gs(w);
    const SaveFile& save = *context(w).save;
    g.hi_score = save.read("hi_score_arcade");
    g.hi_score_calavan = save.read("hi_score_calavan");
    reset_for_run(w);
    // As the area select would have set it; the bonus area is entered from area 2.
    if (r >= room::stage01 && r <= room::stage07) g.stage_cnt = r - room::stage01 + 1;
    // A room outside both cases keeps the stage count it had after the reset.
    if (r == room::stage_bonus) g.stage_cnt = 2;
    w.create<displays::score>(0, 0);
    // Called last before the start, so its changes stand over the values set above.
    if (before_enter) before_enter(w);
    w.start(r);
    return true;
}

}  // namespace sw::game
