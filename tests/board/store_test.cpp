// The hall's storage, the same cases against both engines: SQLite in a folder always, and a
// real PostgreSQL server of the test's own whenever initdb and pg_ctl are installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>

#include "board/store.hpp"
#include "support/postgres_server.hpp"
#include "support/temp_folder.hpp"

namespace sw::board {
namespace {

using namespace std::chrono_literals;

// The copy goes by the view's length and not by a terminator, so text with zero bytes inside keeps
// all of them.
std::vector<uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

// Areas and steps are fixed at 3 and 1234 so that the board test can look for the same two numbers
// in a ranked row.
Verdict verified(std::string board, double score) {
    Verdict v;
    v.verified = true;
    v.board = std::move(board);
    v.score = score;
    v.areas = 3;
    v.steps = 1234;
    return v;
}

class StoreTest : public ::testing::TestWithParam<std::string> {
protected:
    // url_ has to be set before reopen() runs, because reopen() picks the engine by whether it is
    // empty. When the server is missing, the skip returns from here with store_ still null, and
    // googletest then leaves the test body out.
    void SetUp() override {
        if (GetParam() == "postgresql") {
            std::string why;
            test::PostgresServer* pg = test::PostgresServer::shared(&why);
            if (!pg) GTEST_SKIP() << "no PostgreSQL test server: " << why;
            url_ = pg->fresh_database();
        }
        store_ = reopen();
    }
    // A second handle on the same hall: what another process, or this one restarted, sees.
    std::unique_ptr<Store> reopen() { return url_.empty() ? open_sqlite(folder_.path) : open_postgres(url_, 4); }

    // Folds the outcome into one number: -1 for a full queue, otherwise the run's id, which for
    // bytes already stored is the id of the earlier run. The default limit of 1000 is far above
    // the 60 runs that the largest test queues.
    int64_t submit(std::string_view bytes, std::string name = "ACE", int64_t max_pending = 1000) {
        const std::vector<uint8_t> b = bytes_of(bytes);
        const Submitted s = store_->submit({b, digest_of(b), std::move(name), utc_now()}, max_pending);
        return s.outcome == Submitted::Outcome::queue_full ? -1 : s.id;
    }
    // Claims every pending run and records `v` for it.
    void verify_all(const Verdict& v) {
        while (const auto job = store_->claim(60s)) store_->finish(job->id, v);
    }

