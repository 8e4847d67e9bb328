/*
 * Registers the shared frame and backdrop entities, each class under a string spelled exactly like
 * its name, the string being what a lookup by name must match.
 */
#include "game/frame/backdrop.hpp"
#include "game/frame/companions.hpp"
#include "game/frame/wiring.hpp"

namespace sw::game {

void register_frame_kinds(KindRegistry& r) {
    r.add<shadow>("shadow");
    r.add<shadow2>("shadow2");
    r.add<shake>("shake");
    r.add<view>("view");
    r.add<common>("common");
    r.add<bgstar>("bgstar");
    r.add<lad2red>("lad2red");
    r.add<lad2white>("lad2white");
    r.add<lad2redMgr>("lad2redMgr");
    r.add<lad2whiteMgr>("lad2whiteMgr");
    r.add<moon>("moon");
    r.add<vtiledfalse>("vtiledfalse");
}

}  // namespace sw::game
