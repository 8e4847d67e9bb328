// Replays of whole runs: what the recorder keeps re-runs to the same world, hash for hash, for
// an arcade run and a caravan run played with every device, a pause and a continue; one changed
// input is caught at the first hash after it; the run's table entries are told at their ranks;
// what another copy writes to save.ini during a run is read back as the run read it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/ini.hpp"
#include "game/frame/game_state.hpp"
#include "game/pause/pause.hpp"
#include "game/player/ship.hpp"
#include "game/stages/gameover.hpp"
#include "support/replay_fixture.hpp"

namespace sw {
namespace {

using test::lift;
using test::tap;

// Pressed on step `at`, let go on the next.
void pulse(ButtonState& b, uint64_t s, uint64_t at) {
    if (s == at) tap(b);
    if (s == at + 1) lift(b);
}

struct Seen {
    bool pause_menu = false, game_over = false, continued = false;
    std::set<uint64_t> in_play;  // steps the ship was steered on, the pause not open
};

// In play, every device at once: fire held with a release for the laser now and then, the keys,
// the pad's stick and a face button, a mouse drag and a second finger's tap; a pause opened with
// `pause_key` and left through RESUME. Nothing after `quiet_from`: the ship is left to be shot down.
void fly(uint64_t s, uint64_t from, uint64_t quiet_from, InputState& in, ButtonState& pause_key) {
    if (s < from) return;
    const uint64_t t = s - from;
    if (s >= quiet_from) {
        if (in.keys[vk::space].held) lift(in.keys[vk::space]);
        return;
    }
    if (t % 90 == 50) tap(in.keys[vk::space]);
    if (t % 90 == 40) lift(in.keys[vk::space]);  // the laser launches on the release
    pulse(pause_key, t, 60);
    pulse(in.keys[vk::z], t, 100);  // RESUME, highlighted first
    if (t == 120) tap(in.keys[vk::right]);
    if (t == 150) lift(in.keys[vk::right]);
    if (t == 160) tap(in.keys[vk::left]);
    if (t == 220) lift(in.keys[vk::left]);
    if (t == 230) in.pad_connected = true;
    if (t >= 230 && t < 330) in.stick_x = float(std::sin(double(t) / 15.0));
    if (t == 330) in.stick_x = 0;
    pulse(in.pad[size_t(Pad::face1)], t, 335);
    if (t >= 340 && t < 460) {
        in.pointer[0].x = 100.0f + float(t - 340) * 0.5f;
        in.pointer[0].y = 330.25f;
        if (t == 340) tap(in.pointer[0].left);
    }
    if (t == 460) lift(in.pointer[0].left);
    pulse(in.pointer[1].left, t, 400);  // a second finger while the first is down
}

struct RunCase {
    const char* name;
    const char* mode;
    std::string save_ini;
    test::Pilot (*pilot)(Seen&);
};

test::Pilot arcade_pilot(Seen& seen) {
    return [&seen, over_since = uint64_t(0)](uint64_t s, const World& w, InputState& in) mutable {
        pulse(in.keys[vk::space], s, 1);    // past the banner
        pulse(in.keys[vk::space], s, 120);  // ARCADE
        pulse(in.keys[vk::space], s, 180);  // NORMAL
        pulse(in.keys[vk::space], s, 240);  // AREA1
        fly(s, 380, 900, in, in.keys[vk::p]);
        if (const game::pause* p = w.first<game::pause>(); p && p->status == 3) seen.pause_menu = true;
        const game::pause* armed = w.first<game::pause>();
        if (const game::player* ship = w.first<game::player>(); ship && ship->status == 3 && armed && armed->status == 1)
            seen.in_play.insert(s);
        if (w.exists<game::gameover>()) {
            seen.game_over = true;
            if (over_since == 0) over_since = s;
            // The first game over is taken up with CONTINUE; the second runs out its clock.
            if (!seen.continued) pulse(in.keys[vk::space], s, over_since + 60);
            if (s == over_since + 62) seen.continued = true;
        } else {
            over_since = 0;
            if (seen.continued && !in.keys[vk::space].held) tap(in.keys[vk::space]);  // fire on, to the end
        }
    };
}

test::Pilot caravan_pilot(Seen& seen) {
    return [&seen](uint64_t s, const World& w, InputState& in) {
        pulse(in.keys[vk::space], s, 1);
        pulse(in.keys[vk::down], s, 120);  // CALAVAN
        pulse(in.keys[vk::space], s, 130);
        fly(s, 300, 6000, in, in.pad[size_t(Pad::start)]);
        if (const game::pause* p = w.first<game::pause>(); p && p->status == 3) seen.pause_menu = true;
        seen.continued = seen.game_over = true;  // the caravan has neither
    };
}

// One arcade run and one caravan run, recorded once for every test here.
struct Recorded {
    std::unique_ptr<test::RecordedSession> session;
    Seen seen;
};

const Recorded& recorded(const RunCase& c) {
    static std::map<std::string, Recorded> done;
    Recorded& r = done[c.name];
    if (!r.session) {
        r.session = std::make_unique<test::RecordedSession>(77, c.save_ini);
        const test::Pilot pilot = c.pilot(r.seen);
        r.session->run(pilot, [&](const World&) { return !r.session->runs.empty(); }, 40000);
    }
    return r;
}

const RunCase arcade{"arcade", "arcade", "[common]\nlives_setting=2\ncontinue_setting=2\n", arcade_pilot};
const RunCase caravan{"caravan", "caravan", "", caravan_pilot};

TEST(Replays, ARunReRunsHashForHashWithEveryDevicePauseAndContinue) {
    for (const RunCase& c : {arcade, caravan}) {
        SCOPED_TRACE(c.name);
        const Recorded& r = recorded(c);
        ASSERT_EQ(r.session->runs.size(), 1u) << "the run never ended";
        EXPECT_TRUE(r.seen.pause_menu) << "the pilot never opened the pause menu";
        EXPECT_TRUE(r.seen.game_over && r.seen.continued) << "the pilot never continued after a game over";
        const replay::Replay& run = r.session->runs[0];
        EXPECT_EQ(run.get("mode"), c.mode);
        EXPECT_GT(std::stod(run.get("score")), 0) << "a run that scored nothing shows little";
        EXPECT_GE(run.hashes.size(), 3u);
        // Through the file's bytes, as a stored replay is read back.
        replay::Replay back;
        std::string error;
        ASSERT_TRUE(replay::decode(replay::encode(run), &back, &error)) << error;
        EXPECT_EQ(test::replay_outcome(back), "verified");
    }
}

TEST(Replays, OneChangedInputDesyncsAtTheFirstHashAfterIt) {
    const Recorded& rec = recorded(arcade);
    const test::RecordedSession& s = *rec.session;
    const replay::Replay& run = s.runs.at(0);
    // Fire pressed for one step while it is let go and the ship is in play: a volley more, and
    // every later entity numbered differently. The hashes come every 600 steps; fire is let go
    // from step 600 to 609.
    const uint64_t first = 510, on_hash = replay::hash_interval;
    struct Case {
        uint64_t changed_step, desync_at;
    };
    for (const Case c : {Case{first, 600}, Case{on_hash, 600}, Case{on_hash + 5, 1200}}) {
        SCOPED_TRACE(c.changed_step);
        ASSERT_TRUE(rec.seen.in_play.count(c.changed_step)) << "the ship is not in play then";
        ASSERT_FALSE(s.inputs[c.changed_step - 1].keys[vk::space].held);
        replay::TrackWriter changed;
        for (uint64_t step = 1; step <= s.inputs.size(); ++step) {
            InputState in = s.inputs[step - 1];
            if (step == c.changed_step) in.keys[vk::space] = {true, true, false};
            changed.push(in);
        }
        replay::Replay r = run;
        r.track = changed.finish();
        EXPECT_EQ(test::replay_outcome(r), "desync at step " + std::to_string(c.desync_at));
    }
}

TEST(Replays, AShortenedTrackIsDamagedNotPlayedOn) {
    replay::Replay r = recorded(arcade).session->runs.at(0);
    replay::TrackWriter shorter;
    for (size_t i = 0; i < 100; ++i) shorter.push(recorded(arcade).session->inputs[i]);
    r.track = shorter.finish();
    EXPECT_EQ(test::replay_outcome(r).rfind("damaged: ", 0), 0u);
}

TEST(Replays, TheRunsEntriesAreToldAtTheRanksTheTableHoldsThem) {
    // The arcade run entered the table at both its game overs; the later entry may push the
    // earlier one down, and the ranks told must be where save.ini holds those scores.
    const test::RecordedSession& s = *recorded(arcade).session;
    ASSERT_EQ(s.entries.size(), 2u);
    const Ini ini = Ini::parse(s.storage.files.at("save.ini"));
    for (const session::TableEntry& e : s.entries) {
        SCOPED_TRACE(e.rank);
        EXPECT_EQ(e.table, "arcade");
        EXPECT_EQ(ini.read_real("common", game::score_key(game::ScoreTable::arcade, e.rank), -1), e.score);
    }
}

// Another copy of the game writes save.ini while this run is played: a better table, other
// settings. The game over and the title read what it wrote; the replay holds those reads, so it
// re-runs the same wherever and whenever it is verified.
TEST(Replays, WhatAnotherCopyWroteDuringTheRunIsReadBackAsTheRunReadIt) {
    test::RecordedSession s(3, "[common]\nlives_setting=1\ncontinue_setting=1\n");
    const uint64_t written_at = 400;
    const test::Pilot pilot = [&](uint64_t step, const World&, InputState& in) {
        for (uint64_t at : {1, 120, 180, 240}) pulse(in.keys[vk::space], step, at);
        if (step == 380) tap(in.keys[vk::space]);
        if (step == written_at)
            s.storage.files["save.ini"] =
                "[common]\nlives_setting=1\ncontinue_setting=1\nmode=3\nhi_score_arcade=999999\nhi_score_arcade2=5\n";
    };
    ASSERT_TRUE(s.run(pilot, [&](const World&) { return !s.runs.empty(); }, 5000)) << "the run never ended";
    const replay::Replay& run = s.runs[0];
    ASSERT_FALSE(s.entries.empty());
    EXPECT_EQ(s.entries[0].rank, 2) << "the game over did not read the other copy's table";
    const auto other = std::find_if(run.reads.begin(), run.reads.end(), [&](const replay::Replay::Read& r) {
        return r.text.find("hi_score_arcade=999999") != std::string::npos;
    });
    ASSERT_NE(other, run.reads.end()) << "the replay kept no read of what the other copy wrote";
    EXPECT_GT(other->step, written_at);
    EXPECT_EQ(test::replay_outcome(run), "verified");

    // Without the reads after the boot, the re-run reads its own writes only and parts from the
    // recording at the first read it cannot match.
    replay::Replay boot_only = run;
    boot_only.reads.resize(1);
    EXPECT_EQ(test::replay_outcome(boot_only).rfind("desync at step ", 0), 0u) << test::replay_outcome(boot_only);
}

}  // namespace
}  // namespace sw
