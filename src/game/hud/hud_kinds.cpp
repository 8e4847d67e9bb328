/*
 * Registers the HUD entity kinds under the names they are known by. The score tracker, footer and
 * area clock are marked to survive a change of room, while the messages and health bars are
 * registered without that mark.
 */
#include "game/frame/wiring.hpp"
#include "game/hud/displays.hpp"
#include "game/hud/health_bars.hpp"
#include "game/hud/messages.hpp"

namespace sw::game {

void register_hud_kinds(KindRegistry& r) {
    r.add<displays::score>("score", group_none, Survives::room_change);
    r.add<footer>("footer", group_none, Survives::room_change);
    r.add<displays::time>("time", group_none, Survives::room_change);
    r.add<word_message>("word");
    r.add<word2>("word2");
    r.add<word3_message>("word3");
    r.add<word4_message>("word4");
    r.add<word5>("word5");
    r.add<word6_message>("word6");
    r.add<item_message>("item_msg");
    r.add<hp1>("hp1");
    r.add<hp2>("hp2");
}

}  // namespace sw::game
