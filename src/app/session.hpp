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
#include <span>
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

struct TableEntry {
    std::string table;  // "arcade" or "caravan"
    int rank = 0;
    double score = 0;
};

// The top tens as a save.ini's text holds them (none of it when the file is missing).
std::vector<replay::TableScores> tables_of(const std::string& save_ini);

class Recorder final : public RunEvents {
public:
    // Before the boot: the seed of the world and the storage its save file is in.
    Recorder(uint64_t seed, Storage& storage, std::string date);
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // The storage to make the recorded world with: `storage`, with every read of save.ini noted
    // at its step, so that a re-run reads the same numbers whatever another copy of the game
    // wrote meanwhile. Only the world reads through it: a composition reads its own settings from
    // `storage` itself, or the re-run, which makes no such read, parts from the recording there.
    Storage& storage() { return noted_; }

    // The input the next step reads, then the world after it.
    void before_step(const InputState& in) { track_.push(in); }
    void after_step(const World& w);

    void run_started(std::string_view mode) override;
    void table_entered(std::string_view table, int rank, double score) override;
    void run_ended(double score) override;

    // Told after the step a run ended on: its replay and the entries it made, at their ranks now.
    std::function<void(const replay::Replay&, const std::vector<TableEntry>&)> on_run;
    // Told next, with the same replay, whatever its score: where a run leaves for a hall of fame.
    std::function<void(const replay::Replay&)> on_replay;

    // The session so far as one replay (the sim's --record): its run from the first one's start.
    replay::Replay session(const World& w) const;
    bool in_run() const { return in_run_; }

private:
    class NotedReads final : public Storage {
    public:
        NotedReads(Storage& inner, Recorder& r) : inner_(inner), r_(r) {}
        FileRead read(const std::string& name) const override;
        WriteResult update(const std::string& name, FileChange change) override { return inner_.update(name, change); }
        WriteResult write(const std::string& name, std::string contents) override {
            return inner_.write(name, std::move(contents));
        }
        WriteResult remove(const std::string& name) override { return inner_.remove(name); }
        void flush() override { inner_.flush(); }

    private:
        Storage& inner_;
        Recorder& r_;
    };
    void note_read(const FileRead& f);
    replay::Replay make(const World& w) const;
    NotedReads noted_;
    replay::Replay base_;  // version, seed
    std::vector<replay::Replay::Read> reads_;
    std::vector<double> last_read_;  // the numbers of the last read, key by key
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

// Keeps `replays/` beside save.ini in step with the tables. The files move with their entries in
// the same turn of the folder's lock as each write of save.ini that changes a table (on the
// writer's thread). Off the frame, on a worker of its own, the shelf is put right when it starts
// (after a crash, or another copy of an older version), and a run's replay is stored for every
// entry it still holds when it ends: after this copy's own table writes, holding the lock, from
// the tables as save.ini holds them then. Destroying it waits for the files.
class ShelfKeeper {
public:
    // `folder`: where save.ini is written, by `writes` (the same storage, or one writing through
    // it off the frame). `report` is told each failure, on a worker.
    ShelfKeeper(FolderStorage& folder, Storage& writes, std::function<void(const std::string& why)> report);
    ~ShelfKeeper();
    ShelfKeeper(const ShelfKeeper&) = delete;
    ShelfKeeper& operator=(const ShelfKeeper&) = delete;
    // `store_runs` false: the files follow the tables, but no run's replay is kept.
    void listen(Recorder& r, bool store_runs = true);
    void flush();

private:
    // `bytes` empty: arrange only.
    void queue(std::vector<uint8_t> bytes);
    bool run(const std::vector<uint8_t>& bytes, std::string* why);
    void work();
    void tell(const std::string& why);
    FolderStorage& folder_;
    Storage& writes_;
    std::mutex report_mutex_;  // the worker and the writer's thread both report
    replay::Shelf shelf_;
    std::function<void(const std::string&)> report_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::vector<uint8_t>> jobs_;
    bool busy_ = false, stopping_ = false;
    std::thread worker_;
};

// The facts of a replay checked against what its file can hold, before a step is made: its
// version and every fact of its header known, its length and its run's start within
// replay::max_steps, its track reaching exactly its length, a state hash at every
// replay::hash_interval of it and at its end, and what it read from its save file well formed.
// False with one sentence otherwise.
bool check_replay(const replay::Replay& r, std::string* why);

class ReadBack;

// A replay re-run in a world of its own: its seed, its input, and its save file read back as
// the recording read it. It never writes a file.
class Playback final : private RunEvents {
public:
    // False (see error()) when the replay is refused (see check_replay()).
    Playback(const replay::Replay& r, const SpriteTable& sprites, AudioOut& audio);
    ~Playback() override;

    enum class Result { stepped, finished, desync, damaged };
    // One step. desync: the state hash due at this step differs, or the game read its save
    // file where the recording did not (difference() says which); damaged: the track failed.
    Result step();

    World& world() { return *world_; }
    const std::string& error() const { return error_; }
    const std::string& difference() const { return difference_; }
    uint64_t steps() const { return steps_; }  // steps made so far
    uint64_t run_start() const { return run_start_; }
    uint64_t length() const { return end_; }
    bool finished() const { return steps_ >= end_; }
    uint64_t hashes_compared() const { return hashes_compared_; }
    // The entries the run made in the tables, as the re-run made them.
    const std::vector<TableEntry>& entries() const { return entries_; }
    // After the last step: the score the replay says against the one the re-run reached.
    bool score_matches() const;
    // The run's score: as it ended, when it ended on the last step made, or as it stands.
    double score() const;

private:
    void run_ended(double score) override;
    void table_entered(std::string_view table, int rank, double score) override;
    const replay::Replay& r_;
    double end_score_ = 0;
    uint64_t end_step_ = 0;
    std::unique_ptr<ReadBack> storage_;
    std::unique_ptr<World> world_;
    replay::TrackReader track_;
    size_t next_hash_ = 0;
    uint64_t steps_ = 0, end_ = 0, run_start_ = 1, hashes_compared_ = 0;
    std::vector<TableEntry> entries_;
    std::string error_, difference_;
};

// What a strict re-run of a replay found.
struct Verdict {
    enum class Outcome { ok, refused, differs };
    Outcome outcome = Outcome::refused;
    // One sentence: why the file was refused, or where the re-run parts from it; empty for ok.
    std::string reason;
    uint64_t steps = 0;   // steps re-run
    uint64_t hashes = 0;  // state hashes compared, every one equal until a difference
    double score = 0;     // the score the re-run reached
    std::vector<TableEntry> entries;  // the table entries the run made
};
// Re-runs a replay headless and compares every state hash, every read of the save file and the
// final score. Its time is bounded by the replay's own length, at most replay::max_steps steps.
Verdict verify_replay(std::span<const uint8_t> bytes, const SpriteTable& sprites);
Verdict verify_replay(const replay::Replay& r, const SpriteTable& sprites);

// Verifies a replay file: 0 when every hash and the final score match, 3 naming the first step
// that differs, 2 for a file that is refused. `out` gets one line of what was compared.
int verify(const std::string& file, std::ostream& out, std::ostream& err);

// The list of stored replays (`skywarden --replays`).
void list_replays(const std::string& save_dir, std::ostream& out);

// A run's length in steps, as minutes and seconds ("3:05").
std::string clock_text(uint64_t steps);
// The current date and time, UTC ("2026-12-24 15:04"), or SOURCE_DATE_EPOCH's when it is set.
std::string now_text();

}  // namespace sw::session
