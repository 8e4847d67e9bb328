// The room table: the rooms in their fixed order with the controller kind of each, and how each
// one sets up the backdrop as it is entered. The room indices are on the ground floor
// (frame/room_ids.hpp), so that every screen can name a room without knowing its controller.
#pragma once
#include <vector>

#include "engine/kinds.hpp"
#include "game/frame/room_ids.hpp"

namespace sw {
class World;
}

namespace sw::game::room {

std::vector<RoomInfo> table();
// Backdrop layers and ground of a room, as it is entered.
void setup(World& w, int room);

}  // namespace sw::game::room
