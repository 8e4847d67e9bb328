/*
 * Moves the player's options between the save file, the command line and memory. read_settings
 * starts from the defaults the constructor sets, overwrites each with the saved number brought
 * into range, then repairs the key and pad bindings as whole sets. Later changes go through
 * bind_key and bind_pad, which swap and so keep the bindings distinct; set_option checks a value
 * before it changes anything. write_settings stores what it is given as it stands, so the range
 * checks lie in reading and in set_option.
 */
#include "game/frame/settings.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

#include "game/frame/save_file.hpp"

namespace sw::game {

namespace {

// The US keyboard's names of the places an action may take, by the code of the key there.
struct PlaceName {
    int place;
    const char* name;
};
// Also the list of what may be bound besides letters and digits: bindable_key searches it, so a
// new entry makes its key bindable as well as naming it.
constexpr PlaceName place_names[] = {
    {32, "SPACE"},   {37, "LEFT"},    {38, "UP"},      {39, "RIGHT"},   {40, "DOWN"},    {96, "KP 0"},
    {97, "KP 1"},    {98, "KP 2"},    {99, "KP 3"},    {100, "KP 4"},   {101, "KP 5"},   {102, "KP 6"},
    {103, "KP 7"},   {104, "KP 8"},   {105, "KP 9"},   {160, "LSHIFT"}, {161, "RSHIFT"}, {162, "LCTRL"},
    {163, "RCTRL"},  {164, "LALT"},   {165, "RALT"},   {186, ";"},      {187, "="},      {188, ","},
    {189, "-"},      {190, "."},      {191, "/"},      {192, "`"},      {219, "["},      {220, "\\"},
    {221, "]"},      {222, "'"},      {226, "<"},
};
// Indexed by slot, so the order must follow Pad's own; the assertion below compares only the
// lengths.
constexpr const char* pad_names[] = {"A",  "B",    "X",     "Y",  "LB",   "RB",   "LT",   "RT",
                                     "BACK", "START", "UP", "DOWN", "LEFT", "RIGHT", "GUIDE"};
static_assert(std::size(pad_names) == size_t(Pad::count));

bool letter_or_digit(int place) { return (place >= 'A' && place <= 'Z') || (place >= '0' && place <= '9'); }

// Truncates toward zero: 12.9 gives 12 and -0.5 gives 0, as do NaN and the infinities. The clamp
// comes before the cast because converting a double beyond int's range is undefined.
int whole(double v) { return std::isfinite(v) ? int(std::clamp(std::trunc(v), -1e9, 1e9)) : 0; }

// Each action's place as read, or its default where it is not one an action may take or
// another action took it first; all the defaults when even that binds one place twice.
template <size_t N, class Ok>
std::array<int, N> distinct_or_default(std::array<int, N> read, const std::array<int, N>& fallback, Ok ok) {
    // Earlier actions win: entry i is compared only with entries already settled. With UP and DOWN
    // both read as Q, UP keeps Q and DOWN returns to S.
    for (size_t i = 0; i < N; ++i) {
        bool taken = false;
        for (size_t j = 0; j < i; ++j) taken = taken || read[j] == read[i];
        if (!ok(read[i]) || taken) read[i] = fallback[i];
    }
    // A default put in above may already belong to an earlier action. With UP and DOWN both read
    // as S, UP keeps it, DOWN falls back to S as well, and the whole set is dropped.
    for (size_t i = 0; i < N; ++i)
        for (size_t j = 0; j < i; ++j)
            if (read[j] == read[i]) return fallback;
    return read;
}

}  // namespace

bool bindable_key(int place) {
    if (letter_or_digit(place)) return true;
    return std::any_of(std::begin(place_names), std::end(place_names), [&](const PlaceName& p) { return p.place == place; });
}

bool bindable_pad(int slot) {
    return slot >= 0 && slot < int(Pad::count) && slot != int(Pad::select) && slot != int(Pad::options);
}

// Each key starts at the place whose code equals the game's own, so nothing is remapped until the
// player moves it. These defaults must be distinct, as distinct_or_default returns them unchecked
// as its last resort.
Settings::Settings() {
    for (size_t i = 0; i < key_actions.size(); ++i) keys[i] = key_actions[i].game_key;
    for (size_t i = 0; i < pad_actions.size(); ++i) pads[i] = int(pad_actions[i].game_button);
}

Settings read_settings(const SaveFile& save) {
    Settings s;
    const Settings fallback;
    // 150 gives 100, -5 gives 0 and 49.9 gives 49.
    auto percent = [&](const char* key) { return std::clamp(whole(save.read(key)), 0, 100); };
    // Compares the number exactly, without truncating: a rotation of 90.5 matches nothing and
    // gives `otherwise`.
    auto one_of = [&](const char* key, std::initializer_list<int> values, int otherwise) {
        const double v = save.read(key);
        for (int x : values)
            if (v == x) return x;
        return otherwise;
    };
    s.music_volume = percent("music_volume");
    s.effects_volume = percent("effects_volume");
    // Anything but zero counts as on and is stored as 1, so the flags hold only 0 or 1.
    s.pause_on_focus_loss = save.read("pause_on_focus_loss") != 0 ? 1 : 0;
    s.fullscreen = save.read("fullscreen") != 0 ? 1 : 0;
    s.scale_mode = one_of("scale_mode", {0, 1}, 0);
    s.rotation = one_of("rotation", {0, 90, 270}, 0);
    s.renderer = one_of("renderer", {0, 1, 2}, 0);
    for (size_t i = 0; i < key_actions.size(); ++i) s.keys[i] = whole(save.read(key_actions[i].save_key));
    for (size_t i = 0; i < pad_actions.size(); ++i) s.pads[i] = whole(save.read(pad_actions[i].save_key));
    // Checked only once all the places are read, since a duplicate shows only against the rest of
    // the set.
    s.keys = distinct_or_default(s.keys, fallback.keys, bindable_key);
    s.pads = distinct_or_default(s.pads, fallback.pads, bindable_pad);
    return s;
}

// Hands all the options over in a single write. The ships and credits settings are not among them:
// the options screen saves those itself.
void write_settings(SaveFile& save, const Settings& s) {
    std::vector<std::pair<std::string, double>> values = {{"music_volume", s.music_volume},
                                                          {"effects_volume", s.effects_volume},
                                                          {"pause_on_focus_loss", s.pause_on_focus_loss},
                                                          {"fullscreen", s.fullscreen},
                                                          {"scale_mode", s.scale_mode},
                                                          {"rotation", s.rotation},
                                                          {"renderer", s.renderer}};
    for (size_t i = 0; i < key_actions.size(); ++i) values.emplace_back(key_actions[i].save_key, s.keys[i]);
    for (size_t i = 0; i < pad_actions.size(); ++i) values.emplace_back(pad_actions[i].save_key, s.pads[i]);
    save.write(values);
}

// Neither `i` nor `place` is checked here; set_option and the options screen test bindable_key
// first.
void bind_key(Settings& s, size_t i, int place) {
    // The old key must be handed over before it is overwritten below. With UP on W and FIRE on Z,
    // giving UP the Z key first puts FIRE on W, then UP on Z. Giving an action the key it already
    // has changes nothing.
    for (int& other : s.keys)
        if (other == place) other = s.keys[i];
    s.keys[i] = place;
}

void bind_pad(Settings& s, size_t i, int slot) {
    for (int& other : s.pads)
        if (other == slot) other = s.pads[i];
    s.pads[i] = slot;
}

// On failure `s` is left as it was and the reason goes to `why`, which must point to a string; on
// success `why` is not touched. Nothing is saved here: that takes a call to write_settings.
bool set_option(Settings& s, std::string_view key, double value, std::string* why) {
    const std::string k(key);
    auto fail = [&](const std::string& range) {
        *why = "--set " + k + " takes " + range;
        return false;
    };
    const bool whole_number = std::isfinite(value) && value == std::trunc(value);
    // One row for each plain number option, with inclusive bounds. `field` points into the
    // caller's settings, so storing through it changes them directly.
    struct Range {
        const char* key;
        int* field;
        int lo, hi;
    };
    const Range ranges[] = {{"music_volume", &s.music_volume, 0, 100},
                            {"effects_volume", &s.effects_volume, 0, 100},
                            {"pause_on_focus_loss", &s.pause_on_focus_loss, 0, 1},
                            {"fullscreen", &s.fullscreen, 0, 1},
                            {"renderer", &s.renderer, 0, 2}};
    for (const Range& r : ranges) {
        if (k != r.key) continue;
        // The bounds are tested on the double, so a value too large for an int is refused before
        // the cast below.
        if (!whole_number || value < r.lo || value > r.hi)
            return fail("a whole number from " + std::to_string(r.lo) + " to " + std::to_string(r.hi));
        *r.field = int(value);
        return true;
    }
    for (size_t i = 0; i < key_actions.size(); ++i) {
        if (k != key_actions[i].save_key) continue;
        if (!whole_number || !bindable_key(int(value))) return fail("the code of a letter, digit, arrow, Space, modifier or punctuation key");
        bind_key(s, i, int(value));
        return true;
    }
    for (size_t i = 0; i < pad_actions.size(); ++i) {
        if (k != pad_actions[i].save_key) continue;
        if (!whole_number || !bindable_pad(int(value))) return fail("a pad button from 0 to 14 but 8 (select) and 14 (options)");
        bind_pad(s, i, int(value));
        return true;
    }
    *why = "--set: GameState has no field '" + k + "', and there is no option of that name";
    return false;
}

std::string us_key_name(int place) {
    // The codes of letters and digits are their ASCII characters: 87 gives "W".
    if (letter_or_digit(place)) return std::string(1, char(place));
    for (const PlaceName& p : place_names)
        if (p.place == place) return p.name;
    return "?";
}

std::string pad_button_name(int slot) {
    // The range test comes before the lookup, so -1 or Pad::count gives "?" instead of reading
    // outside the table.
    return slot >= 0 && slot < int(Pad::count) ? pad_names[slot] : "?";
}

}  // namespace sw::game
