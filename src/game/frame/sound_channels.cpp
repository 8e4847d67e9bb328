/*
 * Starts the game's sounds and keeps the handles of the four channels in GameState, where later
 * calls find them to pause, resume, stop or fade. A handle is the only hold these routines have on
 * a sound, so overwriting one gives up control of what it named.
 */
#include "game/frame/sound_channels.hpp"

#include <string>

#include "game/frame/game_state.hpp"

namespace sw::game {

namespace {

float pan_of(double x) { return pan_across(x, World::field_width); }

// Every sound starts here, so a name the audio device lacks is reported (once), then played as
// the empty handle it gives.
SoundHandle start(World& w, std::string_view asset, int priority, bool loop, float pan = 0) {
    w.sound_named(asset);
    return w.audio().play_at(asset, priority, loop, pan);
}

}  // namespace

void pause_sound(World& w) {
    GameState& g = gs(w);
    // Sounds from play_sound are not reached here, as their handles are not kept.
    for (SoundHandle h : {g.sound, g.sound_alert, g.sound_hit, g.sound_bom}) w.audio().pause(h);
}

void resume_sound(World& w) {
    GameState& g = gs(w);
    for (SoundHandle h : {g.sound, g.sound_alert, g.sound_hit, g.sound_bom}) w.audio().resume(h);
}

void stop_sound(World& w) {
    GameState& g = gs(w);
    for (SoundHandle h : {g.sound, g.sound_alert, g.sound_hit, g.sound_bom}) w.audio().stop(h);
}

void play_hit(World& w, std::string_view asset, int priority, double x) {
    GameState& g = gs(w);
    // Must come before the new handle is stored, or the old sound could no longer be stopped.
    w.audio().stop(g.sound_hit);
    g.sound_hit = start(w, asset, priority, false, pan_of(x));
}

void play_bom(World& w, std::string_view asset, int priority, double x) {
    GameState& g = gs(w);
    w.audio().stop(g.sound_bom);
    g.sound_bom = start(w, asset, priority, false, pan_of(x));
}

void play_alert(World& w, std::string_view asset, int priority) {
    gs(w).sound_alert = start(w, asset, priority, false);
}

// To change tracks without overlap, call stop_music first, while the old handle is still stored.
void play_music(World& w, std::string_view asset, bool loop) { gs(w).sound = start(w, asset, 1000, loop); }

void stop_music(World& w) { w.audio().stop(gs(w).sound); }

void fade_music(World& w, int ms) { w.audio().fade_out(gs(w).sound, ms); }

void play_sound(World& w, std::string_view asset, int priority, double x) {
    start(w, asset, priority, false, pan_of(x));
}

void stage_sound(World& w, int area) {
    // Tested before the area's range, so the caravan track starts even for an area outside 1 to 7.
    if (gs(w).calavan == 1) {
        play_music(w, "snd_music_calavan", true);
        return;
    }
    // Any other area leaves the music as it is. Area 3 gives "snd_music_stage03".
    if (area < 1 || area > 7) return;
    const std::string name = "snd_music_stage0" + std::to_string(area);
    play_music(w, name, true);
}

}  // namespace sw::game
