// Where the hall keeps its runs: every submission with its replay bytes, the queue of runs
// waiting for their re-run, and the boards. Two engines stand behind the one interface: SQLite in
// a folder (one board process) and PostgreSQL (any number of board processes on any number of
// machines). Every call is safe from any thread; a database that cannot be reached throws
// `StoreError`, which the server answers with 503.
#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "board/verdict.hpp"

namespace sw::board {

struct StoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Run {
    int64_t id = 0;
    std::string name;
    std::string status;  // "pending", "verified" or "rejected"
    std::string date;    // of the submission, UTC
    Verdict verdict;     // meaningful once the status is no longer "pending"
};

struct BoardRow {
    int64_t rank = 0;
    int64_t id = 0;
    std::string name;
    double score = 0;
    int areas = 0;
    uint64_t steps = 0;
    std::string date;
};

struct Submission {
    std::span<const uint8_t> bytes;
    std::string digest;  // of the bytes: the same bytes are one run
    std::string name;    // already normalised
    std::string date;
};

struct Submitted {
    enum class Outcome { stored, duplicate, queue_full } outcome = Outcome::stored;
    int64_t id = 0;      // of the stored run, or of the first one with these bytes
    std::string status;  // the run's status now
};

struct Job {
    int64_t id = 0;
    std::vector<uint8_t> bytes;
};

class Store {
public:
    virtual ~Store() = default;
    // Stores a submission durably before it returns, unless `max_pending` runs already wait
    // (then nothing is stored).
    virtual Submitted submit(const Submission& s, int64_t max_pending) = 0;
    // The oldest pending run nobody holds, held for `lease`: a process that dies holding it
    // leaves it to another once the lease is over.
    virtual std::optional<Job> claim(std::chrono::seconds lease) = 0;
    // Records a run's verdict; false when another verifier recorded it first (the first counts).
    virtual bool finish(int64_t id, const Verdict& v) = 0;
    virtual std::optional<Run> run(int64_t id) = 0;
    // Ranks from offset + 1 on, best first, earlier submission first on ties; `all` false keeps
    // each name's best run on the board.
    virtual std::vector<BoardRow> board(std::string_view board, int64_t offset, int limit, bool all) = 0;
    // The replay bytes of a run, whatever its status (the server hands out verified ones only).
    virtual std::optional<std::vector<uint8_t>> replay(int64_t id) = 0;
    virtual int64_t pending() = 0;
    // Every run that is not pending, oldest first: what a check of the hall re-verifies.
    virtual std::vector<Run> finished_runs() = 0;
    // Throws when the database cannot be reached.
    virtual void ping() = 0;
};

// `dir`/board.sqlite3 with the replays in `dir`/runs/; throws StoreError when it cannot be opened.
std::unique_ptr<Store> open_sqlite(const std::string& dir);
// A PostgreSQL connection URL or key=value string; `connections` is the size of the pool.
std::unique_ptr<Store> open_postgres(const std::string& url, int connections);

// The hex SHA-256 of some bytes.
std::string digest_of(std::span<const uint8_t> bytes);
// Now, UTC, as "2027-01-03 18:20:05".
std::string utc_now();

}  // namespace sw::board
