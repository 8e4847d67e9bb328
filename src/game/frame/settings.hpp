// The player's options: the volumes, the window's settings, the pause on focus loss and the
// keys and pad buttons of the actions. Kept in save.ini beside the tables, read when the world
// is made, changed by the options screen (and the window's own keys), and acted on by whoever
// owns the sound and the window: none of them changes what happens in play.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "engine/input.hpp"

namespace sw::game {

class SaveFile;

// An action whose key (or pad button) the player may move. `game_key` is the code the game's
// input sets read for it; the key that gives it is kept by its place on the keyboard, as the
// code of the key at that place on a US keyboard (87 is the place of W, wherever a layout
// prints Z on it). Pad buttons are kept by the game's slot of the button that gives it.
struct KeyAction {
    const char* save_key;
    const char* label;
    int game_key;
};
struct PadAction {
    const char* save_key;
    const char* label;
    Pad game_button;
};
constexpr std::array<KeyAction, 7> key_actions = {{
    {"key_up", "UP", vk::w},
    {"key_down", "DOWN", vk::s},
    {"key_left", "LEFT", vk::a},
    {"key_right", "RIGHT", vk::d},
    {"key_fire", "FIRE", vk::z},
    {"key_laser", "LASER", vk::x},
    {"key_pause", "PAUSE", vk::p},
}};
constexpr std::array<PadAction, 3> pad_actions = {{
    {"pad_fire", "FIRE", Pad::face1},
    {"pad_laser", "LASER", Pad::rb},
    {"pad_pause", "PAUSE", Pad::start},
}};

// The other keys each action has, by place (shown beside the bound one; 0 for none).
constexpr std::array<std::array<int, 2>, key_actions.size()> other_keys = {
    {{vk::up, 0}, {vk::down, 0}, {vk::left, 0}, {vk::right, 0}, {vk::space, 0}, {vk::c, vk::v}, {0, 0}}};

// Giving an action a key swaps the jobs of two keys: the new key does the action's, and the
// key that did it takes the new key's old job, so no key's job is ever lost.
// The places an action may be given: the letters, digits, arrows, Space, the modifiers and the
// punctuation. Escape (which cancels), Enter and Backspace (which confirm and go back), Tab
// and the function keys keep their own jobs.
bool bindable_key(int place);
// Every pad button but select (a return key) and the options button.
bool bindable_pad(int slot);

struct Settings {
    int music_volume = 100;    // percent, 0 to 100
    int effects_volume = 100;  // percent
    int pause_on_focus_loss = 1;
    int fullscreen = 0;
    int scale_mode = 0;  // 0 integer, 1 fit
    int rotation = 0;    // 0, 90, 270
    int renderer = 0;    // 0 auto, 1 gpu, 2 software: takes effect at the next start
    std::array<int, key_actions.size()> keys{};  // the place of each action's key
    std::array<int, pad_actions.size()> pads{};  // the slot of each action's button

    Settings();
    friend bool operator==(const Settings&, const Settings&) = default;
};

// save.ini's options, each brought into its range: a volume outside 0 to 100 is kept within
// it, a scale mode, turn or renderer the game does not have reads as the default, and a key or
// button that cannot be bound, or is bound twice, gives its action the default (all of them
// the defaults when that would bind a key twice).
Settings read_settings(const SaveFile& save);
// One option by its save.ini key, as a command line sets it: false with the reason for a key
// that is no option or a value out of its range. Binding a key another action has swaps them.
bool set_option(Settings& s, std::string_view key, double value, std::string* why);
// Gives action `i` the key at `place` (or the pad button `slot`), swapping with the action that
// had it.
void bind_key(Settings& s, size_t i, int place);
void bind_pad(Settings& s, size_t i, int slot);
void write_settings(SaveFile& save, const Settings& s);

// The names of keys and buttons as the player's own keyboard and pad print them; the window
// fills these in from the platform, and without one they are the US keyboard's.
struct InputNames {
    std::function<std::string(int place)> key;
    std::function<std::string(int slot)> pad;
};
std::string us_key_name(int place);
std::string pad_button_name(int slot);

}  // namespace sw::game
