/*
 * Board data comes in as JSON, either from the hall's replies or from the cache text, and both go
 * through the same row checks before they reach a Boards value. BoardWatch owns that value: its
 * constructor fills it from the cache, then poll() starts a round in which fetch() asks for one
 * board at a time and calls itself from each reply, saving the cache after the last. list_boards()
 * makes the same requests one by one and prints the replies instead of keeping them. draw_board()
 * and row_at() share the layout constants, so a point maps to the row drawn there.
 */
#include "app/hall_boards.hpp"

#include <cmath>
#include <cstdio>
#include <ostream>
#include <nlohmann/json.hpp>

#include "app/hall.hpp"
#include "game/hud/text.hpp"

namespace sw::hall {

namespace {

using nlohmann::json;

// The largest integer up to which a double holds every whole number exactly.
constexpr int64_t max_id = (int64_t(1) << 53) - 1;
// The table's rows, as the results screens place theirs: the header 300 above the room bottom.
constexpr double header_above_bottom = 300, first_row_above_bottom = 284, row_height = 16;

// Gives nothing unless all four fields are present with the right type and in range. Extra fields
// are ignored.
std::optional<BoardRow> parse_row(const json& r) {
    if (!r.is_object()) return std::nullopt;
    const auto rank = r.find("rank"), id = r.find("id"), name = r.find("name"), score = r.find("score");
    if (rank == r.end() || id == r.end() || name == r.end() || score == r.end()) return std::nullopt;
    if (!rank->is_number_integer() || !id->is_number_integer() || !name->is_string() || !score->is_number())
        return std::nullopt;
    BoardRow row;
    // Clamped while still 64 bits wide, since narrowing first could turn a huge rank into a valid
    // one: 4294967297 would become 1, but here it becomes 11 and is refused below.
    row.rank = int(std::clamp<int64_t>(rank->get<int64_t>(), 0, board_rows + 1));
    row.id = id->get<int64_t>();
    row.name = clean_words(name->get<std::string>(), max_name_chars);
    row.score = score->get<double>();
    if (row.rank < 1 || row.rank > board_rows || row.id <= 0 || row.id > max_id || !std::isfinite(row.score) ||
        row.score < 0)
        return std::nullopt;
    return row;
}

// Keeps the order of the input, so a row's index need not be its rank once a bad row has been
// dropped. Anything but an array gives an empty board.
Board parse_rows(const json& runs) {
    Board out;
    if (!runs.is_array()) return out;
    for (const json& r : runs) {
        // Counts accepted rows only, so refused ones do not use up the limit.
        if (out.size() >= size_t(board_rows)) break;
        if (auto row = parse_row(r)) out.push_back(std::move(*row));
    }
    return out;
}

// The titles follow the order of board_names; an index past the end falls back to the first.
std::string board_title(size_t board) {
    static const char* const titles[] = {"ARCADE EASY", "ARCADE NORMAL", "ARCADE HARD", "CALAVAN"};
    return std::string("WORLD BEST#") + titles[board < 4 ? board : 0];
}

// Seven digits, as much as fits beside a full name; a larger score is written whole.
std::string score_text(double score) {
    const std::string whole = game::number_text(score);
    return whole.size() > 7 ? whole : game::format(score, 7);
}

}  // namespace

std::optional<Board> parse_board(std::string_view body, std::string_view board) {
    // With exceptions turned off, bad JSON comes back as a discarded value.
    const json j = json::parse(body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    const auto name = j.find("board"), runs = j.find("runs");
    if (name == j.end() || !name->is_string() || name->get<std::string>() != board || runs == j.end()) return std::nullopt;
    // An empty board still counts as an answer, so it replaces the rows held before, whereas
    // nullopt leaves them alone.
    return parse_rows(*runs);
}

bool Boards::any() const {
    for (const Board& b : rows)
        if (!b.empty()) return true;
    return false;
}

// Writes each row with the field names parse_row() looks for, so read_boards() can reuse
// parse_rows().
std::string boards_text(const Boards& b) {
    json boards = json::object();
    for (size_t i = 0; i < board_names.size(); ++i) {
        json runs = json::array();
        for (const BoardRow& r : b.rows[i])
            runs.push_back({{"rank", r.rank}, {"id", r.id}, {"name", r.name}, {"score", r.score}});
        boards[board_names[i]] = runs;
    }
    return json{{"url", b.url}, {"boards", boards}}.dump() + "\n";
}

Boards read_boards(std::string_view text, std::string_view url) {
    Boards out;
    // Set before any check, because BoardWatch builds its requests from this url even when the
    // cache is refused.
    out.url = std::string(url);
    const json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return out;
    const auto from = j.find("url"), boards = j.find("boards");
    if (from == j.end() || !from->is_string() || from->get<std::string>() != url || boards == j.end() ||
        !boards->is_object())
        return out;
    for (size_t i = 0; i < board_names.size(); ++i)
        if (const auto b = boards->find(board_names[i]); b != boards->end()) out.rows[i] = parse_rows(*b);
    return out;
}

BoardWatch::BoardWatch(std::string url, Storage& save, http::Client& client) : save_(save), client_(client) {
    const FileRead f = save_.read(boards_cache);
    boards_ = read_boards(f.ok() ? std::string_view(f.text) : std::string_view(), url);
}

void BoardWatch::poll(double now) {
    if (busy_ || now < due_) return;
    // Counted from the start of the round: one begun at 12 makes the next due at 312, or later if
    // busy_ is still set then.
    due_ = now + refresh_s;
    fetch(0);
}

void BoardWatch::fetch(size_t board) {
    // One past the last board ends the round. The cache is written even if no board changed.
    if (board >= board_names.size()) {
        busy_ = false;
        save_.write(boards_cache, boards_text(boards_));
        return;
    }
    busy_ = true;
    http::Request r;
    r.url = boards_.url + "/api/boards/" + board_names[board] + "?offset=0&limit=" + std::to_string(board_rows);
    // The callback uses this object, so it must outlive the request.
    client_.start(std::move(r), [this, board](http::Response res) {
        // A board the hall cannot give now keeps what the cache had.
        if (res.status == 200)
            if (auto rows = parse_board(res.body, board_names[board])) boards_.rows[board] = std::move(*rows);
        // Runs whatever the reply was, so one failed board neither stops the round nor leaves
        // busy_ set.
        fetch(board + 1);
    });
}

int list_boards(http::Client& client, const std::string& url, std::ostream& out, std::ostream& err) {
    int answered = 0;
    std::string trouble;
    for (const char* board : board_names) {
        http::Request r;
        r.url = url + "/api/boards/" + board + "?offset=0&limit=" + std::to_string(board_rows);
        const http::Response got = fetch_now(client, r);
        const std::optional<Board> rows = got.status == 200 ? parse_board(got.body, board) : std::nullopt;
        if (!rows) {
            // Holds the latest failure only, and is printed only when no board answered.
            trouble = got.answered() ? "HTTP " + std::to_string(got.status) : got.error;
            continue;
        }
        ++answered;
        out << "hall " << board << (rows->empty() ? ": no runs yet" : "") << "\n";
        for (const BoardRow& row : *rows) {
            char line[128];
            std::snprintf(line, sizeof line, "  %2d  %-16s  score %10s  watch: --watch %lld\n", row.rank,
                          row.name.c_str(), game::number_text(row.score).c_str(), static_cast<long long>(row.id));
            out << line;
        }
    }
    if (answered > 0) return 0;
    err << "skywarden: the hall " << url << " gave no board (" << trouble << ")\n";
    return 1;
}

// Later items go over earlier ones, so the dimming comes first and each panel before its text.
void draw_board(const World& w, DrawList& out, size_t board, const Board& rows) {
    const double top = w.view_top(), bottom = w.room_bottom();
    // The title underneath is dimmed, so the table reads as a screen of its own.
    DrawRect dim;
    dim.x1 = 0, dim.y1 = float(top), dim.x2 = 240, dim.y2 = float(bottom);
    dim.color = colors::black;
    dim.alpha = 0.7f;
    out.push_back({dim, false});
    game::results_title_panel(out, top);
    game::text(w, out, 120, top + 48, board_title(board), colors::cyan, Align::center);
    game::backing_panel(out, 2, bottom - header_above_bottom - 10, 238, bottom - 118);
    game::text(w, out, 26, bottom - header_above_bottom, "NAME", colors::yellow, Align::left);
    game::text(w, out, 234, bottom - header_above_bottom, "SCORE", colors::yellow, Align::right);
    if (rows.empty())
        game::text(w, out, 120, bottom - first_row_above_bottom + row_height * 4, "NO RUNS YET", colors::white,
                   Align::center);
    for (const BoardRow& r : rows) {
        // Placed by rank, not by index, so a dropped row leaves a gap. Rank 1 is at bottom - 284
        // and rank 10 at bottom - 140.
        const double y = bottom - first_row_above_bottom + row_height * double(r.rank - 1);
        game::text(w, out, 6, y, game::format(double(r.rank), 2), colors::white, Align::left);
        game::text(w, out, 26, y, r.name, colors::white, Align::left);
        game::text(w, out, 234, y, score_text(r.score), colors::white, Align::right);
    }
}

// Ignores x and does not know which rows are filled, so a rank returned here may have no run.
int row_at(const World& w, double, double y) {
    const double first = w.room_bottom() - first_row_above_bottom;
    // Each row's band starts 2 above its text position. With the room bottom at 400, first is 116
    // and the bands cover 114 up to but not including 274; y = 130 gives 16 / 16 + 1 = 2.
    if (y < first - 2 || y >= first - 2 + row_height * board_rows) return 0;
    return int((y - first + 2) / row_height) + 1;
}

}  // namespace sw::hall
