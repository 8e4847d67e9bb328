// The hall as one server-rendered page: no script, readable on a phone.
#include <cstdio>

#include "board/server.hpp"
#include "game/hud/text.hpp"

namespace sw::board {
namespace {

// Ends with the body still open: hall_page appends the boards and then closes the body and the
// document.
constexpr const char* head = R"(<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>SKY WARDEN - hall of fame</title>
<style>
body{font-family:monospace;background:#000018;color:#e0e8ff;margin:0 auto;max-width:44em;padding:0.5em}
h1{font-size:1.3em;text-align:center;color:#ffe060}h2{font-size:1.1em;color:#80c0ff;margin-top:1.5em}
table{border-collapse:collapse;width:100%}td,th{padding:0.2em 0.4em;text-align:right;white-space:nowrap}
td.n,th.n{text-align:left;white-space:normal}tr:nth-child(even){background:#101030}a{color:#80ffb0}
p.none{color:#8088a0}
</style></head><body>
<h1>SKY WARDEN &mdash; hall of fame</h1>
<p>Every run here was played again by the server from its replay: the scores are the re-runs' own.</p>
)";

// The titles are ready-made HTML with entities in them, so add_board inserts them without
// html_escape; escaping them would show the entities as text.
const char* board_title(std::string_view board) {
    if (board == "arcade-easy") return "ARCADE &middot; EASY";
    if (board == "arcade-normal") return "ARCADE &middot; NORMAL";
    if (board == "arcade-hard") return "ARCADE &middot; HARD";
    return "CALAVAN";
}

// Appends one board's section to out. The heading comes before the query's result is looked at, so
// an empty board still shows its title and can be linked to by its id.
void add_board(std::string& out, Store& store, std::string_view board, int rows, bool play_links) {
    out += "<h2 id=\"" + std::string(board) + "\">" + board_title(board) + "</h2>\n";
    // The last argument asks for each name's best run instead of all its runs, so a player takes
    // up one row at most; offset 0 makes the ranks start at 1.
    const std::vector<BoardRow> runs = store.board(board, 0, rows, false);
    if (runs.empty()) {
        out += "<p class=\"none\">No verified run yet.</p>\n";
        return;
    }
    out += "<table><tr><th>#</th><th class=\"n\">name</th><th>score</th><th>areas</th><th>length</th>"
           "<th>date</th><th>replay</th></tr>\n";
    for (const BoardRow& r : runs) {
        const std::string id = std::to_string(r.id);
        // The name and date are stored text, so they are escaped; the other cells are built from
        // numbers. The date is cut to 16 characters, which drops the seconds: "2030-01-02
        // 03:04:05" shows as "2030-01-02 03:04".
        out += "<tr><td>" + std::to_string(r.rank) + "</td><td class=\"n\">" + html_escape(r.name) + "</td><td>" +
               score_text(r.score) + "</td><td>" + (board == "caravan" ? "-" : std::to_string(r.areas)) + "</td><td>" +
               length_text(r.steps) + "</td><td>" + html_escape(r.date.substr(0, 16)) + "</td><td><a href=\"/runs/" +
               id + ".swr\">" + id + ".swr</a>" +
               (play_links ? " <a href=\"/play/?watch=" + id + "\">watch</a>" : std::string()) + "</td></tr>\n";
    }
    out += "</table>\n";
}

}  // namespace

// Works in one pass over the input, so the ampersands it writes are not escaped again. Both kinds
// of quote are replaced too, which makes the result fit for attribute values as well as for text.
std::string html_escape(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

// Minutes and seconds, with the odd steps dropped: 7559 steps are 125 whole seconds, "2:05".
// Minutes do not roll over into hours, so 216000 steps give "60:00".
std::string length_text(uint64_t steps) {
    const uint64_t seconds = steps / 60;  // 60 steps a second
    char buf[32];
    std::snprintf(buf, sizeof buf, "%llu:%02llu", (unsigned long long)(seconds / 60), (unsigned long long)(seconds % 60));
    return buf;
}

// The whole part, as the game's own tables show it; the API keeps the exact score for ranking.
std::string score_text(double score) { return game::number_text(score); }

// The rows limit holds for each board by itself. The page is built whole in memory, so a
// StoreError from any board's query leaves before a partial page can be returned.
std::string hall_page(Store& store, int rows, bool play_links) {
    std::string out = head;
    if (play_links) out += "<p><a href=\"/play/\">Play SKY WARDEN here</a>: your runs join this hall.</p>\n";
    for (std::string_view b : boards) add_board(out, store, b, rows, play_links);
    out += "<p>Watch a run: <code>skywarden --replay FILE.swr</code>. "
           "Check one: <code>skywarden-sim --replay FILE.swr --verify</code>.</p>\n</body></html>\n";
    return out;
}

}  // namespace sw::board
