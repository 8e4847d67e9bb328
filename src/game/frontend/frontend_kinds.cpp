/*
 * Registers the entity classes of the menus, the gate and the options screen under their names, in
 * two functions that the kind registry calls separately.
 */
#include "game/frame/wiring.hpp"
#include "game/frontend/gate.hpp"
#include "game/frontend/menu.hpp"
#include "game/frontend/options.hpp"
#include "game/frontend/select.hpp"
#include "game/frontend/title.hpp"

namespace sw::game {

void register_frontend_kinds(KindRegistry& r) {
    r.add<title>("title");
    r.add<title_word>("title_word");
    r.add<title_word_back>("title_word_back");
    r.add<mode>("mode");
    r.add<select>("select");
    r.add<menu_controll>("menu_controll");
    r.add<btn>("btn");
    r.add<btn2>("btn2");
    r.add<btn_st>("btn_st");
    // The gate stays closed over the change of room until the next play opens it.
    r.add<gateMgr>("gateMgr", group_none, Survives::room_change);
    // The halves must outlive the room along with their manager: gateMgr removes itself as soon as
    // it finds either one gone.
    r.add<gate01>("gate01", group_none, Survives::room_change);
    r.add<gate02>("gate02", group_none, Survives::room_change);
}

void register_options_kinds(KindRegistry& r) {
    r.add<options>("options");
    r.add<shown_row>("shown_row");
}

}  // namespace sw::game
