// The hall in one folder: board.sqlite3 (WAL) for the rows, runs/DIGEST.swr for the replay bytes.
// One connection writes, under a lock; readers take connections of their own from a pool, so a
// board is read while a submission waits for its fsync.
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <atomic>
#include <mutex>

#include "board/store.hpp"

namespace sw::board {
namespace {

namespace fs = std::filesystem;

// Runs at every open, hence IF NOT EXISTS. The UNIQUE digest lets the same bytes in only once, and
// a lease_until of 0 makes a new run claimable at once. The partial index on pending rows keeps
// finding and counting the queue cheap however many runs are finished. `best` holds one row per
// board and name, with the score copied so that its index alone gives the order.
constexpr const char* schema = R"(
CREATE TABLE IF NOT EXISTS runs (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  digest TEXT NOT NULL UNIQUE,
  name TEXT NOT NULL,
  date TEXT NOT NULL,
  status TEXT NOT NULL DEFAULT 'pending',
  board TEXT, score REAL, areas INTEGER, steps INTEGER, reason TEXT,
  lease_until INTEGER NOT NULL DEFAULT 0);
CREATE INDEX IF NOT EXISTS runs_pending ON runs(id) WHERE status = 'pending';
CREATE INDEX IF NOT EXISTS runs_board ON runs(board, score DESC, id) WHERE status = 'verified';
CREATE TABLE IF NOT EXISTS best (
  board TEXT NOT NULL, name TEXT NOT NULL, id INTEGER NOT NULL, score REAL NOT NULL,
  PRIMARY KEY (board, name));
CREATE INDEX IF NOT EXISTS best_order ON best(board, score DESC, id);
)";

// One prepared statement, reset and unbound whatever way its scope is left.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        // When this throws, the destructor does not run, but nothing leaks: SQLite leaves the
        // statement null if preparing fails.
        if (sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) != SQLITE_OK) fail();
    }
    // Also ends a SELECT that was left before its last row, which would otherwise keep a read
    // transaction open on a pooled connection.
    ~Statement() { sqlite3_finalize(st_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters count from 1, columns from 0. Callers cast int and uint64_t values to int64_t
    // because these would fit this overload and the double one equally well and not compile.
    Statement& bind(int i, int64_t v) { return check(sqlite3_bind_int64(st_, i, v)); }
    Statement& bind(int i, double v) { return check(sqlite3_bind_double(st_, i, v)); }
    Statement& bind(int i, std::string_view v) {
        // SQLITE_TRANSIENT makes SQLite copy the text at once, so the view may point to a
        // temporary.
        return check(sqlite3_bind_text(st_, i, v.data(), int(v.size()), SQLITE_TRANSIENT));
    }
    // True while there is a row.
    bool step() {
        const int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) fail();
        return false;
    }
    int64_t integer(int col) const { return sqlite3_column_int64(st_, col); }
    double real(int col) const { return sqlite3_column_double(st_, col); }
    std::string text(int col) const {
        // A NULL column gives a null pointer and becomes an empty string; the numeric getters read
        // NULL as 0. The text is fetched before its byte count, since the fetch may convert the
        // value.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, col));
        return p ? std::string(p, size_t(sqlite3_column_bytes(st_, col))) : std::string();
    }

private:
    Statement& check(int rc) {
        if (rc != SQLITE_OK) fail();
        return *this;
    }
    // The message is the connection's latest error, so this must be called before another call on
    // the same connection replaces it.
    [[noreturn]] void fail() const { throw StoreError(std::string("SQLite: ") + sqlite3_errmsg(db_)); }
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
};

void exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // The message is copied first because SQLite allocated it and it is freed on the next
        // line.
        const std::string why = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        throw StoreError("SQLite: " + why);
    }
}

sqlite3* open_connection(const std::string& file) {
    sqlite3* db = nullptr;
    // NOMUTEX leaves out SQLite's own locking, so a connection may be used by one thread at a
    // time: the writer under `write_`, a reader by whoever holds it from the pool.
    const int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still gives a handle, which carries the error text and has to be
        // closed; it is null only when memory ran out.
        const std::string why = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw StoreError("cannot open " + file + ": " + why);
    }
    // Another connection's write in progress is waited for, not reported.
    sqlite3_busy_timeout(db, 5000);
    return db;
}

