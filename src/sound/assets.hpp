// The names the game plays sounds by, and what stands behind each: an effect buffer or a track.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace sw::sound {

// Every effect, then every track.
const std::vector<std::string>& asset_names();

struct AssetInfo {
    int id = -1;          // index in asset_names(); -1: unknown
    bool music = false;
    bool loops = false;   // how the game plays it: area and boss tracks loop, the rest play once
    double seconds = 0;   // an effect's length; a track's length up to its loop point or end
    double loop_start = 0;  // tracks: where the loop returns, seconds
};

AssetInfo asset_info(std::string_view name);

// Synthesises every effect and compiles every track now rather than on first use (about 12 ms
// on one core), so that a worker can have them ready before the mixer asks for them.
void warm_up();

}  // namespace sw::sound
