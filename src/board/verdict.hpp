// What the hall learns from re-running a submitted replay. The board never believes a file: the
// board, score, areas and length of a run are the re-run's own. The re-run itself belongs to the
// composition (it needs the whole game), so the hall sees it only through `Verifier`.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace sw::board {

struct Verdict {
    bool verified = false;
    std::string board;   // one of `boards`, when verified
    double score = 0;    // the score the game's own top ten records for the run
    int areas = 0;       // the highest area the run reached (0 for the caravan)
    uint64_t steps = 0;  // the run's length, from the title's choice to its end
    std::string reason;  // one sentence, when rejected
};

inline Verdict rejection(std::string reason) {
    Verdict v;
    v.reason = std::move(reason);
    return v;
}

// Re-runs the bytes of one replay. Called on several worker threads at once.
using Verifier = std::function<Verdict(std::span<const uint8_t>)>;

inline constexpr std::array<std::string_view, 4> boards = {"arcade-easy", "arcade-normal", "arcade-hard", "caravan"};

inline bool is_board(std::string_view name) {
    for (std::string_view b : boards)
        if (b == name) return true;
    return false;
}

}  // namespace sw::board
