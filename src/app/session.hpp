// Replays of a running game: the recorder that keeps every step of the session and hands out the
// replay of each run as it ends, and the playback that re-runs a replay step by step.
//
// A replay holds the session from the program's first step, not only the run: the world before
// the title's choice (the boot's parked ship, the gate, entity ids, the random stream's position)
// is the product of everything that came before, so re-running it from the start is the one way
// that is exact by construction. `run_start` says at which step the run begins; a viewer steps
// the world headless up to it. Idle steps cost nothing on the track.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <iosfwd>
#include <mutex>
#include <thread>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets.hpp"
#include "engine/audio.hpp"
#include "engine/input.hpp"
#include "engine/replay.hpp"
#include "engine/replay_shelf.hpp"
#include "engine/run_events.hpp"
#include "engine/storage.hpp"
#include "engine/world.hpp"

namespace sw::session {

// The hash of the world's state a replay keeps: every entity and GameState.
uint64_t world_hash(const World& w);

// The save file as a session's boot reads it, as facts of a replay ("save" = ok / refused, then
// "save.KEY" = the number the game reads for each key it knows), and the storage a re-run reads
// the same from. Its writes stay in memory: a replay never writes save.ini or a table.
void note_save(const Storage& storage, replay::Replay& r);
void restore_save(const replay::Replay& r, MemoryStorage& out);

struct TableEntry {
    std::string table;  // "arcade" or "caravan"
    int rank = 0;
    double score = 0;
};

class Recorder final : public RunEvents {
public:
    // Before the boot: the seed of the world and the save file it is about to read.
    Recorder(uint64_t seed, const Storage& storage, std::string date);

    // The input the next step reads, then the world after it.
    void before_step(const InputState& in) { track_.push(in); }
    void after_step(const World& w);

    void run_started(std::string_view mode) override;
    void table_entered(std::string_view table, int rank, double score) override;
    void run_ended(double score) override;

    // Told at once when a score enters a table, so the files follow the table.
    std::function<void(const TableEntry&)> on_entry;
    // Told after the step a run ended on: its replay and the entries it made, at their ranks now.
    std::function<void(const replay::Replay&, const std::vector<TableEntry>&)> on_run;
    // Told next, with the same replay, whatever its score: where a run leaves for a hall of fame.
    std::function<void(const replay::Replay&)> on_replay;

    // The session so far as one replay (the sim's --record): its run from the first one's start.
    replay::Replay session(const World& w) const;
    bool in_run() const { return in_run_; }

private:
    replay::Replay make(const World& w) const;
    replay::Replay base_;  // version, seed, save facts
    replay::TrackWriter track_;
    std::vector<std::pair<uint64_t, uint64_t>> hashes_;  // every hash_interval steps of the session
    std::string date_;
    bool in_run_ = false, ending_ = false;
    uint64_t run_start_ = 0;
    std::string mode_;
    int start_area_ = 0, start_laser_ = 0, areas_ = 0, continues_ = 0;
    bool bonus_area_ = false;
    std::vector<TableEntry> entries_;
    // The score the last run ended with, and the step it ended on: the score of a replay that
    // ends on that step (the title that ends a run clears the score in the same step).
    double end_score_ = 0;
    uint64_t end_step_ = 0;
};

// Keeps `replays/` beside save.ini in step with the tables, off the frame on a worker of its
// own: the files move down when a score enters, and a run's replay is stored at every rank it
// holds when it ends. Destroying it waits for the files.
class ShelfKeeper {
public:
    // `report` is told each failure, on the worker.
    ShelfKeeper(std::string save_dir, std::function<void(const std::string& why)> report);
    ~ShelfKeeper();
    ShelfKeeper(const ShelfKeeper&) = delete;
    ShelfKeeper& operator=(const ShelfKeeper&) = delete;
    // `store_runs` false: the files follow the tables, but no run's replay is kept.
    void listen(Recorder& r, bool store_runs = true);
    void flush();

private:
    void queue(std::function<bool(std::string*)> job);
    void work();
    replay::Shelf shelf_;
    std::function<void(const std::string&)> report_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::function<bool(std::string*)>> jobs_;
    bool busy_ = false, stopping_ = false;
    std::thread worker_;
};

// A replay re-run in a world of its own: its seed, its save file in memory, its input.
class Playback final : private RunEvents {
public:
    // False (see error()) when the replay cannot be played at all.
    Playback(const replay::Replay& r, const SpriteTable& sprites, AudioOut& audio);

    enum class Result { stepped, finished, desync, damaged };
    // One step. desync: the state hash due at this step differs; damaged: the track ended early.
    Result step();

    World& world() { return *world_; }
    const std::string& error() const { return error_; }
    uint64_t steps() const { return steps_; }  // steps made so far
    uint64_t run_start() const { return run_start_; }
    uint64_t length() const { return end_; }
    bool finished() const { return steps_ >= end_; }
    // After the last step: the score the replay says against the one the re-run reached.
    bool score_matches() const;
    // The run's score: as it ended, when it ended on the last step made, or as it stands.
    double score() const;

private:
    void run_ended(double score) override;
    const replay::Replay& r_;
    double end_score_ = 0;
    uint64_t end_step_ = 0;
    MemoryStorage storage_;
    std::unique_ptr<World> world_;
    replay::TrackReader track_;
    size_t next_hash_ = 0;
    uint64_t steps_ = 0, end_ = 0, run_start_ = 1;
    std::string error_;
};

// Verifies a replay headless: 0 when every hash and the final score match, 3 naming the first
// step that differs, 2 for a file that is not a playable replay. `out` gets one line of result.
int verify(const std::string& file, std::ostream& out, std::ostream& err);

// The list of stored replays (`skywarden --replays`).
void list_replays(const std::string& save_dir, std::ostream& out);

// A run's length in steps, as minutes and seconds ("3:05").
std::string clock_text(uint64_t steps);
// The current date and time, UTC ("2026-12-24 15:04"), or SOURCE_DATE_EPOCH's when it is set.
std::string now_text();

}  // namespace sw::session
