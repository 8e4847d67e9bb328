// The hall of fame as the game sees it. The program around the game joins a hall and sends its
// runs; the game only shows the hall's address, lets the player name themselves and switch the
// sending off, and keeps those two in save.ini for the program to read at the next run's end and
// the next start. Nothing here enters the state a replay hashes: the address may come from the
// command line and the name from the player's keyboard layout, neither of which a replay holds.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace sw::game {

class SaveFile;

// The save.ini keys, beside the game's own: words, and a switch the program reads (1 sends).
constexpr const char* board_url_key = "board_url";
constexpr const char* player_name_key = "player_name";
constexpr const char* board_sending_key = "board_sending";
// board_url's value for "no hall, not even the one the page was served from".
constexpr const char* board_off = "off";
constexpr size_t max_name_chars = 16;  // as the hall limits a name

// A character a name may hold: the capitals (lower case reads as them), digits, the space and
// the punctuation the menu font draws, but the quote, the backslash and "#" (a line break in
// the game's texts). A name goes into a header, so nothing in it may end a line either.
bool name_char(char c);
// `raw` as the name it can be: capitals, the characters no name holds left out, no spaces at
// either end, at most 16 characters. Empty when nothing is left.
std::string clean_name(std::string_view raw);

struct HallView {
    std::string address;  // the hall runs go to; "" none, board_off when the player left halls
    std::string name;     // as clean_name() leaves it; "" sends as PLAYER
    bool sending = true;  // off: no finished run goes to the hall, the address kept
};

// Kept in save.ini at once; false when the file could not be written (it was said once).
bool save_name(SaveFile& save, const std::string& name);
bool save_sending(SaveFile& save, bool sending);

}  // namespace sw::game
