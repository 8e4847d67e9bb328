#include "engine/replay_shelf.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/storage.hpp"

namespace sw::replay {

namespace fs = std::filesystem;

namespace {

bool fail(std::string* why, const std::string& what) {
    if (why && why->empty()) *why = what;
    return false;
}

std::optional<std::vector<uint8_t>> read_bytes(const std::string& path, std::string* error) {
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (ec || !fs::exists(st)) return fail(error, path + ": no such file"), std::nullopt;
    if (!fs::is_regular_file(st)) return fail(error, path + ": not a SKY WARDEN replay"), std::nullopt;
    if (fs::file_size(path, ec) > max_file_bytes || ec)
        return fail(error, path + ": not a SKY WARDEN replay (too large)"), std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(error, path + ": cannot be read"), std::nullopt;
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A file of the shelf, as far as it tells whose it is.
struct Candidate {
    std::string name;
    int rank_now = 0;  // 0: under a name of its own, not yet at a rank
    bool regular = false;
    std::optional<double> score;  // the entry it belongs to; none when that cannot be read
    uint64_t checksum = 0;        // names it before it is filed
    Replay replay;
    std::string error;
};

bool all_of_set(std::string_view s, std::string_view set) {
    return !s.empty() && s.find_first_not_of(set) == std::string_view::npos;
}

// "arcade-07.swr": 7; "arcade-<16 hex digits>.swr": 0; anything else: -1, not the shelf's.
int rank_of_name(std::string_view name, std::string_view table) {
    if (!name.starts_with(std::string(table) + "-") || !name.ends_with(".swr")) return -1;
    const std::string_view middle = name.substr(table.size() + 1, name.size() - table.size() - 5);
    if (middle.size() == 16 && all_of_set(middle, "0123456789abcdef")) return 0;
    int rank = 0;
    if (middle.size() != 2 || !all_of_set(middle, "0123456789")) return -1;
    std::from_chars(middle.data(), middle.data() + 2, rank);
    return rank >= 1 && rank <= table_ranks ? rank : -1;
}

// The last 8 bytes, where a replay keeps its checksum; 0 for a file too short to be one.
uint64_t checksum_of(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 8) return 0;
    uint64_t sum = 0;
    for (size_t i = 0; i < 8; ++i) sum |= uint64_t(bytes[bytes.size() - 8 + i]) << (8 * i);
    return sum;
}

// A name of the file's own, not yet at a rank: from its checksum, or the next one free when two
// entries hold the same replay (a run that entered one score twice, two copies of one run).
std::string own_name(const std::string& dir, std::string_view table, uint64_t checksum) {
    for (uint64_t n = checksum;; ++n) {
        char buf[17];
        std::snprintf(buf, sizeof buf, "%016llx", (unsigned long long)n);
        const std::string name = std::string(table) + "-" + buf + ".swr";
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(dir + "/" + name, ec))) return name;
    }
}

std::optional<double> entry_score_of(const Replay& r, std::string_view table) {
    if (r.get("table") != table) return std::nullopt;
    const std::string text = r.get("entry_score");
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size()) return std::nullopt;
    return v;
}

Candidate examine(const std::string& dir, const std::string& name, std::string_view table, int rank_now) {
    Candidate c;
    c.name = name;
    c.rank_now = rank_now;
    std::error_code ec;
    c.regular = fs::is_regular_file(fs::symlink_status(dir + "/" + name, ec));
    const std::optional<std::vector<uint8_t>> bytes = read_bytes(dir + "/" + name, &c.error);
    if (!bytes) return c;
    c.checksum = checksum_of(*bytes);
    std::string why;
    if (decode(*bytes, &c.replay, &why)) {
        c.score = entry_score_of(c.replay, table);
        return c;
    }
    c.error = dir + "/" + name + ": " + why;
    // An older version's file still tells whose entry it was, though this version cannot play it.
    if (peek_header(*bytes, &c.replay)) c.score = entry_score_of(c.replay, table);
    return c;
}

std::vector<Candidate> candidates(const std::string& dir, std::string_view table) {
    std::vector<Candidate> out;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const int rank = rank_of_name(name, table);
        if (rank >= 0) out.push_back(examine(dir, name, table, rank));
    }
    // The order ties are settled in: a run's new file above the filed ones of an equal score (a
    // new score equal to a stored one goes above it), the filed ones as they stand.
    std::sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) {
        if (a.rank_now != b.rank_now) return a.rank_now < b.rank_now;
        return a.name < b.name;
    });
    return out;
}