// Returns true only if every byte was written, flushed to disk and the file closed without error.
bool write_synced(const fs::path& file, std::span<const uint8_t> bytes) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        // A write may take only part of the bytes, so the loop goes on from `done`. On an error it
        // stops short, and the size comparison below turns that into false.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += size_t(n);
    }
    const bool ok = done == bytes.size() && ::fsync(fd) == 0;
    // The close comes first in the condition so that the descriptor is released even when the
    // write failed.
    return ::close(fd) == 0 && ok;
}

// Flushing a file does not make its name durable; a rename survives a power cut only once the
// folder itself has been flushed.
bool sync_folder(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Reads columns by position, so their order must match `run_columns`. In a pending run the verdict
// columns are NULL and come out as 0 and empty text, so callers must look at the status first.
Run run_from(const Statement& s) {  // id, name, status, date, board, score, areas, steps, reason
    Run r;
    r.id = s.integer(0);
    r.name = s.text(1);
    r.status = s.text(2);
    r.date = s.text(3);
    r.verdict.verified = r.status == "verified";
    r.verdict.board = s.text(4);
    r.verdict.score = s.real(5);
    r.verdict.areas = int(s.integer(6));
    r.verdict.steps = uint64_t(s.integer(7));
    r.verdict.reason = s.text(8);
    return r;
}

constexpr const char* run_columns = "id, name, status, date, board, score, areas, steps, reason";

// Leases and verdicts are written without waiting for the disk: one lost in a power cut only
// sends its run back to the queue, and the re-run gives the same verdict again. Submissions,
// which were answered 202, keep synchronous=FULL.
struct Durability {
    sqlite3* db;
    // SQLite does not allow this setting to change inside a transaction, so the object is made
    // before BEGIN and outlives COMMIT or ROLLBACK. The caller holds `write_` throughout, or
    // another thread's submission could commit under the relaxed setting.
    explicit Durability(sqlite3* d) : db(d) { exec(db, "PRAGMA synchronous=NORMAL"); }
    // Uses the plain SQLite call because a destructor must not throw.
    ~Durability() { sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr); }
    Durability(const Durability&) = delete;
    Durability& operator=(const Durability&) = delete;
};

