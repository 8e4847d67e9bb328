// The four sound channels kept in GameState: `sound` (music), `sound_alert` (jingles and
// alarms), `sound_hit` (hits) and `sound_bom` (explosions), and the routines on all four.
#pragma once
#include <string_view>

#include "engine/world.hpp"

namespace sw::game {

void pause_sound(World& w);
void resume_sound(World& w);
void stop_sound(World& w);

// Where on the field a sound comes from: its x, heard left to right across the view. Sounds
// given no x come from the middle.
inline constexpr double centre_x = World::field_width / 2.0;

// Hits and explosions: stop what the channel holds, then start the new sound on it, so at
// most one of each is heard at a time.
void play_hit(World& w, std::string_view asset, int priority = 500, double x = centre_x);
void play_bom(World& w, std::string_view asset, int priority = 10, double x = centre_x);
// Alerts and music overwrite the channel without stopping what it held.
void play_alert(World& w, std::string_view asset, int priority);
void play_music(World& w, std::string_view asset, bool loop);
void stop_music(World& w);
void fade_music(World& w, int ms);
// A sound on no channel: started and forgotten.
void play_sound(World& w, std::string_view asset, int priority, double x = centre_x);

// The area's track on the music channel, looping: one per area in an arcade run, the caravan
// track in a caravan run whatever the area.
void stage_sound(World& w, int area);

}  // namespace sw::game
