// Replay files: the input track gives back every step exactly, stays small, and a file that is
// not a replay, is newer or is damaged is refused; the state hash tells worlds apart.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/letterbox.hpp"
#include "engine/reflect.hpp"
#include "engine/replay.hpp"
#include "engine/rng.hpp"
#include "engine/world.hpp"
#include "support/crafted_track.hpp"

namespace sw {
namespace {

// All three flags are needed: a key pressed and released within one step ends with held false,
// just like an idle key, and differs only in the other two.
bool same(const ButtonState& a, const ButtonState& b) {
    return a.held == b.held && a.pressed == b.pressed && a.released == b.released;
}
// Coordinates are compared with ==, which treats 0.0 and -0.0 as equal; the test of exact bits
// further down covers that difference.
bool same(const InputState& a, const InputState& b) {
    for (size_t i = 0; i < a.keys.size(); ++i)
        if (!same(a.keys[i], b.keys[i])) return false;
    for (size_t i = 0; i < a.pad.size(); ++i)
        if (!same(a.pad[i], b.pad[i])) return false;
    for (size_t i = 0; i < a.pointer.size(); ++i) {
        const PointerState &p = a.pointer[i], &q = b.pointer[i];
        if (p.x != q.x || p.y != q.y || !same(p.left, q.left) || !same(p.right, q.right)) return false;
    }
    return a.pad_connected == b.pad_connected && a.stick_x == b.stick_x && a.stick_y == b.stick_y;
}

// A player's session: fire held and tapped, a press and a release inside one step, the stick
// swept, a drag with the mouse and a second finger, the pad plugged in halfway, long idle
// stretches, and changes on the very first and the very last step.
std::vector<InputState> session(int steps) {
    std::vector<InputState> out;
    InputState s;
    for (int i = 0; i < steps; ++i) {
        // s lives outside the loop, so positions, the stick and the pad's connection carry over
        // from step to step unless something below changes them.
        s.new_frame();
        // Fire goes down at steps 0, 37, 74 and up at 20, 57, 94: held for 20 steps, then free for
        // 17.
        if (i % 37 == 0) InputState::press(s.keys[vk::space]);
        if (i % 37 == 20) InputState::release(s.keys[vk::space]);
        if (i % 53 == 7) {
            InputState::press(s.keys[vk::x]);
            InputState::release(s.keys[vk::x]);  // down and up within one step
        }
        // With one step, steps / 2 is 0, so even the shortest session has the pad connected and
        // the stick moved.
        if (i == steps / 2) s.pad_connected = true;
        // Gives values from -1 to 0.99, changing every eleventh step. In a run of 600 the pad
        // arrives at 300, and the first new value is at 308: 108 / 100 - 1, about 0.08.
        if (s.pad_connected && i % 11 == 0) s.stick_x = float(i % 200) / 100.0f - 1.0f;
        // A drag of 60 steps out of every 400. x moves in whole units from 120.25, while y moves
        // in thirds, which a float cannot hold exactly.
        if (i % 400 < 60) {
            s.pointer[0].x = 120.25f + float(i % 60);
            s.pointer[0].y = 300.5f - float(i % 60) / 3.0f;
            if (i % 400 == 0) InputState::press(s.pointer[0].left);
        } else if (i % 400 == 60) {
            InputState::release(s.pointer[0].left);
        }
        // The second pointer is down for two steps only and never moves.
        if (i % 900 == 450) InputState::press(s.pointer[1].left);
        if (i % 900 == 452) InputState::release(s.pointer[1].left);
        // A change on the last step shows whether the writer drops its final record.
        if (i == steps - 1) InputState::press(s.pad[size_t(Pad::start)]);
        out.push_back(s);
    }
    return out;
}

replay::Replay recorded(const std::vector<InputState>& steps) {
    replay::TrackWriter writer;
    for (const InputState& s : steps) writer.push(s);
    replay::Replay r;
    r.set("version", "1.0.8");
    r.set("seed", "77");
    // The writer is asked for its count before finish() takes the track out of it.
    r.set("steps", std::to_string(writer.steps()));
    // One hash is short and the other fills all 64 bits, so lost high digits or lost leading zeros
    // would show in the comparison after decoding.
    r.hashes = {{600, 0x1234}, {1200, 0xabcdef0123456789ull}};
    r.track = writer.finish();
    return r;
}

// A player who never lets go: the mouse (or a finger) dragging the ship on whole window pixels
// through the window's letterbox, wandering and turning, while the stick sweeps side to side and
// up and down as a pad reports it (a 16-bit reading over 32767), with the hand's jitter.
std::vector<InputState> drag_and_sweep(int steps, const Letterbox& box, uint64_t seed) {
    std::vector<InputState> out;
    // The seed is given by the caller, so the same call makes the same input and the sizes
    // measured from it can be repeated.
    Rng rng(seed);
    InputState s;
    s.pad_connected = true;
    // The drag begins at rest in the middle of the picture, inside the bars.
    double wx = box.x + box.w / 2.0, wy = box.y + box.h / 2.0, vx = 0, vy = 0;
    const auto reading = [&](double turn) {
        const double v = std::round(32767 * std::sin(turn)) + double(rng.range_int(-8, 8));
        // The reading may go down to -32768, which over 32767 is slightly below -1, so the
        // quotient is clamped once more.
        return std::clamp(float(std::clamp(v, -32768.0, 32767.0)) / 32767.0f, -1.0f, 1.0f);
    };
    for (int i = 0; i < steps; ++i) {
        s.new_frame();
        if (i == 0) InputState::press(s.pointer[0].left);
        vx = std::clamp(vx + rng.range_real(-1.5, 1.5), -12.0, 12.0);
        vy = std::clamp(vy + rng.range_real(-1.5, 1.5), -12.0, 12.0);
        // The speed is turned, not the position cut off. With wx 5 pixels from the left edge and
        // vx at -8, the step would leave the box, so vx becomes 8 and the pointer ends 13 pixels
        // from the edge.
        if (wx + vx < box.x || wx + vx > box.x + box.w) vx = -vx;
        if (wy + vy < box.y || wy + vy > box.y + box.h) vy = -vy;
        wx += vx;
        wy += vy;
        double px = 0, py = 0;
        // Rounding comes first because a mouse reports whole window pixels. In a 720 by 1200
        // window over the 240 by 400 view, one such pixel is a third of a view unit, so most
        // positions are not short fractions.
        box.to_view(std::round(wx), std::round(wy), px, py);
        s.pointer[0].x = float(px);
        s.pointer[0].y = float(py);
        s.stick_x = reading(i * 0.05);
        // Another rate and a starting offset keep the two axes from repeating together.
        s.stick_y = reading(i * 0.031 + 1);
        out.push_back(s);
    }
    return out;
}

void expect_round_trip(const std::vector<InputState>& input, const replay::Replay& r) {
    replay::TrackReader reader(r.track);
    // One state is reused for all steps: next() gets the previous step back in it, as a player of
    // the track would do.
    InputState got;
    for (size_t i = 0; i < input.size(); ++i) {
        ASSERT_TRUE(reader.next(got)) << "the track ended at step " << i + 1 << ": " << reader.error();
        ASSERT_TRUE(same(got, input[i])) << "step " << i + 1 << " came back different";
    }
    // A normal end and a damaged track both make next() return false; only the empty error text
    // tells them apart.
    EXPECT_FALSE(reader.next(got)) << "the track runs past its last step";
    EXPECT_TRUE(reader.error().empty()) << reader.error();
}

TEST(Replay, TrackGivesBackEveryStepExactlyThenEnds) {
    // Zero steps checks a track with nothing but its end, and 1 and 2 put the first and last
    // step's changes next to each other.
    for (int steps : {0, 1, 2, 600, 5000}) {
        SCOPED_TRACE("a run of " + std::to_string(steps) + " steps");
        const std::vector<InputState> input = session(steps);
        replay::Replay back;
        std::string error;
        // Goes through the whole file format, so the header values and hashes are checked together
        // with the track.
        ASSERT_TRUE(replay::decode(replay::encode(recorded(input)), &back, &error)) << error;
        EXPECT_EQ(back.get("seed"), "77");
        EXPECT_EQ(back.hashes, recorded(input).hashes);
        expect_round_trip(input, back);
    }
}

TEST(Replay, TenMinutesOfBusyPlayFitInTwoHundredKilobytes) {
    // 10 * 60 * 60 is 36000 steps, ten minutes at 60 steps a second.
    const std::vector<InputState> input = session(10 * 60 * 60);
    const size_t bytes = replay::encode(recorded(input)).size();
    // 204800 bytes over 36000 steps leaves less than 5.7 bytes a step, with the rest of the file
    // included.
    EXPECT_LT(bytes, 200u * 1024u);
    RecordProperty("bytes", int(bytes));
}

TEST(Replay, TenMinutesOfDraggingAndSweepingFitAndComeBackExactly) {
    struct Case {
        const char* window;
        Letterbox box;
    };
    const Case cases[] = {
        {"the view at 1x", Letterbox::fit(240, 400)},
        {"a 2x window with bars", Letterbox::fit(600, 900)},
        {"a 3x window", Letterbox::fit(720, 1200)},
        {"full screen, fitted", Letterbox::place(1920, 1080, ScaleMode::fit, 0)},
        {"full screen, turned", Letterbox::place(1920, 1080, ScaleMode::fit, 90)},
        {"a phone, fitted", Letterbox::place(1080, 2340, ScaleMode::fit, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        const std::vector<InputState> input = drag_and_sweep(10 * 60 * 60, c.box, 3);
        // Kept in a variable because it is used twice: encoded for the size, and read directly,
        // without decoding, for the round trip.
        const replay::Replay r = recorded(input);
        const size_t bytes = replay::encode(r).size();
        EXPECT_LT(bytes, 200u * 1024u);
        RecordProperty(c.window, int(bytes));
        expect_round_trip(input, r);
    }
}

TEST(Replay, ValuesNoSmallFractionGivesBackStayExactToTheBit) {
    // Sub-pixel positions, a negative zero, huge and tiny values and infinity are kept raw.
    const float values[] = {0.1f, -0.0f, 1e30f, -1e-30f, 3.0e38f, std::nextafter(120.0f, 121.0f), 0.0f,
                            std::numeric_limits<float>::infinity(), 7.0f, 7.5f, 7.0f, -0.0f};
    std::vector<InputState> input;
    InputState s;
    for (float v : values) {
        s.new_frame();
        s.pointer[1].x = v;
        // The opposite sign on the stick sends both signs of each value through the track, so the
        // zero in the list also appears as -0.0 here.
        s.stick_y = -v;
        input.push_back(s);
    }
    const replay::Replay r = recorded(input);
    replay::TrackReader reader(r.track);
    InputState got;
    for (float v : values) {
        ASSERT_TRUE(reader.next(got)) << reader.error();
        // Compared as bits because == would accept 0.0 for -0.0.
        EXPECT_EQ(std::bit_cast<uint32_t>(got.pointer[1].x), std::bit_cast<uint32_t>(v)) << v;
        EXPECT_EQ(std::bit_cast<uint32_t>(got.stick_y), std::bit_cast<uint32_t>(-v)) << v;
    }
}

TEST(Replay, ATrackCountsItsStepsWithoutHandingThemOut) {
    const std::vector<InputState> input = drag_and_sweep(600, Letterbox::fit(480, 800), 5);
    const std::vector<uint8_t> drag = recorded(input).track;
    struct Case {
        const char* what;
        std::vector<uint8_t> track;
        uint64_t limit, counted;  // limit + 1: more than the limit
    };
    // Far too many steps to walk one by one, yet a single record can claim them, so count() has to
    // work from the record's length.
    const uint64_t huge = uint64_t(1) << 40;
    // Counting stops at one past the limit: the 600-step drag gives 600 under a limit of 599, and
    // the 2^40 idle steps give max_steps + 1 and not their true number.
    const Case cases[] = {
        {"a drag, every step a record", drag, replay::max_steps, input.size()},
        {"a drag, over the limit", drag, 599, 600},
        {"a drag, exactly the limit", drag, 600, 600},
        {"five idle steps", test::idle_track(5), replay::max_steps, 5},
        {"2^40 idle steps in one record", test::idle_track(huge), replay::max_steps, replay::max_steps + 1},
        {"no steps", test::idle_track(0), replay::max_steps, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        replay::TrackReader reader(c.track);
        uint64_t steps = 0;
        ASSERT_TRUE(reader.count(c.limit, &steps)) << reader.error();
        EXPECT_EQ(steps, c.counted);
    }
    // Half a track has lost its end, so count() must fail and not report the steps it managed to
    // see.
    const std::vector<uint8_t> half(drag.begin(), drag.begin() + ptrdiff_t(drag.size() / 2));
    replay::TrackReader cut(half);
    uint64_t steps = 0;
    EXPECT_FALSE(cut.count(replay::max_steps, &steps));
    EXPECT_NE(cut.error().find("ends early"), std::string::npos) << cut.error();
}

TEST(Replay, ADamagedTrackStopsWithAReason) {
    const std::vector<InputState> input = drag_and_sweep(600, Letterbox::fit(480, 800), 5);
    const std::vector<uint8_t> good = recorded(input).track;
    struct Case {
        const char* what;
        std::vector<uint8_t> track;
        const char* says;
    };
    const Case cases[] = {
        {"an empty track", {}, "ends early"},
        {"a cut-off track", std::vector<uint8_t>(good.begin(), good.begin() + ptrdiff_t(good.size() / 2)), "ends early"},
        {"the same fields again before any", {0x03}, "damaged"},
        {"a number longer than any", std::vector<uint8_t>(12, 0), "damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        replay::TrackReader reader(c.track);
        InputState got;
        size_t steps = 0;
        // Steps before the damage are still handed out and must be right. The cut-off track gives
        // some of them, the empty one none.
        while (reader.next(got)) {
            // Guards the index below: a damaged track that gave more steps than were recorded
            // would read past the input.
            ASSERT_LT(steps, input.size());
            EXPECT_TRUE(same(got, input[steps])) << "step " << steps + 1 << " before the damage came back different";
            ++steps;
        }
        EXPECT_NE(reader.error().find(c.says), std::string::npos) << reader.error();
        // The error is lasting; a caller that asks again does not resume somewhere after the
        // damage.
        EXPECT_FALSE(reader.next(got)) << "a damaged track stays stopped";
    }
}

TEST(Replay, RefusesWhatIsNotAWholeReplayOfThisFormat) {
    const std::vector<uint8_t> good = replay::encode(recorded(session(300)));
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* says;
    };
    std::vector<Case> cases;
    cases.push_back({"an empty file", {}, "not a SKY WARDEN replay"});
    cases.push_back({"a text file", {'[', 'c', 'o', 'm', 'm', 'o', 'n', ']', '\n', 'x', '=', '1', '\n'},
                     "not a SKY WARDEN replay"});
    std::vector<uint8_t> newer = good;
    // Byte 8 is where the format number sits. It is judged before the check for damage, or these
    // edited files would be reported as damaged.
    newer[8] = uint8_t(replay::format_version + 1);
    cases.push_back({"a newer format", newer, "newer version"});
    std::vector<uint8_t> older = good;
    older[8] = 1;  // its track is coded otherwise
    cases.push_back({"the first format", older, "older version"});
    cases.push_back({"a cut-off file", std::vector<uint8_t>(good.begin(), good.end() - 20), "damaged"});
    // Places near the front, in the middle and near the end, with a single bit flipped in each, so
    // damage has to be noticed wherever it falls.
    for (size_t at : {size_t(20), good.size() / 2, good.size() - 9}) {
        std::vector<uint8_t> flipped = good;
        flipped[at] ^= 0x10;
        cases.push_back({"one changed byte", flipped, "damaged"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        replay::Replay out;
        // A mark left in the target shows that a refused file changes nothing in it: decode() must
        // not fill it in before everything has been checked.
        out.set("untouched", "yes");
        std::string error;
        EXPECT_FALSE(replay::decode(c.bytes, &out, &error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(out.get("untouched"), "yes");
    }
}

class mover : public Entity {
public:
    int fuel = 3;
    // Moves by a number drawn from the world's own stream, so two worlds agree on x only while
    // their streams agree.
    void on_step(World& w) override {
        x += double(w.rng.range_int(1, 3));
        --fuel;
    }
    // fuel reaches the state hash through this list; the test below changes it and expects the
    // hash to differ.
    void fields(FieldList& out) override { out.add("fuel", fuel); }
};
class room_controller : public Entity {};

const KindRegistry& kinds() {
    // Built on first use and kept until the program ends, so both worlds get the same registry and
    // it outlives them.
    static const KindRegistry k = [] {
        KindRegistry r;
        r.add<mover>("mover");
        r.add<room_controller>("room_controller");
        return r;
    }();
    return k;
}

struct Worlds {
    // The sprite table and the audio are declared before the worlds because they are passed to the
    // worlds' constructors, and members are built in order of declaration.
    SpriteTable sprites;
    SilentAudio audio;
    // Both worlds get the same room, the same size and the same seed 5, so any difference in their
    // hashes comes from what a test does afterwards.
    World a{kinds(), {{"rm", kind_of<room_controller>(), 8000}}, sprites, audio, 5};
    World b{kinds(), {{"rm", kind_of<room_controller>(), 8000}}, sprites, audio, 5};
    int score_a = 0, score_b = 0;
    FieldList globals_a, globals_b;
    Worlds() {
        a.start(0);
        b.start(0);
        a.create<mover>(10, 10);
        b.create<mover>(10, 10);
        // The list follows the variable itself: changing score_b later changes the hash without
        // adding the field again.
        globals_a.add("score", score_a);
        globals_b.add("score", score_b);
    }
    bool alike() const { return replay::state_hash(a, globals_a) == replay::state_hash(b, globals_b); }
};

TEST(Replay, StateHashFollowsEverythingThatDecidesTheRun) {
    Worlds w;
    for (int i = 0; i < 5; ++i) {
        w.a.step();
        w.b.step();
    }
    EXPECT_TRUE(w.alike()) << "two worlds run alike hash alike";

    w.score_b = 1;
    EXPECT_FALSE(w.alike()) << "the game's state record counts";
    // Each change is put back before the next one, so every check sees a single difference.
    w.score_b = 0;

    w.b.first<mover>()->fuel += 1;
    EXPECT_FALSE(w.alike()) << "an entity's own fields count";
    w.b.first<mover>()->fuel -= 1;

    // Comes last because a number drawn from the stream cannot be put back.
    w.b.rng.next();
    EXPECT_FALSE(w.alike()) << "the random stream counts";
}

}  // namespace
}  // namespace sw
