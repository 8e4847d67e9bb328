// The hall's best runs on the title: the top ten of each of the hall's boards, fetched in the
// background, cached in the save folder (so the title has them at once on the next start, hall
// up or down), and drawn in the look of the game's own rank tables, with the players' names.
#pragma once
#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/draw.hpp"
#include "engine/http.hpp"
#include "engine/storage.hpp"
#include "engine/world.hpp"

namespace sw::hall {

// The hall's boards, in the order the title shows them.
constexpr std::array<const char*, 4> board_names = {"arcade-easy", "arcade-normal", "arcade-hard", "caravan"};
constexpr int board_rows = 10;
// In the save folder, beside save.ini.
constexpr const char* boards_cache = "hall-boards.json";

struct BoardRow {
    int rank = 0;
    int64_t id = 0;
    std::string name;  // as the font draws it, at most 16 characters
    double score = 0;
};
using Board = std::vector<BoardRow>;

// A board as the hall sends it ({"board": ..., "runs": [...]}), checked row by row: nothing
// when it is not that board's answer at all; rows that make no sense are left out.
std::optional<Board> parse_board(std::string_view body, std::string_view board);

struct Boards {
    std::string url;  // the hall they came from
    std::array<Board, board_names.size()> rows;
    bool any() const;
};
std::string boards_text(const Boards& b);
// The cache as kept; empty boards when it is not this hall's or not readable.
Boards read_boards(std::string_view text, std::string_view url);

// Fetches the four boards one after another, now and every five minutes, and keeps the cache.
class BoardWatch {
public:
    BoardWatch(std::string url, Storage& save, http::Client& client);
    void poll(double now);
    const Boards& boards() const { return boards_; }
    static constexpr double refresh_s = 300;

private:
    void fetch(size_t board);
    Storage& save_;
    http::Client& client_;
    Boards boards_;
    double due_ = 0;
    bool busy_ = false;
};

// `skywarden --replays` with a hall: the top ten of each board, one run a line, as the hall
// has them now. 0, or 1 with the reason on `err` when the hall gave none of them.
int list_boards(http::Client& client, const std::string& url, std::ostream& out, std::ostream& err);

// One board drawn over the title: "WORLD BEST" and the board's name in the results' title panel,
// then the ten rows (rank, name, score) in a panel as wide as the view. `board` indexes
// board_names.
void draw_board(const World& w, DrawList& out, size_t board, const Board& rows);
// The row of a board under a point of the view (its rank, 0 for none).
int row_at(const World& w, double x, double y);

}  // namespace sw::hall
