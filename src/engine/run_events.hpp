// What a run tells whoever composes the game: that it began, that its score entered a top ten,
// that it ended. The recorder of replays listens; by default nobody does. The game's rules never
// depend on who listens.
#pragma once
#include <string_view>

namespace sw {

class RunEvents {
public:
    virtual ~RunEvents() = default;
    // The title's choice was made: "arcade" or "caravan".
    virtual void run_started(std::string_view mode) { (void)mode; }
    // The run's score entered the table ("arcade" or "caravan") at rank 1 to 10, pushing the
    // entries from that rank down one.
    virtual void table_entered(std::string_view table, int rank, double score) {
        (void)table;
        (void)rank;
        (void)score;
    }
    // The run is over (the ending, the caravan results, or back at the title) with this score.
    // Said also when no run is going on; a listener then does nothing.
    virtual void run_ended(double score) { (void)score; }
};

}  // namespace sw
