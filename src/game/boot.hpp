// The boot screen: loads the settings, shows the maker's banner for two seconds (or until a
// skip key), parks a ship below the view and hands over to the title.
#pragma once
#include "engine/world.hpp"

namespace sw::game {

class boost : public Entity {
public:
    enum phase : int { banner = 0, to_title = 1, left = 2 };
    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_draw(const World& w, DrawList& out) const override;
};

// GameState as the boot leaves it, after reading save.ini.
void boot_settings(World& w);

}  // namespace sw::game
