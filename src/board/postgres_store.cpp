// The hall in PostgreSQL: rows and replay bytes in one database, so any number of board
// processes on any number of machines serve one hall. The queue of pending runs is the runs
// table itself: a worker leases the oldest free one with FOR UPDATE SKIP LOCKED, and a process
// that dies holding it leaves it to another once its lease runs out.
#include <libpq-fe.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "board/store.hpp"

namespace sw::board {
namespace {

// Made under a lock held to the commit, so board processes starting together do not race.
constexpr const char* schema = R"(
BEGIN;
SELECT pg_advisory_xact_lock(5879424);
CREATE TABLE IF NOT EXISTS runs (
  id BIGSERIAL PRIMARY KEY,
  digest TEXT NOT NULL UNIQUE,
  name TEXT NOT NULL,
  date TEXT NOT NULL,
  status TEXT NOT NULL DEFAULT 'pending',
  board TEXT, score DOUBLE PRECISION, areas INTEGER, steps BIGINT, reason TEXT,
  lease_until TIMESTAMPTZ,
  bytes BYTEA NOT NULL);
CREATE INDEX IF NOT EXISTS runs_pending ON runs(id) WHERE status = 'pending';
CREATE INDEX IF NOT EXISTS runs_board ON runs(board, score DESC, id) WHERE status = 'verified';
CREATE TABLE IF NOT EXISTS best (
  board TEXT NOT NULL, name TEXT NOT NULL, id BIGINT NOT NULL, score DOUBLE PRECISION NOT NULL,
  PRIMARY KEY (board, name));
CREATE INDEX IF NOT EXISTS best_order ON best(board, score DESC, id);
COMMIT;
)";

// Owns one PGresult and clears it once. The accessors copy values out, so what they return
// outlives it. A NULL column reads as 0 through integer and real and as "" through text, which is
// how a pending run's unset verdict columns come out.
class Result {
public:
    explicit Result(PGresult* r) : r_(r) {}
    ~Result() { PQclear(r_); }
    // The source is left holding null, which PQclear accepts, so the result is not freed twice.
    Result(Result&& o) noexcept : r_(o.r_) { o.r_ = nullptr; }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    int rows() const { return PQntuples(r_); }
    bool null(int row, int col) const { return PQgetisnull(r_, row, col); }
    std::string text(int row, int col) const {
        return std::string(PQgetvalue(r_, row, col), size_t(PQgetlength(r_, row, col)));
    }
    int64_t integer(int row, int col) const { return null(row, col) ? 0 : std::strtoll(PQgetvalue(r_, row, col), nullptr, 10); }
    double real(int row, int col) const { return null(row, col) ? 0 : std::strtod(PQgetvalue(r_, row, col), nullptr); }
    // Needs a query made with binary_result set; in a text result a bytea arrives as its escaped
    // spelling, not as the bytes themselves.
    std::vector<uint8_t> bytes(int row, int col) const {  // of a binary result
        const auto* p = reinterpret_cast<const uint8_t*>(PQgetvalue(r_, row, col));
        return std::vector<uint8_t>(p, p + PQgetlength(r_, row, col));
    }

private:
    PGresult* r_;
};

// One parameter: text, or raw bytes for a bytea.
struct Param {
    // May hold zero bytes when binary is set, since query then passes its length along with it.
    std::string value;
    bool binary = false;
};

// 17 significant digits bring a finite double back bit for bit, so the scores compared in SQL are
// the ones the verdict held: 0.1 is sent as 0.10000000000000001.
std::string number(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// Each public method hands a lambda to with, which lends it one pooled connection for the whole
// call. The mutex covers only the pool's own fields, not the SQL, so up to max_ calls run side by
// side and further ones wait in take.
class PostgresStore final : public Store {
public:
    // At least one connection is allowed: with a limit of 0, take would wait for ever. The first
    // is opened here, so a bad URL fails at construction.
    PostgresStore(std::string url, int connections) : url_(std::move(url)), max_(std::max(1, connections)) {
        Conn c(*this);
        // PQexec accepts several statements in one string, which the schema needs; query goes
        // through PQexecParams, which takes just one.
        check(PQexec(c.pg, schema), c.pg);
    }
    // Closes only the idle connections, so no call may still be running on the store.
    ~PostgresStore() override {
        for (PGconn* c : idle_) PQfinish(c);
    }

    // Answers with the earlier run if the digest is known, whatever its status, and otherwise
    // stores the run as pending through the column's default.
    Submitted submit(const Submission& s, int64_t max_pending) override {
        return with([&](PGconn* pg) -> Submitted {
            // Looked up before the queue limit, so a repeated submission still gets its id and
            // status when the queue is full.
            if (auto first = by_digest(pg, s.digest)) return *first;
            if (count_pending(pg) >= max_pending) return {Submitted::Outcome::queue_full, 0, ""};
            const Result r = query(pg,
                                   "INSERT INTO runs(digest, name, date, bytes) VALUES ($1, $2, $3, $4) "
                                   "ON CONFLICT (digest) DO NOTHING RETURNING id",
                                   {{s.digest}, {s.name}, {s.date}, {std::string(s.bytes.begin(), s.bytes.end()), true}});
            // DO NOTHING returns no row on a conflict, so one row means that this call made the
            // run.
            if (r.rows() == 1) return {Submitted::Outcome::stored, r.integer(0, 0), "pending"};
            // Another process stored the same bytes a moment ago.
            if (auto first = by_digest(pg, s.digest)) return *first;
            throw StoreError("PostgreSQL: a submission was neither stored nor found");
        });
    }

    // The lease moves only lease_until; the status stays 'pending' until finish. With a 60 second
    // lease, a run claimed and never finished can be claimed again a minute later.
    std::optional<Job> claim(std::chrono::seconds lease) override {
        return with([&](PGconn* pg) -> std::optional<Job> {
            // SKIP LOCKED lets two workers claiming at once get different runs instead of one
            // waiting for the other. Taking the lowest free id keeps the queue in order of
            // arrival.
            const Result r = query(pg,
                                   "UPDATE runs SET lease_until = now() + make_interval(secs => $1::bigint) WHERE id = "
                                   "(SELECT id FROM runs WHERE status = 'pending' AND (lease_until IS NULL OR lease_until "
                                   "< now()) ORDER BY id LIMIT 1 FOR UPDATE SKIP LOCKED) RETURNING id",
                                   {{std::to_string(lease.count())}});
            if (r.rows() == 0) return std::nullopt;
            Job job{r.integer(0, 0), {}};
            // A separate query, because the binary result format applies to all columns and
            // Result::integer reads text.
            const Result b = query(pg, "SELECT bytes FROM runs WHERE id = $1::bigint", {{std::to_string(job.id)}}, true);
            if (b.rows() == 1) job.bytes = b.bytes(0, 0);
            return job;
        });
    }

    // Records the verdict and updates the player's best in one transaction, so no reader sees one
    // without the other. Returns false, changing nothing, if the run is unknown or already has a
    // verdict.
    bool finish(int64_t id, const Verdict& v) override {
        return with([&](PGconn* pg) -> bool {
            // Outside the try block: if BEGIN itself fails there is no transaction to roll back.
            query(pg, "BEGIN", {});
            try {
                // The status test lets only the first verdict through when a lease ran out and two
                // workers finish the same run. RETURNING gives the name that the best table needs.
                const Result r = query(pg,
                                       "UPDATE runs SET status = $2, board = $3, score = $4::float8, areas = $5::int, "
                                       "steps = $6::bigint, reason = $7, lease_until = NULL "
                                       "WHERE id = $1::bigint AND status = 'pending' RETURNING name",
                                       {{std::to_string(id)}, {v.verified ? "verified" : "rejected"},
                                        {v.verified ? v.board : ""}, {number(v.score)}, {std::to_string(v.areas)},
                                        {std::to_string(v.steps)}, {v.reason}});
                const bool first = r.rows() == 1;
                // A tie goes to the lower id, the earlier run. With a best of 5000 by run 7, a
                // 5000 by run 9 changes nothing, while a 5000 by run 3 replaces it, so the order
                // in which verdicts arrive does not matter.
                if (first && v.verified)
                    query(pg,
                          "INSERT INTO best(board, name, id, score) VALUES ($1, $2, $3::bigint, $4::float8) "
                          "ON CONFLICT (board, name) DO UPDATE SET id = excluded.id, score = excluded.score "
                          "WHERE excluded.score > best.score OR (excluded.score = best.score AND excluded.id < best.id)",
                          {{v.board}, {r.text(0, 0)}, {std::to_string(id)}, {number(v.score)}});
                query(pg, "COMMIT", {});
                return first;
            } catch (...) {
                // Not passed through check, which could throw and replace the error being
                // reported. If the rollback fails too, give_back closes the connection.
                PQclear(PQexec(pg, "ROLLBACK"));
                throw;
            }
        });
    }

    std::optional<Run> run(int64_t id) override {
        return with([&](PGconn* pg) -> std::optional<Run> {
            const Result r = query(pg, (std::string("SELECT ") + run_columns + " FROM runs WHERE id = $1::bigint").c_str(),
                                   {{std::to_string(id)}});
            if (r.rows() == 0) return std::nullopt;
            return run_from(r, 0);
        });
    }

    // With all set, lists every verified run; otherwise one per name, through best. Both orders
    // break ties by id, so paging with offset stays stable.
    std::vector<BoardRow> board(std::string_view board, int64_t offset, int limit, bool all) override {
        return with([&](PGconn* pg) -> std::vector<BoardRow> {
            const Result r = query(pg,
                                   all ? "SELECT id, name, score, areas, steps, date FROM runs WHERE status = 'verified' "
                                         "AND board = $1 ORDER BY score DESC, id LIMIT $2::bigint OFFSET $3::bigint"
                                       : "SELECT r.id, r.name, r.score, r.areas, r.steps, r.date FROM best b JOIN runs r "
                                         "ON r.id = b.id WHERE b.board = $1 ORDER BY b.score DESC, b.id "
                                         "LIMIT $2::bigint OFFSET $3::bigint",
                                   {{std::string(board)}, {std::to_string(limit)}, {std::to_string(offset)}});
            std::vector<BoardRow> rows;
            // Ranks follow from the offset: with offset 20 the first row is number 21. Equal
            // scores still get different ranks.
            for (int i = 0; i < r.rows(); ++i)
                rows.push_back({offset + i + 1, r.integer(i, 0), r.text(i, 1), r.real(i, 2), int(r.integer(i, 3)),
                                uint64_t(r.integer(i, 4)), r.text(i, 5)});
            return rows;
        });
    }

    // The status is not tested, so pending and rejected runs give their bytes too; nullopt means
    // there is no such id.
    std::optional<std::vector<uint8_t>> replay(int64_t id) override {
        return with([&](PGconn* pg) -> std::optional<std::vector<uint8_t>> {
            const Result r = query(pg, "SELECT bytes FROM runs WHERE id = $1::bigint",
                                   {{std::to_string(id)}}, true);
            if (r.rows() == 0) return std::nullopt;
            return r.bytes(0, 0);
        });
    }

    int64_t pending() override {
        return with([&](PGconn* pg) {
            return count_pending(pg);
        });
    }

    // Rejected runs are included, in id order. The replay bytes are left out and have to be
    // fetched with replay.
    std::vector<Run> finished_runs() override {
        return with([&](PGconn* pg) -> std::vector<Run> {
            const Result r =
                query(pg, (std::string("SELECT ") + run_columns + " FROM runs WHERE status <> 'pending' ORDER BY id").c_str(), {});
            std::vector<Run> out;
            for (int i = 0; i < r.rows(); ++i) out.push_back(run_from(r, i));
            return out;
        });
    }

    // Returning at all is the answer: a database that cannot be reached shows as a StoreError.
    void ping() override {
        with([&](PGconn* pg) {
            query(pg, "SELECT 1", {});
            return 0;
        });
    }

private:
    // run_from reads these by position, so a change of order here must be made there too.
    static constexpr const char* run_columns = "id, name, status, date, board, score, areas, steps, reason";

    // A connection of the pool for one call; one that broke is dropped, not handed back.
    struct Conn {
        PostgresStore& store;
        PGconn* pg;
        // If take throws, no Conn exists and its destructor does not run; take therefore frees its
        // own slot on failure.
        explicit Conn(PostgresStore& s) : store(s), pg(s.take()) {}
        // Also runs when the call throws, so a failed query cannot leak its slot in the pool.
        ~Conn() { store.give_back(pg); }
    };

    // One call on a connection of the pool. A connection the server dropped (a restart, an idle
    // timeout) fails its first query: the call is made once more on a fresh one. Every call is
    // safe to repeat: a submission is one row per digest, a verdict counts only once, a lease
    // lost with its answer runs out.
    template <class F>
    auto with(F&& call) -> decltype(call(nullptr)) {
        for (int attempt = 0;; ++attempt) {
            // Declared inside the loop, so a broken connection is closed and its slot freed before
            // the next attempt; with max_ at 1 the retry would otherwise wait for itself. It
            // stands outside the try, so a failure to connect is not retried.
            Conn c(*this);
            try {
                return call(c.pg);
            } catch (const StoreError&) {
                // An SQL error on a live connection would only fail again, so it goes straight to
                // the caller.
                if (attempt > 0 || PQstatus(c.pg) != CONNECTION_BAD) throw;
            }
        }
    }

    // Returns an idle connection or opens a new one, and blocks while all max_ are lent out. Each
    // one taken must come back through give_back.
    PGconn* take() {
        std::unique_lock lock(mutex_);
        free_.wait(lock, [&] { return !idle_.empty() || open_ < max_; });
        if (!idle_.empty()) {
            // The most recently used connection goes out first.
            PGconn* c = idle_.back();
            idle_.pop_back();
            return c;
        }
        // The slot is counted before the lock is released, so other threads cannot go over max_
        // while this one connects, and a slow connect does not hold up the pool.
        ++open_;
        lock.unlock();
        PGconn* c = PQconnectdb(url_.c_str());
        if (PQstatus(c) != CONNECTION_OK) {
            // Copied before PQfinish, which frees the message. PQstatus reports a null connection
            // as bad, so running out of memory ends up here too.
            const std::string why = c ? PQerrorMessage(c) : "out of memory";
            PQfinish(c);
            // Gives up the slot counted above and wakes a waiting thread, which may then try to
            // connect itself.
            give_back(nullptr);
            throw StoreError("PostgreSQL: cannot connect: " + why);
        }
        // Silences notices, such as the ones CREATE TABLE IF NOT EXISTS sends for tables already
        // there.
        PQclear(PQexec(c, "SET client_min_messages = warning"));
        return c;
    }

    // Takes back a lent connection, or null for a slot whose connection was never made.
    void give_back(PGconn* c) {
        {
            std::lock_guard lock(mutex_);
            // Only a healthy connection outside a transaction is used again. One left inside a
            // transaction would run the next caller's statements in it, so it is closed instead.
            if (c && PQstatus(c) == CONNECTION_OK && PQtransactionStatus(c) == PQTRANS_IDLE) {
                idle_.push_back(c);
            } else {
                if (c) PQfinish(c);
                --open_;
            }
        }
        // One slot came free, so one waiter is enough; it finds either an idle connection or open_
        // below max_.
        free_.notify_one();
    }

    // Takes ownership of raw before looking at it, so a failed result is freed when the throw
    // unwinds. A null raw counts as a fatal error, and its message then comes from the connection.
    static Result check(PGresult* raw, PGconn* c) {
        Result r(raw);
        const ExecStatusType s = PQresultStatus(raw);
        if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK)
            throw StoreError(std::string("PostgreSQL: ") + (raw ? PQresultErrorMessage(raw) : PQerrorMessage(c)));
        return r;
    }

    // Runs one statement. No parameter types are sent, so the server infers them from the SQL;
    // that is why numbers passed as text carry casts such as $1::bigint.
    static Result query(PGconn* c, const char* sql, const std::vector<Param>& params, bool binary_result = false) {
        std::vector<const char*> values;
        std::vector<int> lengths, formats;
        for (const Param& p : params) {
            // Points into params, which outlives the call, so nothing is copied. A text parameter
            // is read up to its terminating zero, which std::string supplies; the length matters
            // only for binary ones.
            values.push_back(p.value.data());
            lengths.push_back(int(p.value.size()));
            formats.push_back(p.binary ? 1 : 0);
        }
        return check(PQexecParams(c, sql, int(params.size()), nullptr, values.data(), lengths.data(), formats.data(),
                                  binary_result ? 1 : 0),
                     c);
    }

    // Both lookups in submit use this, so a run found before the insert and one found after a
    // conflict give the same duplicate answer.
    static std::optional<Submitted> by_digest(PGconn* c, const std::string& digest) {
        const Result r = query(c, "SELECT id, status FROM runs WHERE digest = $1", {{digest}});
        if (r.rows() == 0) return std::nullopt;
        return Submitted{Submitted::Outcome::duplicate, r.integer(0, 0), r.text(0, 1)};
    }

    // Leased runs count as well, since claim leaves their status 'pending'.
    static int64_t count_pending(PGconn* c) {
        const Result r = query(c, "SELECT count(*) FROM runs WHERE status = 'pending'", {});
        return r.integer(0, 0);
    }

    // Expects a text result with the columns of run_columns in that order. A pending run comes out
    // with an empty board and reason and zero numbers.
    static Run run_from(const Result& r, int i) {
        Run run;
        run.id = r.integer(i, 0);
        run.name = r.text(i, 1);
        run.status = r.text(i, 2);
        run.date = r.text(i, 3);
        // False for pending as well as rejected runs; only status tells those two apart.
        run.verdict.verified = run.status == "verified";
        run.verdict.board = r.text(i, 4);
        run.verdict.score = r.real(i, 5);
        run.verdict.areas = int(r.integer(i, 6));
        run.verdict.steps = uint64_t(r.integer(i, 7));
        run.verdict.reason = r.text(i, 8);
        return run;
    }

    std::string url_;
    int max_;
    // Guards idle_ and open_; url_ and max_ do not change after construction.
    std::mutex mutex_;
    std::condition_variable free_;
    std::vector<PGconn*> idle_;
    // Counts idle connections, lent ones and those still being opened, and never exceeds max_.
    int open_ = 0;
};

}  // namespace

// Connects and creates any tables not there yet before returning, and throws StoreError if either
// fails.
std::unique_ptr<Store> open_postgres(const std::string& url, int connections) {
    return std::make_unique<PostgresStore>(url, connections);
}

}  // namespace sw::board
