// Drawing order of the game's kinds: a larger depth is drawn first, so a smaller one lies on
// top. Play entities sit between the ground and the message texts (depth 1).
#pragma once

namespace sw::game::depth {
constexpr int ground_shadow = 1000;
constexpr int ground_unit = 900;
constexpr int shadow = 800;
constexpr int item = 400;
constexpr int enemy = 350;
constexpr int boss = 360;
constexpr int player = 300;
constexpr int shot = 320;
constexpr int effect = 250;
constexpr int enemy_bullet = 200;
constexpr int laser = 150;
constexpr int lock_marker = 120;
constexpr int sight = 110;
constexpr int backdrop_piece = 1100;
constexpr int hud_bar = 2;  // the clock's header bar lies under the score lines
constexpr int message = 1;
constexpr int hud = 0;
// Over every play entity but under the messages and HUD lines: the score lines, the menus of
// the difficulty and area screens and the area-clear panel are shown on the closed gate.
constexpr int gate = 100;
constexpr int pause = -200;
}  // namespace sw::game::depth
