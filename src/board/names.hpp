// Player names as the hall keeps them: what the game's menu font can draw, at most 16 characters.
#pragma once
#include <string>
#include <string_view>

namespace sw::board {

constexpr size_t max_name_length = 16;

struct NameRule {
    // Every character the font draws with a glyph of its own, besides the space. Lower case is
    // drawn as the capitals, so it is kept as them: "ace" and "ACE" are one player.
    std::string drawn;
};

// The name as the hall keeps it (trimmed, inner runs of spaces made one, capitals), or empty
// with one sentence in *why.
std::string normalise_name(std::string_view raw, const NameRule& rule, std::string* why);

}  // namespace sw::board
