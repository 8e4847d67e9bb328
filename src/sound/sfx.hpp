// The sound effects: each one synthesised once, on first use, into a mono 48 kHz buffer that
// the mixer plays back. Levels are set here, effect by effect, against the music.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace sw::sound {

struct Effect {
    std::string name;
    std::vector<float> samples;  // mono, 48 kHz
};

// Every effect, rendered together the first time any is needed.
const std::vector<Effect>& effects();
const Effect* find_effect(std::string_view name);

// Renders one effect by name (empty for an unknown name); effects() is built from this.
std::vector<float> render_effect(std::string_view name);
const std::vector<std::string>& effect_names();

}  // namespace sw::sound
