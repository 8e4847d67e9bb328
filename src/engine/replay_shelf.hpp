// The replays kept with the top tens: `replays/` beside save.ini, one file per table entry. The
// table in save.ini is the one truth: a file is an entry's replay when its own header names that
// table and the entry's score, wherever it lies. Each write of a table moves the files with their
// entries in the same turn of the folder's lock. Arranged, the files are named by table and rank
// ("arcade-01.swr" ... "caravan-10.swr"); a run's replay arrives under a name of its own, from its
// checksum ("arcade-3f09c2d1a4b5e687.swr"), and is moved to its rank. Arranging is done holding
// the folder's lock with the table as save.ini holds it then, so copies of the game on one folder
// never file a replay under a rank another copy's entry took; a crash in the middle leaves files
// the next arranging puts right, and until then every reader finds each entry's file by its
// header, never by its name alone. Every file is written whole through a unique temporary file and
// a rename, like save.ini; a missing or damaged file only means that entry has no replay.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/replay.hpp"

namespace sw::replay {

constexpr int table_ranks = 10;
constexpr const char* shelf_folder = "replays";
// A replay is refused above this size: a ten-minute run takes well under 200 KB.
constexpr size_t max_file_bytes = size_t(16) << 20;

// One top ten as save.ini holds it: "arcade" or "caravan", the scores best first, 0 for a rank
// never reached.
struct TableScores {
    std::string table;
    std::array<double, table_ranks> ranks{};
};

class Shelf {
public:
    // `save_dir`: the folder that holds save.ini.
    explicit Shelf(const std::string& save_dir)
        : dir_(save_dir + (save_dir.empty() || save_dir.back() != '/' ? "/" : "") + shelf_folder) {}

    static std::string file_name(std::string_view table, int rank);  // "arcade-01.swr"
    std::string path(std::string_view table, int rank) const;
    const std::string& dir() const { return dir_; }

    struct Entry {
        std::string table;
        int rank = 0;
        std::string file;
        Replay replay;  // decoded when `error` is empty; else its header, as far as it could be read
        std::string error;
    };
    // The entries of `tables` that have a replay, arcade first, by rank. Reads only.
    std::vector<Entry> list(const std::vector<TableScores>& tables) const;

    // The two below are called holding the folder's lock (FolderStorage::locked), with the
    // tables as save.ini holds them at that moment.
    //
    // Puts every file at the rank of its entry, removes the files no entry holds (pushed out of
    // the table, or the entry never written) and the temporary files of writers that were
    // killed, and moves a file that names no entry at all (not a replay, an unreadable one) aside
    // as "unfiled-NAME". False with the first failure; the table is never touched either way.
    bool arrange(const std::vector<TableScores>& tables, std::string* why);
    // The tables went from `before` to `after` in one write: each file moves with its entry,
    // exactly, ties included (a new score goes above the ones it equals), then as arrange().
    bool follow(const std::vector<TableScores>& before, const std::vector<TableScores>& after, std::string* why);
    // Keeps `bytes`, a replay whose header names its table and `entry_score`, when that table
    // holds an entry of that score without a replay (an entry pushed out before its run ended
    // keeps none), then arranges.
    bool store(const std::vector<TableScores>& tables, const std::vector<uint8_t>& bytes, std::string* why);

private:
    std::string dir_;
};

// Reads and decodes a replay file; false with one clear sentence (naming the file) otherwise.
bool load_file(const std::string& path, Replay* out, std::string* error);

}  // namespace sw::replay
