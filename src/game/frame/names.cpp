/*
 * Resolves the name first; id 0 means unknown, and nothing is created.
 */
#include "game/frame/names.hpp"

namespace sw::game {

Entity* create_by_name(World& w, std::string_view kind, double x, double y) {
    const KindId k = w.kind_named(kind);
    return k == 0 ? nullptr : &w.create(k, x, y);
}

}  // namespace sw::game
