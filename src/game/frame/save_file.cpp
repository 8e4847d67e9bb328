#include "game/frame/save_file.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "engine/ini.hpp"
#include "game/frame/game_state.hpp"

namespace sw::game {

const std::array<SaveKey, 30>& save_keys() {
    static const std::array<SaveKey, 30> keys = {{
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

Ini load(const Storage& storage) {
    const auto text = storage.read(save_file_name);
    return text ? Ini::parse(*text) : Ini{};
}

// Whole-number settings: a hand-edited fraction or a huge number must not overflow an int.
int to_int(double v) {
    constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    return int(std::clamp(std::trunc(v), lo, hi));
}

}  // namespace

double SaveFile::read(std::string_view key) const {
    return load(storage_).read_real(save_section, key, fallback_of(key));
}

bool SaveFile::write(std::initializer_list<std::pair<const char*, double>> values) {
    return write_pairs(values.begin(), values.end());
}

bool SaveFile::write_pairs(const std::pair<const char*, double>* begin, const std::pair<const char*, double>* end) {
    Ini ini = load(storage_);
    std::vector<std::string> known;
    for (const SaveKey& k : save_keys()) known.emplace_back(k.key);
    ini.keep_only(save_section, known);
    for (auto it = begin; it != end; ++it) ini.write_real(save_section, it->first, it->second);
    if (storage_.write(save_file_name, ini.text())) return true;
    if (!warned_) {
        std::fprintf(stderr, "skywarden: cannot write %s; playing on without saving\n", save_file_name);
        warned_ = true;
    }
    return false;
}

std::array<double, 10> SaveFile::read_table(ScoreTable table) const {
    const Ini ini = load(storage_);
    std::array<double, 10> ranks{};
    for (int r = 1; r <= 10; ++r) ranks[size_t(r - 1)] = ini.read_real(save_section, score_key(table, r), 0);
    return ranks;
}

bool SaveFile::write_table(ScoreTable table, const std::array<double, 10>& ranks) {
    std::vector<std::string> keys;
    std::vector<std::pair<const char*, double>> values;
    for (int r = 1; r <= 10; ++r) keys.push_back(score_key(table, r));
    for (int r = 0; r < 10; ++r) values.emplace_back(keys[size_t(r)].c_str(), ranks[size_t(r)]);
    return write_pairs(values.data(), values.data() + values.size());
}

void SaveFile::load_settings(GameState& gs) const {
    const Ini ini = load(storage_);
    auto get = [&](const char* key) { return ini.read_real(save_section, key, fallback_of(key)); };
    // mode picks a row of every difficulty table and stage_clear the open start areas:
    // out-of-range values from a hand-edited file are brought into range.
    gs.mode = std::clamp(to_int(get("mode")), 1, 3);
    gs.lives_setting = to_int(get("lives_setting"));
    gs.continue_setting = to_int(get("continue_setting"));
    gs.stage_clear = std::clamp(to_int(get("stage_clear")), 0, 7);
    gs.screen = to_int(get("screen"));
    gs.window_width = to_int(get("window_width"));
    gs.window_height = to_int(get("window_height"));
}

}  // namespace sw::game
