// The replays kept with the top tens: `replays/` beside save.ini, one file per table entry,
// named by table and rank ("arcade-01.swr" ... "caravan-10.swr"). When a score enters a table the
// files from its rank move down one, as the entries do, and the one pushed out of the table goes.
// Every file is written whole through a unique temporary file and a rename, like save.ini; a
// file that is missing or damaged only means that entry has no replay to watch.
#pragma once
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

class Shelf {
public:
    // `save_dir`: the folder that holds save.ini.
    explicit Shelf(const std::string& save_dir)
        : dir_(save_dir + (save_dir.empty() || save_dir.back() != '/' ? "/" : "") + shelf_folder) {}

    static std::string file_name(std::string_view table, int rank);  // "arcade-01.swr"
    std::string path(std::string_view table, int rank) const;
    const std::string& dir() const { return dir_; }

    // A score entered `table` at `rank`: the files from that rank move down one, the last goes,
    // and the rank is left without a replay until one is stored. False with the reason when the
    // folder could not be changed; the table is never touched either way.
    bool make_room(std::string_view table, int rank, std::string* why);
    // Stores the replay of the entry at `rank`.
    bool store(std::string_view table, int rank, const std::vector<uint8_t>& bytes, std::string* why);

    struct Entry {
        std::string table;
        int rank = 0;
        std::string file;
        Replay replay;  // decoded when `error` is empty
        std::string error;
    };
    // Every replay file there is, arcade first, by rank; unreadable ones with their error.
    std::vector<Entry> list() const;

private:
    std::string dir_;
};

// Reads and decodes a replay file; false with one clear sentence (naming the file) otherwise.
bool load_file(const std::string& path, Replay* out, std::string* error);

}  // namespace sw::replay
