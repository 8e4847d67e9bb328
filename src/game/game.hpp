// Making a running game: the world with every kind, room, collision rule and GameState.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets.hpp"
#include "engine/audio.hpp"
#include "engine/run_events.hpp"
#include "engine/storage.hpp"
#include "engine/world.hpp"

namespace sw::game {

std::unique_ptr<World> make_world(const SpriteTable& sprites, AudioOut& audio, Storage& storage, uint64_t seed);

// Who is told where each run begins, enters a table and ends (nobody by default). `events`
// outlives the world.
void listen_to_runs(World& w, RunEvents& events);

// The program's start: the boot room.
void start_boot(World& w);
// Straight into a room with the world as the title leaves it when ARCADE is chosen: GameState
// as the boot sets it, reset for a new run, the high scores on show loaded, and the score
// tracker of the run. `before_enter` may change GameState before the room starts.
bool start_in_room(World& w, std::string_view room_name, std::string* error,
                   const std::function<void(World&)>& before_enter = {});

// Whether play is on with its pause listening (status 1): a pause key would open the menu now.
bool pause_armed(const World& w);

}  // namespace sw::game