using Ranks = std::array<double, table_ranks>;

// Where each entry of `before` stands in `after` when `after` is `before` with new scores entered
// by the rule of the top tens (each above the scores it equals or beats, the last ones falling
// out): 0 for an entry that fell out. None when `after` is not such a table (edited by hand, say).
std::optional<std::array<int, table_ranks>> moves(const Ranks& before, const Ranks& after) {
    std::vector<double> entered;
    for (double x : after)
        if (x != 0) entered.push_back(x);
    for (double k : before)
        if (const auto it = std::find(entered.begin(), entered.end(), k); k != 0 && it != entered.end()) entered.erase(it);
    struct Item {
        double score;
        int from;  // the rank before, 0 for a score entered
    };
    std::vector<Item> merged;
    for (double x : entered) merged.push_back({x, 0});
    for (int r = 0; r < table_ranks; ++r)
        if (before[size_t(r)] != 0) merged.push_back({before[size_t(r)], r + 1});
    std::stable_sort(merged.begin(), merged.end(), [](const Item& a, const Item& b) {
        if (a.score != b.score) return a.score > b.score;
        return (a.from == 0) > (b.from == 0);
    });
    std::array<int, table_ranks> out{};
    for (size_t i = 0; i < size_t(table_ranks); ++i) {
        if ((i < merged.size() ? merged[i].score : 0) != after[i]) return std::nullopt;
        if (i < merged.size() && merged[i].from != 0) out[size_t(merged[i].from - 1)] = int(i) + 1;
    }
    return out;
}

// For each candidate, the rank it is the replay of, or 0. A filed file stays where the table
// still holds its score (or goes where `before` to `after` moved its entry); the others, a run's
// new file first, take the first free rank of their score.
std::vector<int> match(const Ranks& ranks, const std::vector<Candidate>& files, const Ranks* before = nullptr) {
    std::vector<int> target(files.size(), 0);
    std::array<bool, table_ranks> taken{};
    const std::optional<std::array<int, table_ranks>> moved = before ? moves(*before, ranks) : std::nullopt;
    auto take = [&](size_t i, int rank) {
        if (rank < 1 || taken[size_t(rank - 1)] || ranks[size_t(rank - 1)] == 0 || files[i].score != ranks[size_t(rank - 1)])
            return;
        taken[size_t(rank - 1)] = true;
        target[i] = rank;
    };
    for (size_t i = 0; i < files.size(); ++i) {
        const int now = files[i].rank_now;
        if (now == 0) continue;
        if (moved && files[i].score == (*before)[size_t(now - 1)]) take(i, (*moved)[size_t(now - 1)]);
        else take(i, now);
    }
    for (size_t i = 0; i < files.size(); ++i)
        for (int r = 1; r <= table_ranks && target[i] == 0; ++r) take(i, r);
    return target;
}

// "unfiled-arcade-01.swr", or "unfiled-2-arcade-01.swr" when that is taken: not a name of the shelf's.
std::string unfiled_name(const std::string& dir, const std::string& name) {
    for (int n = 1;; ++n) {
        const std::string aside = "unfiled-" + (n > 1 ? std::to_string(n) + "-" : std::string()) + name;
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(dir + "/" + aside, ec))) return aside;
    }
}

bool rename_file(const std::string& dir, const std::string& from, const std::string& to, std::string* why) {
    std::error_code ec;
    fs::rename(dir + "/" + from, dir + "/" + to, ec);
    return !ec || fail(why, "cannot move " + dir + "/" + from + ": " + ec.message());
}