    // Declared before store_ and so destroyed after it: the store is closed while its folder
    // object still exists.
    test::TempFolder folder_;
    // Stays empty for SQLite; reopen() reads that as the choice of engine.
    std::string url_;
    std::unique_ptr<Store> store_;
};

TEST_P(StoreTest, ASubmissionIsKeptAndTheSameBytesAreOneRun) {
    // The length is spelled out because the literal has a zero byte after its eighth character,
    // where a plain C string would end. 8 + 1 + 1 + 8 + 2 makes 20.
    const std::string bytes("SWREPLAY\0\xff binary \r\n", 20);
    const int64_t id = submit(bytes, "FIRST");
    ASSERT_GT(id, 0);
    const auto again = reopen();
    const std::optional<board::Run> run = again->run(id);
    ASSERT_TRUE(run);
    EXPECT_EQ(run->status, "pending");
    EXPECT_EQ(run->name, "FIRST");
    EXPECT_EQ(again->replay(id), bytes_of(bytes)) << "the replay bytes come back exactly, zero bytes included";
    const std::vector<uint8_t> b = bytes_of(bytes);
    // Sent through the second handle and under another name, so the match has to come from the
    // stored bytes and not from the name or from anything the first handle remembers.
    const Submitted twice = again->submit({b, digest_of(b), "SECOND", utc_now()}, 1000);
    EXPECT_EQ(twice.outcome, Submitted::Outcome::duplicate);
    EXPECT_EQ(twice.id, id);
    EXPECT_EQ(again->pending(), 1);
}

TEST_P(StoreTest, AFullQueueStoresNothing) {
    ASSERT_GT(submit("one", "ACE", 2), 0);
    ASSERT_GT(submit("two", "ACE", 2), 0);
    // Two runs are pending and the limit is 2, so the queue counts as full on reaching the limit,
    // not on passing it.
    EXPECT_EQ(submit("three", "ACE", 2), -1);
    EXPECT_EQ(store_->pending(), 2);
    // Ids in a fresh store count from 1, so a third run, had it been kept, would be number 3.
    EXPECT_FALSE(store_->run(3));
    verify_all(verified("caravan", 1));
    EXPECT_GT(submit("three", "ACE", 2), 0) << "once verification catches up, submissions are taken again";
}

TEST_P(StoreTest, ARunIsHeldByOneVerifierUntilItsLeaseRunsOut) {
    const int64_t id = submit("run");
    // The first run stays held under this lease for the rest of the test, which leaves "next" as
    // the only run that later claims can get.
    const auto held = store_->claim(60s);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->id, id);
    EXPECT_EQ(held->bytes, bytes_of("run"));
    EXPECT_FALSE(reopen()->claim(60s)) << "another process must not take a run that is held";
    // A verifier that died holding the next run: its lease is over at once, and the run goes on.
    const int64_t next = submit("next");
    // A lease of zero seconds stands in for a dead verifier without making the test wait.
    const auto lost = store_->claim(0s);
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->id, next);
    const auto other = reopen();
    const auto taken = other->claim(60s);
    ASSERT_TRUE(taken) << "a run whose lease ran out is taken again";
    EXPECT_EQ(taken->id, next);
    EXPECT_TRUE(other->finish(next, verified("arcade-hard", 10)));
    // This handle did claim the run, but the other one has already recorded a verdict, so finish()
    // answers false and the status read below is still "verified".
    EXPECT_FALSE(store_->finish(next, rejection("late"))) << "the first verdict recorded counts";
    // The claim from the start of the test is still good: losing one run to another handle does
    // not touch the other run.
    EXPECT_TRUE(store_->finish(id, rejection("a made-up run")));
    const std::optional<board::Run> run = store_->run(next);
    EXPECT_EQ(run->status, "verified");
    EXPECT_EQ(run->verdict.board, "arcade-hard");
    EXPECT_FALSE(store_->claim(60s)) << "a finished run is never handed out again";
}

