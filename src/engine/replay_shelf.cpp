/*
 * Keeps each table entry's replay in a file named by table and rank, and reads the files back. For
 * a new score, make_room shifts the lower entries to free the slot, then store fills it. Listing
 * probes each slot on disk and passes what it finds to load_file, so no index has to be kept in
 * step with the folder.
 */
#include "engine/replay_shelf.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/storage.hpp"

namespace sw::replay {

namespace fs = std::filesystem;

namespace {

// Sets the order of list(); a table not named here is never listed.
constexpr std::string_view tables[] = {"arcade", "caravan"};

bool fail(std::string* why, const std::string& what) {
    if (why) *why = what;
    return false;
}

}  // namespace

std::string Shelf::file_name(std::string_view table, int rank) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "-%02d.swr", rank);
    return std::string(table) + buf;
}

std::string Shelf::path(std::string_view table, int rank) const { return dir_ + "/" + file_name(table, rank); }

// With rank 8, file 10 is removed, 9 becomes 10 and 8 becomes 9, leaving 8 free.
bool Shelf::make_room(std::string_view table, int rank, std::string* why) {
    if (rank < 1 || rank > table_ranks) return fail(why, "no rank " + std::to_string(rank) + " in a top ten");
    std::error_code ec;
    // The entry pushed out of the table takes its replay with it.
    fs::remove(path(table, table_ranks), ec);
    // A missing last file sets no error, so a table with gaps passes.
    if (ec) return fail(why, "cannot remove " + path(table, table_ranks) + ": " + ec.message());
    // Runs from the bottom up so each rename lands on a vacated name; the other way would
    // overwrite the next replay.
    for (int r = table_ranks - 1; r >= rank; --r) {
        const std::string from = path(table, r);
        // Looks at the link itself, so even a dangling one moves with its entry.
        if (!fs::exists(fs::symlink_status(from, ec))) continue;
        fs::rename(from, path(table, r + 1), ec);
        if (ec) return fail(why, "cannot move " + from + ": " + ec.message());
    }
    return true;
}

bool Shelf::store(std::string_view table, int rank, const std::vector<uint8_t>& bytes, std::string* why) {
    if (rank < 1 || rank > table_ranks) return fail(why, "no rank " + std::to_string(rank) + " in a top ten");
    std::error_code ec;
    fs::create_directories(dir_, ec);
    if (ec) return fail(why, "cannot make " + dir_ + ": " + ec.message());
    return replace_file(path(table, rank), std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                        why);
}

std::vector<Shelf::Entry> Shelf::list() const {
    std::vector<Entry> out;
    for (std::string_view table : tables)
        for (int rank = 1; rank <= table_ranks; ++rank) {
            const std::string file = path(table, rank);
            std::error_code ec;
            if (!fs::exists(fs::symlink_status(file, ec))) continue;
            Entry e{std::string(table), rank, file, {}, {}};
            // The result can be ignored because a failure leaves its sentence in e.error.
            load_file(file, &e.replay, &e.error);
            out.push_back(std::move(e));
        }
    return out;
}

bool load_file(const std::string& path, Replay* out, std::string* error) {
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (ec || !fs::exists(st)) return fail(error, path + ": no such file");
    // Checked before opening, since opening a pipe could block.
    if (!fs::is_regular_file(st)) return fail(error, path + ": not a SKY WARDEN replay");
    if (fs::file_size(path, ec) > max_file_bytes || ec) return fail(error, path + ": not a SKY WARDEN replay (too large)");
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(error, path + ": cannot be read");
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string why;
    if (!decode(bytes, out, &why)) return fail(error, path + ": " + why);
    return true;
}

}  // namespace sw::replay
