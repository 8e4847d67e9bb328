// save.ini: the settings and both top-ten tables, section [common]. Every access opens the
// file, reads or writes what it needs and closes it; a write replaces the whole file at once.
#pragma once
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "engine/storage.hpp"

namespace sw::game {

struct GameState;

constexpr const char* save_file_name = "save.ini";
constexpr const char* save_section = "common";

// The keys the game knows, with their defaults. It never writes any other key.
struct SaveKey {
    const char* key;
    double fallback;
};
const std::array<SaveKey, 30>& save_keys();

enum class ScoreTable { arcade, calavan };
// "hi_score_arcade" for rank 1, "hi_score_arcade2" … "hi_score_arcade10".
std::string score_key(ScoreTable table, int rank);

class SaveFile {
public:
    explicit SaveFile(Storage& storage) : storage_(storage) {}

    // A key's number, or its default when the file or the key is missing or unreadable.
    double read(std::string_view key) const;
    // Writes the given keys, keeping the other known keys the file holds. False when the file
    // could not be written; the game then plays on, and says so once on standard error.
    bool write(std::initializer_list<std::pair<const char*, double>> values);

    std::array<double, 10> read_table(ScoreTable table) const;
    bool write_table(ScoreTable table, const std::array<double, 10>& ranks);

    // The boot's read: mode, lives_setting, continue_setting, stage_clear, screen and the
    // window size, into GameState.
    void load_settings(GameState& gs) const;

    bool warned() const { return warned_; }

private:
    bool write_pairs(const std::pair<const char*, double>* begin, const std::pair<const char*, double>* end);
    Storage& storage_;
    bool warned_ = false;
};

}  // namespace sw::game
