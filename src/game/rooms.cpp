#include "game/rooms.hpp"

#include <string>

#include "engine/world.hpp"
#include "game/boot.hpp"
#include "game/caravan/caravan.hpp"
#include "game/frontend/select.hpp"
#include "game/frontend/title.hpp"
#include "game/stages/ending.hpp"
#include "game/stages/stage_controllers.hpp"

namespace sw::game::room {

std::vector<RoomInfo> table() {
    // Screens whose controllers are not built yet start empty.
    return {
        {"rm_boost", kind_of<game::boost>(), height},
        {"rm_title", kind_of<game::title>(), height},
        {"rm_mode", kind_of<game::mode>(), height},
        {"rm_select", kind_of<game::select>(), height},
        {"rm_stage01", kind_of<game::stage01>(), height},
        {"rm_stage02", kind_of<game::stage02>(), height},
        {"rm_stage03", kind_of<game::stage03>(), height},
        {"rm_stage04", kind_of<game::stage04>(), height},
        {"rm_stage05", kind_of<game::stage05>(), height},
        {"rm_stage06", kind_of<game::stage06>(), height},
        {"rm_stage07", kind_of<game::stage07>(), height},
        {"rm_ending", kind_of<game::ending>(), height},
        {"rm_stage_bonus", kind_of<game::stage_bonus>(), height},
        {"rm_calavan", kind_of<game::calavan>(), height},
        {"rm_calavan_result", kind_of<game::calavan_result>(), height},
    };
}

void setup(World& w, int r) {
    Scene& s = w.scene;
    for (BackgroundLayer& l : s.layers) l = BackgroundLayer{};
    s.ground = GroundLayer{};
    s.layers[0] = {w.sprite("bg_star0"), true, true, 0, 0, 0, 0};
    s.layers[1] = {w.sprite("bg_star1"), false, true, 0, 0, 0, 0};
    // Layer 2: each area's own picture, drifting down slower than the stars.
    std::string picture;
    if (r >= stage01 && r <= stage07) picture = "bg_area" + std::to_string(r - stage01 + 1);
    if (r == stage_bonus) picture = "bg_bonus";
    if (r == calavan) picture = "bg_calavan";
    // An area whose picture is several screens long keeps it as a tile map, `sky_` and the
    // room's name; the sprite then only stands for it on the area-select buttons.
    const std::string room = std::string(w.rooms()[size_t(r)].name).substr(3);
    if (!picture.empty()) s.layers[2] = {w.sprite(picture), true, true, 0, 0, 0, 1, w.tile_map("sky_" + room)};
    if (r == stage02 || r == stage04 || r == stage05 || r == stage_bonus) {
        s.ground.tile_map = w.tile_map("ground_" + room);
        s.ground.visible = s.ground.tile_map >= 0;
    }
}

}  // namespace sw::game::room
