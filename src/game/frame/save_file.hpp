// save.ini: the settings and both top-ten tables, section [common]. Every access reads the file
// afresh; every write is a change made to the file as it is on disk when it is written, so two
// copies of the game that both enter the top ten both keep their scores. Lines the game does not
// own (keys a player added, comments, other sections) stay as they are.
#pragma once
#include <array>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ini.hpp"
#include "engine/storage.hpp"

namespace sw::game {

struct GameState;

constexpr const char* save_file_name = "save.ini";
// window_x and window_y before the window was ever placed: far off every screen.
constexpr double window_unplaced = -100000;
constexpr const char* save_section = "common";

// The keys the game knows, with their defaults. It never writes any other key but the hall's
// (hall_view.hpp), which the program around the game reads.
struct SaveKey {
    const char* key;
    double fallback;
};
const std::array<SaveKey, 46>& save_keys();

enum class ScoreTable { arcade, calavan };
// "hi_score_arcade" for rank 1, "hi_score_arcade2" … "hi_score_arcade10".
std::string score_key(ScoreTable table, int rank);

using Ranks = std::array<double, 10>;

class SaveFile {
public:
    // Whether this reader tells a file it cannot read or write on standard error. A read made
    // before the game's own (the window's renderer, the sim's window shots) is quiet: the
    // game's own SaveFile reads the file at its start and tells it, once.
    enum class Voice { tells, quiet };
    explicit SaveFile(Storage& storage, Voice voice = Voice::tells) : storage_(storage), voice_(voice) {}

    // A key's number, or its default when the file or the key is missing or unreadable.
    double read(std::string_view key) const;
    // Writes the given keys. False when the file could not be written, or was not because it
    // could not be read; the game then plays on, and says so once on standard error.
    bool write(std::initializer_list<std::pair<const char*, double>> values);
    bool write(std::vector<std::pair<std::string, double>> values);
    // A key that holds words (the hall's); a text holding a quote or a line end is not written.
    bool write_text(const char* key, const std::string& text);
    // Writes the key only if that raises it: progress another copy of the game saved stays.
    bool raise(const char* key, double value);

    Ranks read_table(ScoreTable table) const;
    bool write_table(ScoreTable table, const Ranks& ranks);
    // Rewrites a table from the ranks it holds on disk when the write is made; `change` runs
    // later and on another thread, so it holds copies of what it needs.
    bool update_table(ScoreTable table, std::function<Ranks(const Ranks&)> change);

    // The boot's read: mode, lives_setting, continue_setting, stage_clear, screen and the
    // window size, into GameState, each kept within the range the game can play with.
    void load_settings(GameState& gs) const;

    // True once the file could not be read: from then on nothing is written over it.
    bool saving_off() const { return saving_off_; }
    bool warned() const { return warned_; }

private:
    // The file parsed, or an empty one when it is missing or cannot be read.
    Ini load() const;
    bool change(std::function<void(Ini&)> edit);
    void say_once(const std::string& why) const;
    Storage& storage_;
    Voice voice_;
    mutable bool saving_off_ = false;
    mutable bool warned_ = false;
};

}  // namespace sw::game
