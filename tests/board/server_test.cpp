// The hall end to end: a real server on 127.0.0.1 with the game's own re-run behind it, spoken to
// over real HTTP as the game's client and a stranger's script would.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/board_verify.hpp"
#include "board/server.hpp"
#include "engine/replay.hpp"
#include "support/postgres_server.hpp"
#include "support/temp_folder.hpp"

namespace sw::board {
namespace {

using json = nlohmann::json;
using Bytes = std::vector<uint8_t>;

// Plays recorded runs against a live board server and checks what it stores, ranks, refuses and
// shows. Recordings are read from the source tree, sometimes altered, and posted over HTTP; the
// server answers with an id, background workers replay the run, and the tests poll that id until a
// verdict appears. The Hall fixture ties store, workers and server together and runs each of its
// cases once per database engine. A separate test owns its PostgreSQL server, because it stops and
// restarts it.
Bytes golden(const std::string& name) {
    std::ifstream in(std::string(SKYWARDEN_SOURCE_DIR) + "/tests/replays/" + name + ".swr", std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A golden run with its header or hashes changed, written out whole again (a fresh checksum).
Bytes tampered(const std::string& name, const std::function<void(replay::Replay&)>& change) {
    // Encoding again lets the altered run get past the damage check, so a test reaches the later
    // check it is aimed at. Flipping a byte of the file itself would end at "damaged".
    replay::Replay r;
    std::string error;
    const Bytes bytes = golden(name);
    EXPECT_TRUE(replay::decode(bytes, &r, &error)) << error;
    change(r);
    return replay::encode(r);
}

// The score a golden run's header records (rerecording it may move it).
double recorded_score(const std::string& name) {
    replay::Replay r;
    std::string error;
    EXPECT_TRUE(replay::decode(golden(name), &r, &error)) << error;
    // A header without a score counts as "0", so stod still has a number to read.
    return std::stod(r.get("score", "0"));
}

const Verifier& shared_verifier() {
    // Built on first use and kept until the program ends, so the worker pools of later tests can
    // share it.
    static const Verifier v = session::board_verifier();  // the art is drawn once per test program
    return v;
}

// Each case against both engines: SQLite always, PostgreSQL on the test's own server when
// initdb and pg_ctl are installed.
class Hall : public ::testing::TestWithParam<std::string> {
protected:
    // An empty url_ is the mark for SQLite throughout the fixture. Skipping here also keeps the
    // test body from running.
    void SetUp() override {
        if (GetParam() != "postgresql") return;
        std::string why;
        test::PostgresServer* pg = test::PostgresServer::shared(&why);
        if (!pg) GTEST_SKIP() << "no PostgreSQL test server: " << why;
        url_ = pg->fresh_database();
    }
    // Builds from the bottom up, since the workers and the server both hold on to the store. With
    // verify false there are no workers, the server gets a null pointer, and submitted runs stay
    // pending.
    void start(ServerOptions o = {}, bool verify = true) {
        o.names = session::board_names();
        store_ = url_.empty() ? open_sqlite(folder_.path) : open_postgres(url_, 8);
        if (verify) workers_ = std::make_unique<Workers>(*store_, shared_verifier(), 4, std::chrono::seconds(60),
                                                         [](const std::string&) {});
        server_ = std::make_unique<Server>(*store_, workers_.get(), o);
        // Port 0 lets the system choose. Binding before the thread starts means port_ is known by
        // the time a test sends its first request.
        port_ = server_->bind("127.0.0.1", 0);
        ASSERT_GT(port_, 0);
        serving_ = std::thread([this] { server_->serve(); });
    }
    // Stopping makes serve return, and only then can the join finish. The workers go next, while
    // the store they use still exists. The checks cover a skipped test, where start never ran.
    void TearDown() override {
        if (server_) server_->stop();
        if (serving_.joinable()) serving_.join();
        workers_.reset();
    }

    // Each call makes a new client with its own connection, so no test depends on an earlier one
    // being kept open.
    httplib::Client client() const {
        httplib::Client c("127.0.0.1", port_);
        c.set_read_timeout(30, 0);
        return c;
    }
    httplib::Result post(const Bytes& body, const std::string& name = "ACE",
                         const std::string& type = "application/octet-stream") {
        httplib::Headers h;
        // An empty name leaves the header out altogether, which is how the "no name" case is made.
        if (!name.empty()) h.emplace("X-Player-Name", name);
        return client().Post("/api/runs", h, std::string(body.begin(), body.end()), type);
    }
    int64_t submit(const Bytes& body, const std::string& name = "ACE") {
        const httplib::Result r = post(body, name);
        EXPECT_TRUE(r);
        // EXPECT does not leave the function, so a missing answer has to be caught before it is
        // dereferenced. The 0 returned stands for no run.
        if (!r) return 0;
        EXPECT_EQ(r->status, 202) << r->body;
        return json::parse(r->body).value("id", int64_t(0));
    }
    json get_json(const std::string& path) {
        const httplib::Result r = client().Get(path.c_str());
        EXPECT_TRUE(r) << path;
        // Any failure becomes an empty object, so callers reading with a default see an empty
        // status and fail on their own assertion.
        return r && r->status == 200 ? json::parse(r->body) : json::object();
    }
    // The run once its verification is over; a bounded number of looks, not a timing.
    json verdict(int64_t id) {
        // Sleeps for about a minute in total at most, then gives an empty object, which matches no
        // expected status. A failed request also ends the wait, as its empty status is not
        // "pending".
        for (int look = 0; look < 6000; ++look) {
            const json run = get_json("/api/runs/" + std::to_string(id));
            if (run.value("status", "") != "pending") return run;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return json::object();
    }

    // Members are destroyed in reverse order, so the server and workers go before the store, and
    // the store before the folder holding its files.
    test::TempFolder folder_;
    std::string url_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<Workers> workers_;
    std::unique_ptr<Server> server_;
    std::thread serving_;
    int port_ = 0;
};

TEST_P(Hall, TheGoldenRunsAreVerifiedWithTheScoresTheirTablesRecord) {
    struct Case {
        const char* run;
        const char* status;
        const char* board;
        double score;
        int areas;
        const char* reason;
    };
    // gameover_continue's header says 0, the score of the title it ends on; the game's own
    // table holds 55 for both of its game overs (the save.ini its input script leaves).
    const Case cases[] = {
        {"full_arcade_pilot", "verified", "arcade-normal", recorded_score("full_arcade_pilot"), 7, ""},
        {"caravan_timeup", "verified", "caravan", recorded_score("caravan_timeup"), 0, ""},
        {"gameover_continue", "verified", "arcade-normal", 55, 1, ""},
        {"area1_clear", "rejected", "", 0, 0, "the recording stops before its run ends"},
        {"bonus_secret", "rejected", "", 0, 0, "the recording stops before its run ends"},
    };
    start();
    std::vector<int64_t> ids;
    // All runs are sent before any verdict is awaited, so several can be in work at once. The name
    // is cut to the 16 characters allowed: "full_arcade_pilot" has 17 and loses its last letter.
    for (const Case& c : cases) ids.push_back(submit(golden(c.run), std::string(c.run).substr(0, 16)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.run);
        const json run = verdict(ids[i]);
        ASSERT_EQ(run.value("status", ""), c.status) << run.dump();
        // A rejected run is checked for its reason alone; the board, score and areas in its row
        // are placeholders.
        if (run["status"] == "rejected") {
            EXPECT_EQ(run["reason"], c.reason);
            continue;
        }
        EXPECT_EQ(run["board"], c.board);
        EXPECT_EQ(run["score"].get<double>(), c.score);
        EXPECT_EQ(run["areas"], c.areas);
        EXPECT_GT(run["steps"].get<int64_t>(), 0);
    }
    // Sending the same bytes under another name gives back the first id. The name check further
    // down also shows that the first sender's name stays.
    EXPECT_EQ(submit(golden("full_arcade_pilot"), "SOMEONE ELSE"), ids[0]) << "the same bytes are one run";
    const json board = get_json("/api/boards/arcade-normal");
    // Two of the five runs belong here: the caravan run has a board of its own and two were
    // rejected. The higher score comes first, which leaves 55 in second place.
    ASSERT_EQ(board["runs"].size(), 2u) << board.dump();
    EXPECT_EQ(board["runs"][0]["rank"], 1);
    EXPECT_EQ(board["runs"][0]["id"], ids[0]);
    EXPECT_EQ(board["runs"][0]["name"], "FULL_ARCADE_PILO") << "names are kept in the capitals the game draws";
    EXPECT_EQ(board["runs"][1]["score"].get<double>(), 55);
}

TEST_P(Hall, AReplayIsJudgedByItsReRunNeverByWhatItClaims) {
    struct Case {
        const char* what;
        Bytes bytes;
        const char* status;
        std::string reason;  // a part of it
    };
    Bytes flipped = golden("full_arcade_pilot");
    // Changes the file without encoding it again, so its checksum no longer fits the contents.
    flipped[flipped.size() / 2] ^= 0x01;
    // Apart from the flipped file and the five loose bytes, the cases are well-formed replays with
    // one thing altered, and each expected reason names the check that should stop it. Entry 2 of
    // the hashes belongs to step 1800 and entry 3 to step 2400, hence the steps in those two
    // reasons. The false score is the exception: it is verified, but with the score the re-run
    // reached.
    const Case cases[] = {
        {"a header that claims a higher score",
         tampered("full_arcade_pilot", [](replay::Replay& r) { r.set("score", "999999999"); }), "verified", ""},
        {"one byte changed", flipped, "rejected", "damaged"},
        {"not a replay", Bytes{'h', 'e', 'l', 'l', 'o'}, "rejected", "not a SKY WARDEN replay"},
        {"a state hash that differs",
         tampered("full_arcade_pilot", [](replay::Replay& r) { r.hashes[2].second ^= 1; }), "rejected",
         "differs from the recording at step 1800"},
        {"a hash left out", tampered("full_arcade_pilot", [](replay::Replay& r) { r.hashes.erase(r.hashes.begin() + 3); }),
         "rejected", "no state hash for step 2400"},
        {"another version", tampered("full_arcade_pilot", [](replay::Replay& r) { r.set("version", "1.0.7"); }),
         "rejected", "version 1.0.7 of the game"},
        {"a run that never ends within the cap",
         tampered("full_arcade_pilot", [](replay::Replay& r) { r.set("steps", "99999999"); }), "rejected", "two hours"},
        {"a header that disagrees with the re-run",
         tampered("gameover_continue", [](replay::Replay& r) { r.set("areas", "5"); }), "rejected",
         "header says areas=5, the re-run played areas=1"},
        // What the boot read from save.ini is the replay's first read.
        {"a save value that is no number",
         tampered("full_arcade_pilot", [](replay::Replay& r) { r.reads.at(0).text += "\nlives_setting=nan"; }),
         "rejected", "not well formed"},
        {"a save value far out of range",
         tampered("full_arcade_pilot", [](replay::Replay& r) { r.reads.at(0).text += "\nstage_clear=1e300"; }),
         "rejected", "differs from the recording"},
        {"a harder difficulty claimed",
         tampered("caravan_timeup", [](replay::Replay& r) { r.set("difficulty", "3"); }), "rejected", "difficulty=3"},
    };
    ServerOptions o;
    o.submissions_per_minute = 0;  // more runs than one address may send in a burst
    start(o);
    std::vector<int64_t> ids;
    for (const Case& c : cases) ids.push_back(submit(c.bytes));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        const json run = verdict(ids[i]);
        ASSERT_EQ(run.value("status", ""), cases[i].status) << run.dump();
        // For the claimed 999999999 this must be the score of the untouched recording, which shows
        // that the header's figure was not used.
        if (run["status"] == "verified") EXPECT_EQ(run["score"].get<double>(), recorded_score("full_arcade_pilot"));
        else EXPECT_NE(run["reason"].get<std::string>().find(cases[i].reason), std::string::npos) << run["reason"];
    }
    const json board = get_json("/api/boards/arcade-normal");
    // Of all the altered copies only the first is verified, so the board holds one run.
    ASSERT_EQ(board["runs"].size(), 1u);
    EXPECT_EQ(board["runs"][0]["score"].get<double>(), recorded_score("full_arcade_pilot"));
    // Index 1 is the run with the flipped byte. It has an id and a verdict, yet its file must not
    // be served.
    const httplib::Result rejected = client().Get(("/runs/" + std::to_string(ids[1]) + ".swr").c_str());
    EXPECT_EQ(rejected->status, 404) << "only verified runs are handed out";
}

TEST_P(Hall, BadRequestsAreAnsweredAndNothingIsStored) {
    struct Case {
        const char* what;
        std::string name, type;
        Bytes body;
        int status;
    };
    const Bytes run = golden("caravan_timeup");
    // Each row has one thing wrong and the rest valid, so the status can come only from that.
    // "A\x01" "B" is split because the B would otherwise be read as part of the hex escape. The
    // large body is 1048577 bytes, one more than 1 MiB.
    const Case cases[] = {
        {"not sent as bytes", "ACE", "text/plain", run, 415},
        {"no name", "", "application/octet-stream", run, 400},
        {"only spaces for a name", "    ", "application/octet-stream", run, 400},
        {"a name of 17 characters", "ABCDEFGHIJKLMNOPQ", "application/octet-stream", run, 400},
        {"a letter the font lacks", "J\xC3\xA9R\xC3\xB4ME", "application/octet-stream", run, 400},
        {"a line break in the name", "A#B", "application/octet-stream", run, 400},
        {"a control byte", "A\x01" "B", "application/octet-stream", run, 400},
        {"an empty body", "ACE", "application/octet-stream", {}, 400},
        {"a body over 1 MiB", "ACE", "application/octet-stream", Bytes((size_t(1) << 20) + 1, 'x'), 413},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const httplib::Result r = post(c.body, c.name, c.type);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, c.status) << r->body;
        EXPECT_TRUE(json::accept(r->body)) << "every answer says why in JSON: " << r->body;
    }
    // The store is asked directly, both for waiting and for finished runs, so a refused request
    // that left a row behind would show up here.
    EXPECT_EQ(store_->pending(), 0);
    EXPECT_TRUE(store_->finished_runs().empty());
    EXPECT_EQ(client().Get("/api/runs/1")->status, 404);
    // Only the SQLite store was opened on folder_, so only then is there a folder of run files to
    // look into.
    if (url_.empty()) {
        EXPECT_TRUE(std::filesystem::is_empty(folder_.file("runs")));
    }

    // The 21-digit id is too large for 64 bits and must read as not found. "..%2F" decodes to
    // "../" and must not lead out to the database file. A limit that is no number is refused,
    // while one that is merely huge is still answered.
    const std::pair<const char*, int> gets[] = {
        {"/api/runs/abc", 404},          {"/api/runs/123456789012345678901", 404}, {"/api/boards/nope", 404},
        {"/api/boards/caravan?limit=x", 400}, {"/api/boards/caravan?offset=-1", 400}, {"/runs/1.swr", 404},
        {"/runs/..%2Fboard.sqlite3", 404}, {"/healthz", 200}, {"/", 200}, {"/api/boards/caravan?limit=100000", 200},
    };
    for (const auto& [path, status] : gets) EXPECT_EQ(client().Get(path)->status, status) << path;
}

TEST_P(Hall, SubmissionsAreLimitedPerAddressAndByTheQueue) {
    ServerOptions o;
    // The burst of 2 lets the first two posts past the limiter. The first fills the queue of one
    // and the second meets it full, giving 503; it still used up its turn, so the third gets 429.
    // Three different recordings are needed, because a repeated one would count as a run already
    // known.
    o.submissions_per_minute = 1;
    o.submission_burst = 2;
    o.max_pending = 1;
    start(o, false);  // nobody verifies: the queue stays full
    EXPECT_EQ(post(golden("caravan_timeup"))->status, 202);
    const httplib::Result full = post(golden("full_arcade_pilot"));
    EXPECT_EQ(full->status, 503);
    EXPECT_TRUE(full->has_header("Retry-After"));
    const httplib::Result limited = post(golden("gameover_continue"));
    EXPECT_EQ(limited->status, 429);
    EXPECT_GT(std::stoi(limited->get_header_value("Retry-After")), 0);
    EXPECT_EQ(store_->pending(), 1) << "a refused submission leaves nothing behind";
}

TEST_P(Hall, ThePageShowsTheBoardsWithEveryNameEscaped) {
    start();
    const int64_t id = submit(golden("full_arcade_pilot"), "<b>&\"q'");
    const json run = verdict(id);
    ASSERT_EQ(run.value("status", ""), "verified");
    const httplib::Result page = client().Get("/");
    ASSERT_EQ(page->status, 200);
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    // The name was stored in capitals, so b and q appear as B and Q between the escapes. The next
    // check needs the page's own markup to be free of a capital <B>.
    EXPECT_NE(page->body.find("&lt;B&gt;&amp;&quot;Q&#39;"), std::string::npos) << page->body;
    EXPECT_EQ(page->body.find("<B>"), std::string::npos);
    EXPECT_NE(page->body.find("<td>" + score_text(recorded_score("full_arcade_pilot")) + "</td>"), std::string::npos);
    EXPECT_NE(page->body.find("<td>" + length_text(run["steps"].get<uint64_t>()) + "</td>"), std::string::npos)
        << "the run's length as minutes and seconds";
    // At 60 steps a second, 53181 steps are 886 whole seconds, which is 14 minutes and 46 seconds.
    EXPECT_EQ(length_text(53181), "14:46");
    EXPECT_EQ(score_text(261451.00000000003), "261451") << "the score as the game's tables show it";
    EXPECT_NE(page->body.find("href=\"/runs/" + std::to_string(id) + ".swr\""), std::string::npos);
    const httplib::Result file = client().Get(("/runs/" + std::to_string(id) + ".swr").c_str());
    ASSERT_EQ(file->status, 200);
    EXPECT_EQ(file->get_header_value("Content-Type"), "application/octet-stream");
    EXPECT_NE(file->get_header_value("Content-Disposition").find("filename="), std::string::npos);
    // The download has to match the submitted recording byte for byte, so anyone can replay it.
    EXPECT_EQ(Bytes(file->body.begin(), file->body.end()), golden("full_arcade_pilot"));
}

TEST_P(Hall, ASlowClientHoldsOneConnectionNotTheServer) {
    ServerOptions o;
    // Short, so that the server gives up on the stalled request well before the 30 seconds this
    // test waits.
    o.read_timeout = std::chrono::seconds(1);
    start(o, false);
    const int slow = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(uint16_t(port_));
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(slow, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    // The blank line that ends the headers is missing, so the server cannot treat the request as
    // complete and goes on waiting for more.
    const std::string half = "POST /api/runs HTTP/1.1\r\nHost: x\r\nContent-Length: 1000\r\n";
    ASSERT_EQ(::send(slow, half.data(), half.size(), 0), ssize_t(half.size()));
    EXPECT_EQ(client().Get("/healthz")->status, 200) << "others are served while it dawdles";
    char buf[256];
    timeval wait{30, 0};
    ::setsockopt(slow, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    // Either an answer or an orderly close passes, as recv then gives more than 0 or exactly 0. It
    // gives -1 when its own 30 seconds run out, meaning the server was still holding on.
    EXPECT_GE(::recv(slow, buf, sizeof buf, 0), 0) << "the server lets go of a client that stops sending";
    ::close(slow);
    EXPECT_EQ(store_->pending(), 0);
}

TEST(HallOnPostgres, ADatabaseThatGoesAwayIsAnsweredWith503AndLosesNothing) {
    std::string why;
    // Stopping the shared server would break the other tests, so this one has a server to itself.
    std::unique_ptr<test::PostgresServer> pg = test::PostgresServer::own(&why);
    if (!pg) GTEST_SKIP() << "no PostgreSQL test server: " << why;
    std::unique_ptr<Store> store = open_postgres(pg->fresh_database(), 4);
    ServerOptions o;
    o.names = session::board_names();
    // No workers yet, so the first run is sure to be still pending when the database goes away.
    Server server(*store, nullptr, o);
    const int port = server.bind("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    std::thread serving([&] { server.serve(); });
    httplib::Client c("127.0.0.1", port);
    const Bytes run = golden("caravan_timeup");
    auto post = [&](const Bytes& body) {
        return c.Post("/api/runs", {{"X-Player-Name", "ACE"}}, std::string(body.begin(), body.end()),
                      "application/octet-stream");
    };
    ASSERT_EQ(post(run)->status, 202);
    ASSERT_TRUE(pg->stop());
    // A different recording from the first, so it cannot be taken for the run already stored.
    const httplib::Result refused = post(golden("full_arcade_pilot"));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 503) << refused->body;
    EXPECT_NE(refused->body.find("database"), std::string::npos) << refused->body;
    EXPECT_TRUE(refused->has_header("Retry-After"));
    EXPECT_EQ(c.Get("/healthz")->status, 503);
    EXPECT_EQ(c.Get("/api/boards/caravan")->status, 503);
    ASSERT_TRUE(pg->start_again());
    EXPECT_EQ(c.Get("/healthz")->status, 200) << "the board reconnects by itself";
    // A restart drops the pool's connections that were open: their first query fails, and is
    // made again on a fresh one.
    ASSERT_TRUE(pg->stop());
    ASSERT_TRUE(pg->start_again());
    EXPECT_EQ(c.Get("/api/boards/caravan")->status, 200) << "a connection the restart dropped is not an error";
    // Verification begins only after both restarts, so the run being judged has to come from what
    // the database kept.
    const Workers workers(*store, shared_verifier(), 1, std::chrono::seconds(60), [](const std::string&) {});
    for (int look = 0; look < 3000 && store->pending() > 0; ++look) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The database is fresh, so the first accepted run has id 1; the refused one would have been
    // 2.
    EXPECT_EQ(store->run(1)->status, "verified") << "the run stored before the database went away is kept";
    EXPECT_FALSE(store->run(2)) << "the refused one left nothing";
    // The thread sits inside serve until the server is stopped, so joining first would wait
    // forever.
    server.stop();
    serving.join();
}

// The values double as test name endings, so they may hold only letters, digits and underscores.
// SetUp compares against "postgresql", and the spelling has to stay the same in both places.
INSTANTIATE_TEST_SUITE_P(Engines, Hall, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace sw::board
