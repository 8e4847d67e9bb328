/*
 * Joins the effect names and the fixed track names into one list, built on first use, and
 * describes a sound by looking its name up there. A name's index in that list is its id, so
 * reordering either source changes ids. Lengths come from the effect or song found under the same
 * name.
 */
#include "sound/assets.hpp"

#include "sound/music.hpp"
#include "sound/sfx.hpp"

namespace sw::sound {

namespace {
const char* const kTracks[] = {
    "snd_music_title",   "snd_music_stage01", "snd_music_stage02", "snd_music_stage03", "snd_music_stage04",
    "snd_music_stage05", "snd_music_stage06", "snd_music_stage07", "snd_music_bonus",   "snd_music_calavan",
    "snd_music_boss",    "snd_music_gunship", "snd_music_ending",
};
}  // namespace

const std::vector<std::string>& asset_names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v = effect_names();
        for (const char* t : kTracks) v.emplace_back(t);
        return v;
    }();
    return names;
}

AssetInfo asset_info(std::string_view name) {
    AssetInfo info;
    const auto& names = asset_names();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) info.id = static_cast<int>(i);
    if (info.id < 0) return info;
    if (const Effect* e = find_effect(name)) {
        // Samples over the sample rate: 24000 samples at 48000 a second last 0.5 s.
        info.seconds = static_cast<double>(e->samples.size()) / kRate;
        return info;
    }
    info.music = true;
    info.loops = name != "snd_music_title" && name != "snd_music_ending";
    if (const Song* s = find_song(name)) {
        info.seconds = static_cast<double>(s->end) / kRate;
        info.loop_start = static_cast<double>(s->loop_start) / kRate;
    }
    return info;
}

void warm_up() {
    effects();
    songs();
}

}  // namespace sw::sound
