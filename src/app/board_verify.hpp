// The hall's re-run: what the board's verifiers call to play a submitted replay again with the
// game core the sim uses. The hall sees only the `Verifier` this makes.
#pragma once
#include <cstdint>

#include "board/names.hpp"
#include "board/verdict.hpp"

namespace sw::session {

// Two hours of play: a replay that claims more is not re-run.
constexpr uint64_t board_step_cap = uint64_t(2) * 60 * 60 * 60;

// Safe to call from several threads at once; the art it needs is drawn once, here.
board::Verifier board_verifier();
// The characters a name may hold: the ones the game's menu font draws.
board::NameRule board_names();

}  // namespace sw::session