TEST_P(StoreTest, ConcurrentVerifiersTakeEachRunOnce) {
    constexpr int runs = 60;
    for (int i = 0; i < runs; ++i) submit("run " + std::to_string(i));
    std::vector<std::unique_ptr<Store>> handles;
    // Six threads share three handles, two threads to a handle (0 and 3, 1 and 4, 2 and 5), so
    // claims compete both inside one handle and between handles.
    for (int i = 0; i < 3; ++i) handles.push_back(reopen());
    std::mutex m;
    // A multiset keeps repeats, so a run taken twice would show as 61 entries with 60 different
    // ids. Both sizes being 60 means that each run was taken exactly once.
    std::multiset<int64_t> taken;
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([&, t] {
            Store& s = *handles[size_t(t % 3)];
            // A thread leaves when nothing is claimable at that moment, even if others still hold
            // runs; the join below waits for those before anything is counted.
            while (const auto job = s.claim(60s)) {
                s.finish(job->id, verified("arcade-easy", double(job->id)));
                std::lock_guard lock(m);
                taken.insert(job->id);
            }
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(taken.size(), size_t(runs));
    EXPECT_EQ(std::set<int64_t>(taken.begin(), taken.end()).size(), size_t(runs)) << "a run was verified twice";
    EXPECT_EQ(store_->pending(), 0);
}

TEST_P(StoreTest, BoardsRankTheBestRunOfEachNameWithEarlierRunsFirstOnTies) {
    // A case with ok false is finished with a rejection, and its score goes nowhere.
    struct Case {
        const char* name;
        const char* board;
        double score;
        bool ok;
    };
    const Case cases[] = {
        {"ACE", "arcade-normal", 500, true},   {"BEE", "arcade-normal", 900, true},
        {"ACE", "arcade-normal", 700, true},   {"CAT", "arcade-normal", 700, true},
        {"DOG", "arcade-normal", 9999, false}, {"ACE", "arcade-hard", 100000, true},
        {"EEL", "arcade-normal", 700, true},   {"BEE", "arcade-normal", 900, true},
    };
    std::vector<int64_t> ids;
    // Submitting and claiming one run at a time means the claim can only return the run just
    // submitted, so case i gets id i + 1. The expected strings below rely on that.
    for (size_t i = 0; i < std::size(cases); ++i) {
        ids.push_back(submit("run " + std::to_string(i), cases[i].name));
        const auto job = store_->claim(60s);
        ASSERT_TRUE(job);
        store_->finish(job->id, cases[i].ok ? verified(cases[i].board, cases[i].score) : rejection("a made-up run"));
    }
    // Writes a row as rank:name=id, so one string comparison checks the order, the ranks and which
    // of a name's runs was chosen.
    auto order = [](const std::vector<BoardRow>& rows) {
        std::string out;
        for (const BoardRow& r : rows) out += std::to_string(r.rank) + ":" + r.name + "=" + std::to_string(r.id) + " ";
        return out;
    };
    // BEE's second 900 ties its first: the earlier submission stands.
    EXPECT_EQ(order(store_->board("arcade-normal", 0, 100, false)), "1:BEE=2 2:ACE=3 3:CAT=4 4:EEL=7 ");
    // With all runs shown, 900 goes to ids 2 and 8, 700 to ids 3, 4 and 7, and ACE's 500 comes
    // last. DOG's 9999 was rejected and is absent.
    EXPECT_EQ(order(store_->board("arcade-normal", 0, 100, true)), "1:BEE=2 2:BEE=8 3:ACE=3 4:CAT=4 5:EEL=7 6:ACE=1 ");
    // Skipping two rows does not restart the ranks: the page begins at 3.
    EXPECT_EQ(order(store_->board("arcade-normal", 2, 2, false)), "3:CAT=4 4:EEL=7 ");
    EXPECT_EQ(order(store_->board("arcade-hard", 0, 10, false)), "1:ACE=6 ");
    EXPECT_EQ(order(store_->board("caravan", 0, 10, false)), "");
    const BoardRow top = store_->board("arcade-normal", 0, 1, false).at(0);
    EXPECT_EQ(top.score, 900);
    EXPECT_EQ(top.areas, 3);
    EXPECT_EQ(top.steps, 1234u);
    // ids[4] is DOG, the rejected run: it is missing from the board but still readable with its
    // reason.
    EXPECT_EQ(store_->run(ids[4])->verdict.reason, "a made-up run");
    // Rejected runs count as finished too, hence all eight.
    EXPECT_EQ(store_->finished_runs().size(), std::size(cases));
}

TEST_P(StoreTest, HostileTextIsStoredAsText) {
    const std::string name = "ROBERT'); DROP TABLE RUNS;--";
    const int64_t id = submit("bobby", name);
    ASSERT_TRUE(store_->claim(60s));
    store_->finish(id, verified("caravan", 1.5));
    EXPECT_EQ(store_->run(id)->name, name);
    EXPECT_EQ(store_->board("caravan", 0, 10, true).size(), 1u);
    // Pasted into a query, this name would match every row; taken as plain text it names a board
    // that has no runs.
    EXPECT_TRUE(store_->board("caravan' OR '1'='1", 0, 10, true).empty());
}

// The engine's name is both the parameter SetUp() reads and the suffix of the test's name, where
// googletest accepts only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Engines, StoreTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

TEST(SqliteStore, AFolderThatCannotHoldTheHallIsReported) {
    test::TempFolder folder;
    // A regular file already has the name, so no folder can be made or opened there.
    folder.put("blocked", "a file where the folder would go");
    EXPECT_THROW(open_sqlite(folder.file("blocked")), StoreError);
}

TEST(PostgresStore, AServerThatIsNotThereIsReported) {
    test::TempFolder folder;
    // libpq takes a host that is an absolute path as the directory of a Unix socket. The folder is
    // empty, so there is nothing to connect to and no network is involved.
    EXPECT_THROW(open_postgres("postgresql:///none?host=" + folder.path + "&connect_timeout=2", 2), StoreError);
}

}  // namespace
}  // namespace sw::board
