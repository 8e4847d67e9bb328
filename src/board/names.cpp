/*
 * Turns a raw player name into its kept form in one pass, or refuses it with a reason in *why; an
 * accepted name is never empty, so the empty result alone marks a refusal.
 */
#include "board/names.hpp"

#include <cstdio>

namespace sw::board {

std::string normalise_name(std::string_view raw, const NameRule& rule, std::string* why) {
    std::string name;
    bool space = false;
    for (const char c : raw) {
        if (c == ' ' || c == '\t') {
            // A space is only noted here and written before the next drawn character, so outer
            // ones vanish: "  ab  c " becomes "AB C".
            space = !name.empty();
            continue;
        }
        const char upper = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
        // '#' breaks a line in every text the game draws, so no name holds one.
        if (upper == '#' || rule.drawn.find(upper) == std::string::npos) {
            char buf[96];
            if (c > ' ' && c < 127)
                std::snprintf(buf, sizeof buf, "the game's font cannot draw '%c' in a name", c);
            else
                std::snprintf(buf, sizeof buf, "the game's font cannot draw the byte 0x%02X in a name", unsigned(uint8_t(c)));
            *why = buf;
            return {};
        }
        if (space) name += ' ';
        space = false;
        name += upper;
    }
    if (name.empty()) {
        *why = "a name is needed: send it in the X-Player-Name header";
        return {};
    }
    // Measured on the cleaned name, so padding around 16 characters does no harm.
    if (name.size() > max_name_length) {
        *why = "a name has at most 16 characters";
        return {};
    }
    return name;
}

}  // namespace sw::board