// A run starts as pending in submit, is lent out by claim for a limited time, and is settled once
// by finish, which updates `best` in the same transaction. The writing methods use `writer_` under
// `write_`, while the reading ones borrow a connection through Reader. No method holds both locks
// at once.
class SqliteStore final : public Store {
public:
    explicit SqliteStore(const std::string& dir) : file_(fs::path(dir) / "board.sqlite3"), runs_(fs::path(dir) / "runs") {
        std::error_code ec;
        fs::create_directories(runs_, ec);
        if (ec) throw StoreError("cannot make " + runs_.string() + ": " + ec.message());
        writer_ = open_connection(file_);
        try {
            // FULL: a submission answered 202 survives a power cut, not only a crash.
            exec(writer_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;");
            exec(writer_, schema);
        } catch (...) {
            // The destructor does not run for a constructor that throws, so the connection is
            // closed by hand here.
            sqlite3_close(writer_);
            throw;
        }
    }
    ~SqliteStore() override {
        // Only connections that were handed back are in the pool, so no other call may still be
        // running when the store is destroyed.
        for (sqlite3* db : readers_) sqlite3_close(db);
        sqlite3_close(writer_);
    }

    Submitted submit(const Submission& s, int64_t max_pending) override {
        {
            std::lock_guard lock(write_);
            // Looked up before the queue is measured, so that sending a known replay again gets
            // its id even when the queue is full.
            if (auto first = by_digest(s.digest)) return *first;
            if (count_pending(writer_) >= max_pending) return {Submitted::Outcome::queue_full, 0, ""};
        }
        // The file goes down whole before the row that names it, and outside the lock, so the
        // fsyncs of many submissions overlap and only the row's commit waits its turn. A file
        // whose row never came (a crash between the two) is never served: reads go by the row.
        const fs::path file = replay_file(s.digest);
        // The counter gives each write its own temporary name, so two submissions of the same
        // bytes at the same time do not write into one file.
        const fs::path temp = file.string() + "." + std::to_string(++temp_count_) + ".part";
        // The order matters: the content is flushed, then renamed into place in one step, then the
        // folder is flushed. A reader therefore does not meet a half-written file under the final
        // name.
        if (!write_synced(temp, s.bytes) || std::rename(temp.c_str(), file.c_str()) != 0 || !sync_folder(runs_)) {
            std::error_code ec;
            // Given an error code so that a failed removal cannot replace the StoreError thrown
            // next. After a successful rename there is nothing left to remove.
            fs::remove(temp, ec);
            throw StoreError("cannot write " + file.string());
        }
        std::lock_guard lock(write_);
        // The lock was free while the file was written, so the digest is looked up again; without
        // this the UNIQUE column would turn a simultaneous duplicate into an error.
        if (auto first = by_digest(s.digest)) return *first;  // the same bytes, stored a moment ago
        Statement insert(writer_, "INSERT INTO runs(digest, name, date) VALUES (?, ?, ?)");
        insert.bind(1, s.digest).bind(2, s.name).bind(3, s.date).step();
        // The row id belongs to the connection's last insert, so it must be read before the lock
        // is released.
        return {Submitted::Outcome::stored, sqlite3_last_insert_rowid(writer_), "pending"};
    }

    // Picks the oldest pending run whose lease has run out and extends it in a single statement,
    // so two callers cannot get the same lease. With a lease of 60 s at time 1000, lease_until is
    // 1060: a claim at 1030 passes the run over, one at 1060 may take it again.
    std::optional<Job> claim(std::chrono::seconds lease) override {
        std::lock_guard lock(write_);
        const Durability relaxed(writer_);
        // Wall-clock time, because the lease is stored in the database and must still make sense
        // after a restart.
        const int64_t now = int64_t(std::time(nullptr));
        Statement s(writer_,
                    "UPDATE runs SET lease_until = ? WHERE id = (SELECT id FROM runs WHERE status = 'pending' "
                    "AND lease_until <= ? ORDER BY id LIMIT 1) RETURNING id, digest");
        s.bind(1, now + int64_t(lease.count())).bind(2, now);
        if (!s.step()) return std::nullopt;
        Job job{s.integer(0), {}};
        const std::string digest = s.text(1);
        // Runs the statement to its end, which completes its automatic commit; the lease is on
        // record before the replay is read.
        while (s.step()) {
        }
        std::ifstream in(replay_file(digest), std::ios::binary);
        job.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return job;
    }

    // Returns true only for the verdict that settles the run. An unknown id, or a run already
    // settled by another worker after its lease ran out, changes nothing and gives false.
    bool finish(int64_t id, const Verdict& v) override {
        std::lock_guard lock(write_);
        const Durability relaxed(writer_);
        // Takes the database's write lock at the start, so any waiting for another connection
        // happens here and not halfway through.
        exec(writer_, "BEGIN IMMEDIATE");
        try {
            Statement s(writer_,
                        "UPDATE runs SET status = ?, board = ?, score = ?, areas = ?, steps = ?, reason = ?, "
                        "lease_until = 0 WHERE id = ? AND status = 'pending' RETURNING name");
            s.bind(1, std::string_view(v.verified ? "verified" : "rejected"))
                .bind(2, std::string_view(v.verified ? v.board : ""))
                .bind(3, v.score)
                .bind(4, int64_t(v.areas))
                .bind(5, int64_t(v.steps))
                .bind(6, std::string_view(v.reason))
                .bind(7, id);
            const bool first = s.step();
            const std::string name = first ? s.text(0) : "";
            // An UPDATE with RETURNING that is still in progress would make the COMMIT below fail.
            while (s.step()) {
            }
            if (first && v.verified) {
                // Keeps one row per board and name: a higher score replaces it, and a tie goes to
                // the lower id. Runs may be settled out of order, so with run 7 stored at 500, run
                // 9 at 500 changes nothing, while run 5 at 500 takes the place.
                Statement best(writer_,
                               "INSERT INTO best(board, name, id, score) VALUES (?, ?, ?, ?) ON CONFLICT(board, name) "
                               "DO UPDATE SET id = excluded.id, score = excluded.score WHERE excluded.score > "
                               "best.score OR (excluded.score = best.score AND excluded.id < best.id)");
                best.bind(1, v.board).bind(2, name).bind(3, id).bind(4, v.score);
                best.step();
            }
            exec(writer_, "COMMIT");
            return first;
        } catch (...) {
            // A failure of the rollback is ignored so that the caller gets the original exception.
            sqlite3_exec(writer_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    std::optional<Run> run(int64_t id) override {
        // Declared before the statement so that it is destroyed after it: the connection must have
        // no open statement when it goes back to the pool.
        Reader r(*this);
        Statement s(r.db, (std::string("SELECT ") + run_columns + " FROM runs WHERE id = ?").c_str());
        s.bind(1, id);
        if (!s.step()) return std::nullopt;
        return run_from(s);
    }

    std::vector<BoardRow> board(std::string_view board, int64_t offset, int limit, bool all) override {
        Reader r(*this);
        // With `all`, every verified run is listed; otherwise one run per name through `best`. In
        // both, equal scores are ordered by the lower id.
        Statement s(r.db, all ? "SELECT id, name, score, areas, steps, date FROM runs WHERE status = 'verified' AND "
                                "board = ? ORDER BY score DESC, id LIMIT ? OFFSET ?"
                              : "SELECT r.id, r.name, r.score, r.areas, r.steps, r.date FROM best b JOIN runs r ON "
                                "r.id = b.id WHERE b.board = ? ORDER BY b.score DESC, b.id LIMIT ? OFFSET ?");
        s.bind(1, board).bind(2, int64_t(limit)).bind(3, offset);
        // The rank comes from the position: with an offset of 20 the first row gets 20 + 0 + 1 =
        // 21. Equal scores still get different ranks.
        std::vector<BoardRow> rows;
        while (s.step())
            rows.push_back({offset + int64_t(rows.size()) + 1, s.integer(0), s.text(1), s.real(2), int(s.integer(3)),
                            uint64_t(s.integer(4)), s.text(5)});
        return rows;
    }

    // Does not look at the status, so a caller that may give out only verified runs has to check
    // that first.
    std::optional<std::vector<uint8_t>> replay(int64_t id) override {
        Reader r(*this);
        Statement s(r.db, "SELECT digest FROM runs WHERE id = ?");
        s.bind(1, id);
        if (!s.step()) return std::nullopt;
        std::ifstream in(replay_file(s.text(0)), std::ios::binary);
        if (!in) return std::nullopt;
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    int64_t pending() override {
        Reader r(*this);
        return count_pending(r.db);
    }

    std::vector<Run> finished_runs() override {
        Reader r(*this);
        Statement s(r.db, (std::string("SELECT ") + run_columns + " FROM runs WHERE status <> 'pending' ORDER BY id").c_str());
        std::vector<Run> out;
        while (s.step()) out.push_back(run_from(s));
        return out;
    }

    void ping() override {
        Reader r(*this);
        // The temporary statement is finalised at the end of this line, before the reader is
        // returned. A failure to open, prepare or step throws StoreError.
        Statement(r.db, "SELECT 1").step();
    }

private:
    // A reading connection of the pool, handed back when the reader is done.
    struct Reader {
        SqliteStore& store;
        sqlite3* db;
        explicit Reader(SqliteStore& s) : store(s), db(s.take_reader()) {}
        ~Reader() { store.give_back(db); }
    };
    // Reuses the connection returned last and opens a new one only when the pool is empty, so the
    // pool grows to the highest number of readers active at once. Opening happens outside the
    // lock, so a slow open does not hold up the others.
    sqlite3* take_reader() {
        {
            std::lock_guard lock(readers_lock_);
            if (!readers_.empty()) {
                sqlite3* db = readers_.back();
                readers_.pop_back();
                return db;
            }
        }
        return open_connection(file_);
    }
    void give_back(sqlite3* db) {
        std::lock_guard lock(readers_lock_);
        readers_.push_back(db);
    }

    // Uses the writing connection, so the caller must hold `write_`.
    std::optional<Submitted> by_digest(const std::string& digest) {
        Statement s(writer_, "SELECT id, status FROM runs WHERE digest = ?");
        s.bind(1, digest);
        if (!s.step()) return std::nullopt;
        return Submitted{Submitted::Outcome::duplicate, s.integer(0), s.text(1)};
    }
    // Takes the connection as a parameter because submit counts on the writer under its lock and
    // pending on a borrowed reader.
    static int64_t count_pending(sqlite3* db) {
        Statement s(db, "SELECT count(*) FROM runs WHERE status = 'pending'");
        return s.step() ? s.integer(0) : 0;
    }
    // Named by the digest our own code made of the bytes, never by anything from outside.
    fs::path replay_file(const std::string& digest) const { return runs_ / (digest + ".swr"); }

    fs::path file_, runs_;
    std::mutex write_;
    sqlite3* writer_ = nullptr;
    // Atomic because submit increments it without holding `write_`.
    std::atomic<uint64_t> temp_count_{0};
    std::mutex readers_lock_;
    std::vector<sqlite3*> readers_;
};

}  // namespace

std::unique_ptr<Store> open_sqlite(const std::string& dir) { return std::make_unique<SqliteStore>(dir); }

}  // namespace sw::board
