/*
 * Decides what a player's name may hold, and stores the name and the sending switch through
 * SaveFile.
 */
#include "game/frame/hall_view.hpp"

#include "game/frame/save_file.hpp"

namespace sw::game {

namespace {

// The menu font's punctuation, less what no name may hold.
constexpr std::string_view name_punctuation = "!?.,:;'`-+=_/()[]{}<>%&*@$^|~";

char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

}  // namespace

// Bytes outside ASCII match none of these tests, so accented letters are refused.
bool name_char(char c) {
    const char u = upper(c);
    return (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == ' ' || name_punctuation.find(u) != std::string_view::npos;
}

std::string clean_name(std::string_view raw) {
    std::string out;
    for (const char c : raw) {
        // Counts kept characters only, before trailing spaces go: " ab#c " becomes "ABC".
        if (out.size() >= max_name_chars) break;
        if (name_char(c) && !(c == ' ' && out.empty())) out += upper(c);
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// Writes the name as given; cleaning it is up to the caller.
bool save_name(SaveFile& save, const std::string& name) { return save.write_text(player_name_key, name); }

bool save_sending(SaveFile& save, bool sending) { return save.write({{board_sending_key, sending ? 1.0 : 0.0}}); }

}  // namespace sw::game
