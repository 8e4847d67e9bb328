#include "game/frame/save_file.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "game/frame/game_state.hpp"

namespace sw::game {

const std::array<SaveKey, 46>& save_keys() {
    static const std::array<SaveKey, 46> keys = {{
        {"mode", 1},
        {"lives_setting", 3},
        {"continue_setting", 3},
        {"stage_clear", 0},
        {"screen", 0},
        {"window_width", 480},
        {"window_height", 800},
        // The window's own settings, read and written by the window alone: the renderer
        // (0 auto, 1 gpu, 2 software), the scale mode (0 integer, 1 fit) and the picture's
        // turn in degrees (0, 90, 270).
        {"renderer", 0},
        {"scale_mode", 0},
        {"rotation", 0},
        // The player's options (settings.hpp): the volumes in percent, the pause when the
        // window loses focus, fullscreen, and where the window stood (a place no screen shows
        // opens it centred).
        {"music_volume", 100},
        {"effects_volume", 100},
        {"pause_on_focus_loss", 1},
        {"fullscreen", 0},
        {"window_x", window_unplaced},
        {"window_y", window_unplaced},
        // The keys and pad buttons of the actions, by place (settings.hpp).
        {"key_up", 87},
        {"key_down", 83},
        {"key_left", 65},
        {"key_right", 68},
        {"key_fire", 90},
        {"key_laser", 88},
        {"key_pause", 80},
        {"pad_fire", 0},
        {"pad_laser", 5},
        {"pad_pause", 9},
        {"hi_score_arcade", 0},
        {"hi_score_arcade2", 0},
        {"hi_score_arcade3", 0},
        {"hi_score_arcade4", 0},
        {"hi_score_arcade5", 0},
        {"hi_score_arcade6", 0},
        {"hi_score_arcade7", 0},
        {"hi_score_arcade8", 0},
        {"hi_score_arcade9", 0},
        {"hi_score_arcade10", 0},
        {"hi_score_calavan", 0},
        {"hi_score_calavan2", 0},
        {"hi_score_calavan3", 0},
        {"hi_score_calavan4", 0},
        {"hi_score_calavan5", 0},
        {"hi_score_calavan6", 0},
        {"hi_score_calavan7", 0},
        {"hi_score_calavan8", 0},
        {"hi_score_calavan9", 0},
        {"hi_score_calavan10", 0},
    }};
    return keys;
}

std::string score_key(ScoreTable table, int rank) {
    std::string key = table == ScoreTable::arcade ? "hi_score_arcade" : "hi_score_calavan";
    if (rank > 1) key += std::to_string(rank);
    return key;
}

namespace {

double fallback_of(std::string_view key) {
    for (const SaveKey& k : save_keys())
        if (key == k.key) return k.fallback;
    return 0;
}

Ranks ranks_of(const Ini& ini, ScoreTable table) {
    Ranks ranks{};
    for (int r = 1; r <= 10; ++r) ranks[size_t(r - 1)] = ini.read_real(save_section, score_key(table, r), 0);
    return ranks;
}

// Whole-number settings, brought into [lo, hi]: a hand-edited fraction or a huge number must
// not overflow an int, and a count the game plays with must be one it can play with.
int whole_within(double v, int lo, int hi) { return int(std::clamp(std::trunc(v), double(lo), double(hi))); }

// The ranges the game can play with. 1 ship per credit at least, or a run would end before it
// began; 99 ships or credits at most, as many as the two digits of the displays show. The window
// from the view at 1x to 8192 pixels, more than any screen is wide.
constexpr int max_count = 99;
constexpr int min_window_w = 240, min_window_h = 400, max_window_side = 8192;

}  // namespace

void SaveFile::say_once(const std::string& why) const {
    if (warned_ || voice_ == Voice::quiet) return;
    std::fprintf(stderr, "skywarden: %s; playing on without saving\n", why.c_str());
    warned_ = true;
}

Ini SaveFile::load() const {
    const FileRead r = storage_.read(save_file_name);
    if (r.refused()) {
        // Whatever is there may hold the tables: the game must not write its defaults over it.
        saving_off_ = true;
        say_once(std::string(save_file_name) + " " + r.why);
        return Ini{};
    }
    return Ini::parse(r.text);
}

double SaveFile::read(std::string_view key) const { return load().read_real(save_section, key, fallback_of(key)); }

bool SaveFile::change(std::function<void(Ini&)> edit) {
    if (saving_off_) return false;
    const WriteResult r = storage_.update(save_file_name, [edit](const std::optional<std::string>& now) {
        Ini ini = Ini::parse(now ? *now : std::string());
        edit(ini);
        return std::optional<std::string>(ini.text());
    });
    if (!r.failed()) return true;
    say_once("cannot write " + std::string(save_file_name) + " (" + r.why + ")");
    return false;
}

bool SaveFile::write(std::initializer_list<std::pair<const char*, double>> values) {
    return write(std::vector<std::pair<std::string, double>>(values.begin(), values.end()));
}

bool SaveFile::write(std::vector<std::pair<std::string, double>> copy) {
    return change([copy = std::move(copy)](Ini& ini) {
        for (const auto& [key, value] : copy) ini.write_real(save_section, key, value);
    });
}

bool SaveFile::write_text(const char* key, const std::string& text) {
    return change([k = std::string(key), text](Ini& ini) { ini.write_text(save_section, k, text); });
}

bool SaveFile::raise(const char* key, double value) {
    return change([k = std::string(key), value](Ini& ini) {
        if (value > ini.read_real(save_section, k, fallback_of(k))) ini.write_real(save_section, k, value);
    });
}

Ranks SaveFile::read_table(ScoreTable table) const { return ranks_of(load(), table); }

bool SaveFile::write_table(ScoreTable table, const Ranks& ranks) {
    return update_table(table, [ranks](const Ranks&) { return ranks; });
}

bool SaveFile::update_table(ScoreTable table, std::function<Ranks(const Ranks&)> change_ranks) {
    return change([table, change_ranks](Ini& ini) {
        const Ranks ranks = change_ranks(ranks_of(ini, table));
        // A table is written whole, rank 1 first.
        for (int r = 1; r <= 10; ++r) ini.write_real(save_section, score_key(table, r), ranks[size_t(r - 1)]);
    });
}

void SaveFile::load_settings(GameState& gs) const {
    const Ini ini = load();
    auto get = [&](const char* key) { return ini.read_real(save_section, key, fallback_of(key)); };
    constexpr int int_min = std::numeric_limits<int>::min(), int_max = std::numeric_limits<int>::max();
    // mode picks a row of every difficulty table and stage_clear the open start areas.
    gs.mode = whole_within(get("mode"), 1, 3);
    gs.lives_setting = whole_within(get("lives_setting"), 1, max_count);
    gs.continue_setting = whole_within(get("continue_setting"), 0, max_count);
    gs.stage_clear = whole_within(get("stage_clear"), 0, 7);
    gs.screen = whole_within(get("screen"), int_min, int_max);
    gs.window_width = whole_within(get("window_width"), min_window_w, max_window_side);
    gs.window_height = whole_within(get("window_height"), min_window_h, max_window_side);
}

}  // namespace sw::game