bool arrange_table(const std::string& dir, const TableScores& t, const Ranks* before, std::string* why) {
    std::vector<Candidate> files = candidates(dir, t.table);
    const std::vector<int> target = match(t.ranks, files, before);
    bool ok = true;
    std::error_code ec;
    // First what no entry holds goes (a file that names no entry at all is moved aside: it may be
    // something a player put there); then what stands at another's rank steps aside under its
    // own name; then each file takes its rank. A kill between any two of these leaves only files
    // the next arranging recognises.
    for (size_t i = 0; i < files.size(); ++i) {
        if (target[i] != 0 || !files[i].regular) continue;
        if (!files[i].score) ok = rename_file(dir, files[i].name, unfiled_name(dir, files[i].name), why) && ok;
        else if (!fs::remove(dir + "/" + files[i].name, ec) && ec)
            ok = fail(why, "cannot remove " + dir + "/" + files[i].name + ": " + ec.message());
    }
    for (size_t i = 0; i < files.size(); ++i) {
        if (target[i] == 0 || target[i] == files[i].rank_now || files[i].rank_now == 0) continue;
        const std::string own = own_name(dir, t.table, files[i].checksum);
        if (rename_file(dir, files[i].name, own, why)) files[i].name = own;
        else ok = false;
    }
    for (size_t i = 0; i < files.size(); ++i) {
        if (target[i] == 0 || target[i] == files[i].rank_now) continue;
        ok = rename_file(dir, files[i].name, Shelf::file_name(t.table, target[i]), why) && ok;
    }
    return ok;
}

// Temporary files are only ever half written by a writer holding the lock: any seen while it is
// held belong to one that was killed.
void remove_stale_temporaries(const std::string& dir) {
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.find(".swr.tmp.") != std::string::npos) fs::remove(it->path(), ec);
    }
}

}  // namespace

std::string Shelf::file_name(std::string_view table, int rank) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "-%02d.swr", rank);
    return std::string(table) + buf;
}

std::string Shelf::path(std::string_view table, int rank) const { return dir_ + "/" + file_name(table, rank); }

std::vector<Shelf::Entry> Shelf::list(const std::vector<TableScores>& tables) const {
    std::vector<Entry> out;
    for (const TableScores& t : tables) {
        std::vector<Candidate> files = candidates(dir_, t.table);
        const std::vector<int> target = match(t.ranks, files);
        for (int r = 1; r <= table_ranks; ++r)
            for (size_t i = 0; i < files.size(); ++i)
                if (target[i] == r) out.push_back({t.table, r, dir_ + "/" + files[i].name, std::move(files[i].replay), files[i].error});
    }
    return out;
}

bool Shelf::arrange(const std::vector<TableScores>& tables, std::string* why) { return follow({}, tables, why); }

bool Shelf::follow(const std::vector<TableScores>& before, const std::vector<TableScores>& after, std::string* why) {
    std::error_code ec;
    if (!fs::is_directory(dir_, ec)) return true;  // no replay kept yet
    remove_stale_temporaries(dir_);
    bool ok = true;
    for (const TableScores& t : after) {
        const auto was = std::find_if(before.begin(), before.end(), [&](const TableScores& b) { return b.table == t.table; });
        if (was != before.end() && was->ranks == t.ranks) continue;
        ok = arrange_table(dir_, t, was == before.end() ? nullptr : &was->ranks, why) && ok;
    }
    return ok;
}

bool Shelf::store(const std::vector<TableScores>& tables, const std::vector<uint8_t>& bytes, std::string* why) {
    Replay head;
    if (!peek_header(bytes, &head)) return fail(why, "not a SKY WARDEN replay");
    const std::string table = head.get("table");
    const auto t = std::find_if(tables.begin(), tables.end(), [&](const TableScores& s) { return s.table == table; });
    const std::optional<double> score = entry_score_of(head, table);
    if (t == tables.end() || !score) return fail(why, "the replay names no table entry");
    std::error_code ec;
    fs::create_directories(dir_, ec);
    if (ec) return fail(why, "cannot make " + dir_ + ": " + ec.message());
    // The entries of this score against the files already kept for them: an entry pushed out of
    // the table before its run ended leaves more files than entries.
    const auto entries = std::count(t->ranks.begin(), t->ranks.end(), *score);
    const std::vector<Candidate> files = candidates(dir_, table);
    const auto kept = std::count_if(files.begin(), files.end(), [&](const Candidate& c) { return c.score == score; });
    if (entries > kept) {
        const std::string name = dir_ + "/" + own_name(dir_, table, checksum_of(bytes));
        if (!replace_file(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), why))
            return false;
    }
    return arrange(tables, why);
}

bool load_file(const std::string& path, Replay* out, std::string* error) {
    const std::optional<std::vector<uint8_t>> bytes = read_bytes(path, error);
    if (!bytes) return false;
    std::string why;
    if (!decode(*bytes, out, &why)) return fail(error, path + ": " + why);
    return true;
}

}  // namespace sw::replay
