// Joining a hall of fame: the settings a player can give, the outbox and its sender against a
// hall that answers as the test says (through a client of the test's own), and the libcurl
// client against real HTTP on 127.0.0.1. hall_e2e_test.cpp plays runs against the real hall.
#include <gtest/gtest.h>

#include <deque>

#include "app/hall.hpp"
#include "app/hall_boards.hpp"
#include "engine/ini.hpp"
#include "engine/storage.hpp"
#include "platform/net/curl_client.hpp"
#include "support/stub_hall.hpp"
#include "support/temp_folder.hpp"

namespace sw {
namespace {

// The name table walks the limits of check_name: 16 characters pass and 17 do not, inner spaces
// pass but a space at either end does not, and a control character, '#', a quote or a byte outside
// ASCII is refused. A line break must never pass, because the name travels as the value of an HTTP
// header.
TEST(HallSettings, NamesAndAddressesAreCheckedAsTheHallChecksThem) {
    struct Case {
        const char* name;
        bool ok;
    } names[] = {{"ACE", true},         {"Ace Pilot 99", true}, {"SIXTEEN-LETTERS!", true},
                 {"SEVENTEEN LETTERS", false}, {"", false},      {" ACE", false},
                 {"ACE ", false},       {"A\r\nX-Admin: 1", false}, {"A#B", false},
                 {"A\"B", false},       {"caf\xc3\xa9", false}, {"TAB\tNAME", false}};
    for (const Case& c : names) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_EQ(hall::check_name(c.name, &why), c.ok) << why;
        if (!c.ok) {
            // A refusal has to come with a reason.
            EXPECT_FALSE(why.empty());
        }
    }
    // check_url also hands back a normal form: one trailing slash is dropped and a path such as
    // /sky is kept, so that "/api/runs" can be appended directly. Refused are other schemes, a
    // missing scheme or host, spaces, line breaks, user info and a query.
    struct Url {
        const char* url;
        const char* normal;  // nullptr: refused
    } urls[] = {{"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
                {"https://hall.example.org/", "https://hall.example.org"},
                {"https://hall.example.org/sky/", "https://hall.example.org/sky"},
                {"ftp://hall.example.org", nullptr},
                {"file:///etc/passwd", nullptr},
                {"http://", nullptr},
                {"http://a b", nullptr},
                {"http://host/\r\nX: y", nullptr},
                {"http://user@host", nullptr},
                {"http://host/?q=1", nullptr},
                {"hall.example.org", nullptr}};
    for (const Url& u : urls) {
        SCOPED_TRACE(u.url);
        std::string normal, why;
        // The table has no separate flag: a null normal form is itself the expectation of a
        // refusal, and only an accepted address has its normal form compared.
        EXPECT_EQ(hall::check_url(u.url, &normal, &why), u.normal != nullptr) << why;
        if (u.normal) {
            EXPECT_EQ(normal, u.normal);
        }
    }
}

// One storage is rewritten between the calls, so each settings_for call sees just the save.ini set
// before it.
TEST(HallSettings, SaveFileKeysAreReadAndABadOneIsPassedOver) {
    MemoryStorage save;
    save.files["save.ini"] = "[common]\nmode=2\nboard_url=\"http://127.0.0.1:7000/\"\nplayer_name=\"ACE\"\n";
    std::string why;
    hall::Settings s = hall::settings_for(save, "", "", &why);
    EXPECT_EQ(s.url, "http://127.0.0.1:7000");
    EXPECT_EQ(s.sent_name(), "ACE");
    EXPECT_TRUE(why.empty());
    // The command line wins over the file, for this run only.
    s = hall::settings_for(save, "http://10.0.0.1", "BOB", &why);
    EXPECT_EQ(s.url, "http://10.0.0.1");
    EXPECT_EQ(s.name, "BOB");
    save.files["save.ini"] = "[common]\nboard_url=\"gopher://x\"\nplayer_name=\"WAY TOO LONG A NAME\"\n";
    // A bad address and a bad name are treated differently. The address cannot be repaired, so the
    // hall stays off and the message names the key; the name is cut to its first 16 characters,
    // "WAY TOO LONG A N".
    s = hall::settings_for(save, "", "", &why);
    EXPECT_FALSE(s.on());
    EXPECT_EQ(s.sent_name(), "WAY TOO LONG A N") << "cut to what the hall takes";
    EXPECT_NE(why.find("board_url"), std::string::npos) << why;
    // "off": the player left the hall.
    save.files["save.ini"] = "[common]\nboard_url=\"off\"\n";
    // The call before left its message in why; without clearing it the emptiness check below would
    // see that old text.
    why.clear();
    EXPECT_FALSE(hall::settings_for(save, "", "", &why).on());
    EXPECT_TRUE(why.empty()) << why;
    // No keys: no hall, and nothing is ever sent.
    save.files["save.ini"] = "[common]\nmode=1\n";
    EXPECT_FALSE(hall::settings_for(save, "", "", nullptr).on());
}

// Repair follows an order that the cases pin down: characters the hall refuses are dropped,
// letters go to upper case, the ends are trimmed, and a name with nothing left becomes PLAYER. In
// the last case the first 16 characters are an A and spaces, so trimming has to take effect after
// the cut too, or the name would end in a space and check_name would refuse it.
TEST(HallSettings, AGarbageNameIsShownAndSentAsWhatItCanBeAndNeverAsItStands) {
    struct Case {
        const char* raw;
        const char* sent;
    } cases[] = {{"ace", "ACE"},
                 {"  A\\B#C  ", "ABC"},
                 {"X\tY\x01Z", "XYZ"},
                 {"caf\xc3\xa9 ol\xc3\xa9", "CAF OL"},
                 {"\xff\xfe###", "PLAYER"},
                 {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOP"},
                 {"A                B", "A"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        MemoryStorage save;
        save.files["save.ini"] = std::string("[common]\nboard_url=\"http://h\"\nplayer_name=\"") + c.raw + "\"\n";
        const hall::Settings s = hall::settings_for(save, "", "", nullptr);
        EXPECT_EQ(s.sent_name(), c.sent);
        EXPECT_TRUE(hall::check_name(s.sent_name(), nullptr)) << "the hall takes it";
        EXPECT_EQ(hall::view_of(s).name, s.name) << "the options show what is sent";
    }
    // One rule: a character the game lets a name hold is one the hall takes.
    for (int c = 1; c < 256; ++c) {
        // A name of a single space is refused for where the space stands, not for the character
        // itself, so it cannot be compared one character at a time.
        if (c == ' ') continue;
        SCOPED_TRACE(c);
        EXPECT_EQ(game::name_char(char(c)), hall::check_name(std::string(1, char(c)), nullptr));
    }
}

// Having an address and sending to it are separate: on() tells of the address, sends() also of the
// switch. With board_sending=0 the first holds and the second does not, even when the address
// comes from the argument instead of the file.
TEST(HallSettings, SendingOffKeepsTheAddressAndTheOptionsChangeWhatIsSent) {
    MemoryStorage save;
    save.files["save.ini"] = "[common]\nboard_url=\"http://h\"\nboard_sending=0\n";
    hall::Settings s = hall::settings_for(save, "", "", nullptr);
    EXPECT_TRUE(s.on());
    EXPECT_FALSE(s.sends());
    EXPECT_EQ(hall::view_of(s).address, "http://h");
    EXPECT_FALSE(hall::settings_for(save, "http://other", "", nullptr).sends()) << "whatever the address's source";
    // The view is given as address, name and sending. with_view takes over the last two, repairing
    // "zed" to "ZED", and leaves the settings' own address in place.
    const hall::Settings now = hall::with_view(s, {"ignored", "zed", true});
    EXPECT_TRUE(now.sends());
    EXPECT_EQ(now.sent_name(), "ZED");
    EXPECT_EQ(now.url, "http://h") << "the options never change the address";
    save.files["save.ini"] = "[common]\nboard_url=\"off\"\n";
    EXPECT_EQ(hall::view_of(hall::settings_for(save, "", "", nullptr)).address, "off");
    // An address given in the call wins even over a file that says "off".
    EXPECT_EQ(hall::view_of(hall::settings_for(save, "http://h", "", nullptr)).address, "http://h");
}

TEST(HallSettings, TheIniKeepsTextValuesBesideNumbers) {
    Ini ini = Ini::parse("[common]\nmode=2 ; the last one\n");
    EXPECT_TRUE(ini.write_text("common", "player_name", "ACE PILOT"));
    // write_text reports a value it will not store, here one with a line break or a quote, and
    // leaves the file's contents as they were. The round trip through text() below shows it:
    // player_name still holds the earlier value, and board_url was never written, so the read
    // falls back to its default.
    EXPECT_FALSE(ini.write_text("common", "player_name", "A\nB"));
    EXPECT_FALSE(ini.write_text("common", "board_url", "say \"hi\""));
    const Ini back = Ini::parse(ini.text());
    EXPECT_EQ(back.read_text("common", "player_name"), "ACE PILOT");
    EXPECT_EQ(back.read_real("common", "mode", 0), 2);
    EXPECT_EQ(back.read_text("common", "board_url", "none"), "none");
}

// A client whose answers the test gives, one request at a time.
struct FakeClient final : http::Client {
    struct Open {
        http::Request request;
        Done done;
    };
    // Requests started and not yet answered, the oldest in front.
    std::deque<Open> open;
    // Answers waiting for the next poll; ready[i] belongs to the callback ready_done[i], so the
    // two lists must grow and empty together.
    std::vector<http::Response> ready;
    std::vector<Done> ready_done;
    void start(http::Request r, Done d) override { open.push_back({std::move(r), std::move(d)}); }
    // Both lists are taken over and emptied before a callback runs. The answers being delivered
    // then no longer count in in_flight(), and a callback may start another request, which goes to
    // open and leaves this loop undisturbed.
    void poll() override {
        auto done = std::move(ready_done);
        auto answers = std::move(ready);
        ready_done.clear();
        ready.clear();
        for (size_t i = 0; i < done.size(); ++i) done[i](answers[i]);
    }
    // An answered request still counts as in flight until poll has handed it over.
    size_t in_flight() const override { return open.size() + ready.size(); }
    // Answers the oldest request; it is handed over on the next poll.
    http::Request answer(int status, std::string body, long retry_after = -1) {
        EXPECT_FALSE(open.empty());
        // EXPECT_FALSE records the failure but does not return, and ASSERT_ cannot be used in a
        // function that returns a value, so the empty queue needs its own way out before front().
        if (open.empty()) return {};
        Open o = std::move(open.front());
        open.pop_front();
        http::Response r;
        r.status = status;
        r.body = std::move(body);
        r.retry_after_s = retry_after;
        // Status 0 stands for no HTTP answer at all, so it carries an error text in place of a
        // body.
        if (status == 0) r.error = "Connection refused";
        ready.push_back(std::move(r));
        ready_done.push_back(std::move(o.done));
        return o.request;
    }
};

// The score is the one thing that differs between these runs, and it makes their encoded bytes
// differ.
replay::Replay a_run(const std::string& score) {
    replay::Replay r;
    r.set("game", "SKY WARDEN");
    r.set("score", score);
    r.track = {1, 2, 3};
    return r;
}

struct SenderFixture : ::testing::Test {
    MemoryStorage outbox;
    FakeClient client;
    hall::Settings settings{"http://127.0.0.1:7000", "ACE"};
    // make() runs as this member's initializer and reads outbox, settings and client, so those
    // three must be declared above it. Destruction goes the other way round, so the sender is gone
    // before them.
    std::unique_ptr<hall::Sender> sender = make();
    double now = 100;
    // Stands for a program start: a new sender is given the names of the files now in the outbox.
    // In "sender = make()" the new one is built before the old one is destroyed. The client is not
    // reset, so a request still open there would outlive the restart together with its callback.
    std::unique_ptr<hall::Sender> make() {
        std::vector<std::string> names;
        for (const auto& [n, text] : outbox.files) names.push_back(n);
        return std::make_unique<hall::Sender>(settings, outbox, names, client);
    }
    // Time passes only here; the sender takes its clock from poll's argument, so a wait of minutes
    // costs the test nothing.
    void tick(double seconds = 0) {
        now += seconds;
        sender->poll(now);
    }
    // The hall answers the oldest request, and the sender is handed the answer at once.
    http::Request reply(int status, std::string body, long retry_after = -1) {
        http::Request r = client.answer(status, std::move(body), retry_after);
        tick();
        return r;
    }
};

// Follows one run through its whole life: post() writes it to the outbox, a poll sends it, the 202
// gives it an id, later polls ask after that id, and the verdict replaces the replay file with a
// notice that stays until shown() is called.
TEST_F(SenderFixture, ARunGoesOutIsJudgedAndIsShownOnce) {
    sender->post(a_run("12345"));
    ASSERT_EQ(outbox.files.size(), 1u);
    // The name is copied because the file is gone by the time it is looked up again below.
    const std::string swr = outbox.files.begin()->first;
    EXPECT_TRUE(swr.ends_with(".swr"));
    tick();
    ASSERT_EQ(client.open.size(), 1u);
    const http::Request post = reply(202, R"({"id": 3, "status": "pending"})");
    EXPECT_TRUE(client.open.empty()) << "asked after the run before the hall could have judged it";
    EXPECT_EQ(post.method, "POST");
    EXPECT_EQ(post.url, "http://127.0.0.1:7000/api/runs");
    EXPECT_EQ(post.body, outbox.files[swr]);
    const std::vector<std::pair<std::string, std::string>> headers = {
        {"Content-Type", "application/octet-stream"}, {"X-Player-Name", "ACE"}};
    // Comparing the whole list also fixes the order and rules out any further header.
    EXPECT_EQ(post.headers, headers);
    tick(hall::Sender::first_check_s);
    ASSERT_EQ(client.open.size(), 1u);
    EXPECT_EQ(reply(200, R"({"id": 3, "status": "pending"})").url, "http://127.0.0.1:7000/api/runs/3");
    // The answer was still "pending", so the sender has to ask again; ten seconds are enough for
    // that request to be open when reply() answers it.
    tick(10);
    reply(200, R"({"id": 3, "name": "ACE", "status": "verified", "board": "arcade-easy", "score": 12345})");
    tick();
    EXPECT_EQ(sender->waiting(), 0u);
    EXPECT_FALSE(outbox.files.count(swr)) << "a judged run stays in the outbox";
    ASSERT_NE(sender->notice(), nullptr);
    // '#' separates the lines of a notice, and the score is padded to eight digits: 12345 becomes
    // 00012345.
    EXPECT_EQ(hall::notice_text(*sender->notice()), "RUN 3 SENT: VERIFIED#00012345");
    // Kept beside the run until shown: a new start still has it to show.
    sender = make();
    ASSERT_NE(sender->notice(), nullptr);
    sender->shown();
    EXPECT_EQ(sender->notice(), nullptr);
    // The notice was itself kept in the outbox, so showing it removes the last file.
    EXPECT_TRUE(outbox.files.empty());
}

TEST_F(SenderFixture, AHallThatIsDownLosesNothingAndIsTriedLater) {
    sender->post(a_run("500"));
    tick();
    reply(0, "");
    tick(1);
    EXPECT_TRUE(client.open.empty()) << "tried again at once";
    EXPECT_NE(sender->trouble().find("cannot be reached"), std::string::npos) << sender->trouble();
    // Garbage of every kind is not believed: the run waits for a hall that makes sense.
    const char* garbage[] = {"<html>oops</html>", R"({"id": -4})", R"({"id": 1e300})", R"({"id": "7"})",
                             R"([1, 2])", R"({"id": 9007199254740993})"};
    for (const char* body : garbage) {
        SCOPED_TRACE(body);
        // Waiting last_retry_s each time makes the next try due however many failures came before
        // it.
        tick(hall::Sender::last_retry_s);
        ASSERT_EQ(client.open.size(), 1u);
        reply(202, body);
        tick();
        EXPECT_EQ(sender->waiting(), 1u);
    }
    // The program ends with the run unsent; the next start sends it.
    const size_t files = outbox.files.size();
    EXPECT_EQ(files, 1u);
    sender = make();
    EXPECT_EQ(sender->waiting(), 1u);
    tick();
    ASSERT_EQ(client.open.size(), 1u);
    EXPECT_EQ(client.open.front().request.body, outbox.files.begin()->second);
}

TEST_F(SenderFixture, ABusyHallIsBelievedAboutWhenToComeBack) {
    sender->post(a_run("500"));
    tick();
    reply(503, R"({"error": "the queue is full"})", 40);
    // The 503 arrives at second 100 of the fixture's clock and asks for 40 seconds. At 139 nothing
    // may go out; at 140.5 the request must be open.
    tick(39);
    EXPECT_TRUE(client.open.empty());
    tick(1.5);
    EXPECT_EQ(client.open.size(), 1u);
}

TEST_F(SenderFixture, RejectedAndRefusedRunsKeepTheHallsReason) {
    sender->post(a_run("1"));
    tick();
    reply(202, R"({"id": 8, "status": "pending"})");
    tick(1);
    // The reason is cleaned before it is shown. The '#' would otherwise start a new line and the
    // escaped control character cannot be drawn; together they leave one space, and the letters go
    // to upper case.
    reply(200, R"({"id": 8, "status": "rejected", "score": 0, "reason": "desync at step 601#\u0007bell"})");
    tick();
    ASSERT_NE(sender->notice(), nullptr);
    EXPECT_EQ(hall::notice_text(*sender->notice()), "RUN 8 SENT: REJECTED#DESYNC AT STEP 601 BELL");
    // Clears the first notice, so that the next one read is that of the second run.
    sender->shown();

    sender->post(a_run("2"));
    tick();
    // A 400 is final, unlike the 503 or the lost connection: the run leaves the outbox and the
    // error text becomes the reason, broken between words to fit the view.
    reply(400, R"({"error": "the name holds a character the font cannot draw"})");
    tick();
    EXPECT_EQ(sender->waiting(), 0u) << "a refused run is tried again and again";
    ASSERT_NE(sender->notice(), nullptr);
    EXPECT_EQ(hall::notice_text(*sender->notice()), "RUN NOT SENT: REFUSED#THE NAME HOLDS A CHARACTER#THE FONT CANNOT DRAW");
    // A reason of any length is cut to what a screen can hold.
    sender->shown();
    sender->post(a_run("3"));
    tick();
    // The body is not JSON and is one word of 5000 letters, so the reason must be cut to its limit
    // and the line break has to fall inside a word.
    reply(413, std::string(5000, 'x'));
    tick();
    ASSERT_NE(sender->notice(), nullptr);
    EXPECT_EQ(sender->notice()->reason.size(), hall::max_reason_chars);
    // However long, every line of the notice fits the view.
    const std::string notice = hall::notice_text(*sender->notice());
    // Steps from line to line: next is the coming '#' or, after the last one, the end of the text.
    // For "AB#C" it measures 0 to 2, then 3 to 4, and stops at 5. The <= lets an empty line after
    // a closing '#' be measured as well.
    for (size_t at = 0, next; at <= notice.size(); at = next + 1) {
        next = std::min(notice.find('#', at), notice.size());
        EXPECT_LE(next - at, hall::notice_width) << notice;
    }
}

TEST_F(SenderFixture, WithoutAHallNothingIsSent) {
    settings = {};
    // The settings reach a sender through its constructor, so the change needs a new one.
    sender = make();
    sender->post(a_run("1"));
    tick(1000);
    EXPECT_TRUE(client.open.empty());
}

// A bad number costs a row its place, while a bad name is repaired. Of the five rows, those with
// id -1, no score and rank 99 go; the fifth stays with its name cut to 16 characters and moves up
// to index 1.
TEST(HallBoards, OnlyRowsThatMakeSenseAreKeptAndTheCacheIsTheHallsOwn) {
    const std::string good = R"({"board": "arcade-hard", "runs": [
        {"rank": 1, "id": 7, "name": "ace", "score": 12345, "areas": 3, "steps": 9000, "date": "2027-01-01"},
        {"rank": 2, "id": -1, "name": "BAD ID", "score": 10},
        {"rank": 3, "id": 8, "name": "NO SCORE"},
        {"rank": 99, "id": 9, "name": "BAD RANK", "score": 5},
        {"rank": 4, "id": 10, "name": "A NAME FAR TOO LONG#\r\nX", "score": 4}]})";
    const std::optional<hall::Board> b = hall::parse_board(good, "arcade-hard");
    ASSERT_TRUE(b);
    ASSERT_EQ(b->size(), 2u);
    EXPECT_EQ((*b)[0].name, "ACE");
    EXPECT_EQ((*b)[0].id, 7);
    EXPECT_EQ((*b)[1].name, "A NAME FAR TOO L");
    // Here the reply as a whole is refused: it is not a JSON object, names another board than the
    // one asked for, or names none.
    for (const char* bad : {"", "null", "<html>", R"({"board": "caravan", "runs": []})", R"({"runs": []})"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(hall::parse_board(bad, "arcade-hard"));
    }
    hall::Boards kept;
    kept.url = "http://127.0.0.1:7000";
    kept.rows[2] = *b;
    // The text carries the address of its hall, and read_boards gives back rows only when asked
    // for that same address; damaged text reads as no boards at all.
    const std::string text = hall::boards_text(kept);
    EXPECT_EQ(hall::read_boards(text, kept.url).rows[2].size(), 2u);
    EXPECT_FALSE(hall::read_boards(text, "http://other.hall").any()) << "another hall's table shown as this one's";
    EXPECT_FALSE(hall::read_boards("{garbage", kept.url).any());
}

TEST(HallBoards, TheFourBoardsAreFetchedInTurnAndKeptForTheNextStart) {
    FakeClient client;
    MemoryStorage save;
    {
        // The watch lives in a block of its own, so the later one can know the tables only through
        // what was saved.
        hall::BoardWatch watch("http://127.0.0.1:7000", save, client);
        // This single poll starts the whole round. The loop below polls only the client, so each
        // further request has to be started from the callback that takes the answer before it, one
        // at a time.
        watch.poll(0);
        for (size_t i = 0; i < hall::board_names.size(); ++i) {
            SCOPED_TRACE(hall::board_names[i]);
            ASSERT_EQ(client.open.size(), 1u);
            const std::string url = client.open.front().request.url;
            EXPECT_EQ(url, std::string("http://127.0.0.1:7000/api/boards/") + hall::board_names[i] + "?offset=0&limit=10");
            // The caravan board is down: what the cache had stays.
            if (i == 3) client.answer(0, "");
            else client.answer(200, std::string(R"({"board": ")") + hall::board_names[i] +
                                        R"(", "runs": [{"rank": 1, "id": )" + std::to_string(i + 1) +
                                        R"(, "name": "ACE", "score": 100}]})");
            client.poll();
        }
        EXPECT_TRUE(client.open.empty());
        // Each board was answered with id i + 1, so id 2 in row 1 shows that an answer lands in
        // the row of its own board.
        EXPECT_EQ(watch.boards().rows[1][0].id, 2);
        watch.poll(hall::BoardWatch::refresh_s - 1);
        EXPECT_TRUE(client.open.empty()) << "asked again before five minutes";
    }
    const hall::BoardWatch again("http://127.0.0.1:7000", save, client);
    EXPECT_EQ(again.boards().rows[0].size(), 1u);
    EXPECT_TRUE(again.boards().rows[3].empty());
}

TEST(CurlClient, SpeaksToARealServerAndKeepsItsLimits) {
    test::StubHall hall;
    net::CurlClient client;
    std::vector<http::Response> got;
    // Drives the client until n answers have come in all, counted from the start of the test, and
    // gives up after 1000 rounds of 5 ms, about five seconds.
    auto wait = [&](size_t n) {
        for (int i = 0; i < 1000 && got.size() < n; ++i) {
            client.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_EQ(got.size(), n);
    };
    http::Request post;
    post.method = "POST";
    post.url = hall.url() + "/api/runs";
    post.headers = {{"Content-Type", "application/octet-stream"}, {"X-Player-Name", "ACE"}};
    // The length is given because the text holds a zero byte, at which a string made from the bare
    // literal would end: 8 letters and 3 bytes make 11. The zero and the 0xff show whether the
    // body is carried as bytes and not as text.
    post.body = std::string("SWREPLAY\0\x01\xff", 11);
    client.start(post, [&](http::Response r) { got.push_back(std::move(r)); });
    wait(1);
    EXPECT_EQ(got[0].status, 202);
    EXPECT_EQ(got[0].body, R"({"id": 1, "status": "pending"})");
    ASSERT_EQ(hall.posted().size(), 1u);
    EXPECT_EQ(hall.posted()[0].body, post.body) << "the bytes changed on the way";
    EXPECT_EQ(hall.posted()[0].name, "ACE");
    EXPECT_EQ(hall.posted()[0].content_type, "application/octet-stream");

    hall.post_status = 503;
    hall.retry_after = "12";
    // start() takes its request by value, so the same post can be sent a second time.
    client.start(post, [&](http::Response r) { got.push_back(std::move(r)); });
    wait(2);
    EXPECT_EQ(got[1].status, 503);
    EXPECT_EQ(got[1].retry_after_s, 12);

    // A port nobody listens on: no answer, with a reason.
    http::Request nobody;
    {
        test::StubHall gone;
        // Borrowing the address of a stub that ends with this block gives a port that was really
        // in use, where a fixed number might belong to another program.
        nobody.url = gone.url() + "/healthz";
    }
    client.start(nobody, [&](http::Response r) { got.push_back(std::move(r)); });
    wait(3);
    EXPECT_FALSE(got[2].answered());
    EXPECT_FALSE(got[2].error.empty());
    // A request that failed must be given up as fully as one that was answered.
    EXPECT_EQ(client.in_flight(), 0u);
}

}  // namespace
}  // namespace sw
