// The game's art generator: every sprite, backdrop and font, drawn by our own code.
#pragma once
#include <string>
#include <string_view>

#include "engine/assets.hpp"

namespace sw::art {

// How the art's parts are painted: side by side on worker threads (about 20 ms instead of 65
// on this machine), or one after another on the caller's thread. Both make the same art.
enum class Painting { side_by_side, one_after_another };
// Draws the whole set: the same pictures on every call (no global state, nothing cached).
ArtSet build_art(Painting how = Painting::side_by_side);

// The ground picture of an area (`ground_stage02`, ...) as it is painted, whole, before the set
// keeps it as a tile map; empty for any other name.
Image paint_ground_map(std::string_view name);
// The sky behind an area (`sky_stage01`, ..., `sky_stage_bonus`, `sky_calavan`), whole, as it
// is painted before the set keeps it as a tile map; empty for any other name.
Image paint_sky_map(std::string_view name);

// Writes one PNG per sprite (its frames side by side on a transparent background), one per
// ground tile map (the whole picture it stands for), one per font (every glyph), and
// contact_sheet.png (everything at 2x on a dark backdrop) into `dir`, which must exist. False with a reason in *error when a file can't be written.
bool export_art(const ArtSet& art, const std::string& dir, std::string* error);

// Every character the menu font draws with a glyph of its own (the space aside): the ones a
// name on the shared hall may hold.
std::string menu_font_characters();

// The desktop icon, size x size pixels, drawn around the ship sprite (`spr_player`).
Image make_icon(const SpriteArt& ship, int size);

}  // namespace sw::art
