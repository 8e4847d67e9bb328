/*
 * Checks written tracks on their way from note text to sound. compile_track turns a Track's
 * sections, chosen by its order string, into a Song of timed events, and a MusicPlayer renders
 * that Song block by block. Timing, pitch, gain and fault tests read the Song or the error text
 * directly; tests of level and looping listen to the output of play. That output is interleaved
 * stereo, so an index into it is twice the frame number, while Song times count frames. The loop
 * test needs no stored audio: with_loop_unrolled supplies the reference.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "sound/assets.hpp"
#include "sound/music.hpp"

namespace {

using namespace sw::sound;

// Renders the first `frames` frames in blocks of kBlock, the last one cut short to fit, and
// interleaves them as left, right. What render returns is ignored, so the result has 2 * frames
// samples even when the song ends sooner.
std::vector<float> play(const Song& song, bool loop, int64_t frames) {
    MusicPlayer p;
    p.start(&song, loop);
    std::vector<float> l(static_cast<size_t>(frames)), r(static_cast<size_t>(frames));
    for (int64_t i = 0; i < frames; i += MusicPlayer::kBlock) {
        const int n = static_cast<int>(std::min<int64_t>(MusicPlayer::kBlock, frames - i));
        p.render(l.data() + i, r.data() + i, n);
    }
    std::vector<float> out(2 * l.size());
    for (size_t i = 0; i < l.size(); ++i) out[2 * i] = l[i], out[2 * i + 1] = r[i];
    return out;
}

// `from` and `to` index interleaved samples, not frames, and `to` must be greater than `from`, or
// the mean divides by zero.
double rms(const std::vector<float>& v, size_t from, size_t to) {
    double s = 0;
    for (size_t i = from; i < to; ++i) s += static_cast<double>(v[i]) * v[i];
    return std::sqrt(s / static_cast<double>(to - from));
}

TEST(SoundMusicTracks, EveryTrackCompilesCleanly) {
    for (auto list : {stage_tracks(), other_tracks()})
        for (const auto& track : list) {
            std::string err;
            Song s = compile_track(track, &err);
            EXPECT_EQ(err, "") << track.name;
            EXPECT_FALSE(s.events.empty()) << track.name;
        }
    EXPECT_EQ(songs().size(), 13u);
}

TEST(SoundMusicTracks, LengthsAndVoices) {
    struct Want {
        const char* name;
        double min_loop, max_length;
    };
    // Seconds: the minimum is for the looped part alone, the maximum for the whole track. The
    // title and the ending have no minimum loop, but the 30 s floor on length still holds for
    // them.
    const Want wants[] = {
        {"snd_music_stage01", 60, 120}, {"snd_music_stage02", 60, 120}, {"snd_music_stage03", 60, 120},
        {"snd_music_stage04", 60, 120}, {"snd_music_stage05", 60, 120}, {"snd_music_stage06", 60, 120},
        {"snd_music_stage07", 60, 120}, {"snd_music_bonus", 60, 120},   {"snd_music_calavan", 60, 120},
        {"snd_music_boss", 45, 120},    {"snd_music_gunship", 45, 120}, {"snd_music_title", 0, 60},
        {"snd_music_ending", 0, 70},
    };
    for (const auto& w : wants) {
        const Song* s = find_song(w.name);
        ASSERT_NE(s, nullptr) << w.name;
        const double loop = static_cast<double>(s->end - s->loop_start) / kRate;
        const double length = static_cast<double>(s->end) / kRate;
        EXPECT_GE(loop, w.min_loop) << w.name;
        EXPECT_LE(length, w.max_length) << w.name;
        EXPECT_GE(length, 30) << w.name;
        // Lead, bass and drums always; and a harmony or an arpeggio under the lead.
        EXPECT_GT(s->notes_per_channel[kLead], 0) << w.name;
        EXPECT_GT(s->notes_per_channel[kBass], 0) << w.name;
        EXPECT_GT(s->notes_per_channel[kDrums], 0) << w.name;
        EXPECT_GT(s->notes_per_channel[kSecond], 0) << w.name;
        EXPECT_GT(s->notes_per_channel[kArp] + s->notes_per_channel[kPad], 0) << w.name;
    }
}

TEST(SoundMusicTracks, EachAreaHasItsOwnKeyAndTempo) {
    std::set<int> keys, tempos;
    for (const auto& track : stage_tracks()) {
        // Adding 12 before the remainder keeps a downward transpose from going negative: key 0
        // moved by -3 gives 9, the same pitch class as key 9.
        keys.insert((track.key + track.transpose + 12) % 12);
        tempos.insert(track.bpm);
    }
    // Sets drop repeats, so among seven tracks a shared key or tempo would leave six.
    EXPECT_EQ(keys.size(), 7u);
    EXPECT_EQ(tempos.size(), 7u);
}

// Faults in written note data must be caught, not played out of time.
TEST(SoundMusicCompiler, ReportsFaultsInNoteData) {
    struct Case {
        const char* what;
        Section section;
        const char* expect;
    };
    // A beat is 48 ticks and a 4/4 bar 192, so c5:2 fills 96, and a bar line after one quarter
    // falls at tick 48. Each case looks for its text anywhere in the error, so other faults may be
    // reported beside it. "C*2" fills both bars with chords, which leaves the drums as the part
    // that is short.
    const Case cases[] = {
        {"lead too short", {.name = "A", .bars = 1, .chords = "C", .lead = "c5:2"}, "lead spans 96 ticks for 192"},
        {"bar line off the bar", {.name = "A", .bars = 2, .chords = "C C", .lead = "c5:4 | c5:2. c5:2 |"}, "bar line at tick 48"},
        {"bad note", {.name = "A", .bars = 1, .chords = "C", .lead = "h5:1"}, "bad token 'h5:1'"},
        {"bad length", {.name = "A", .bars = 1, .chords = "C", .lead = "c5:5 c5:2"}, "bad length"},
        {"bad chord", {.name = "A", .bars = 1, .chords = "Cx"}, "bad chord 'Cx'"},
        {"too few chords", {.name = "A", .bars = 2, .chords = "C"}, "1 chord bars for 2"},
        {"missing pattern", {.name = "A", .bars = 1, .chords = "C", .drums = "zz"}, "no drum pattern 'zz'"},
        {"too few drum bars", {.name = "A", .bars = 2, .chords = "C*2", .drums = "a"}, "1 drum bars for 2"},
    };
    for (const auto& c : cases) {
        Track t;
        t.patterns = {{"a", "k:x..."}};
        t.sections = {c.section};
        t.order = "A";
        std::string err;
        compile_track(t, &err);
        EXPECT_NE(err.find(c.expect), std::string::npos) << c.what << ": " << err;
    }
    Track t;
    t.sections = {{.name = "A", .bars = 1, .chords = "C"}};
    t.order = "A B";
    std::string err;
    compile_track(t, &err);
    EXPECT_NE(err.find("no section 'B'"), std::string::npos) << err;
}

TEST(SoundMusicCompiler, NotesLandOnTheirSamples) {
    Track t;
    t.bpm = 150;  // 400 samples a tick: 19200 a beat
    // The eighth rest puts c#5 at one and a half beats, sample 28800, and e5 at two beats, 38400.
    // The half note then fills the bar to 76800.
    t.sections = {{.name = "A", .bars = 1, .chords = "Am", .lead = "a4:4 r:8 c#5:8 e5:2", .bass = Bass::None}};
    t.order = "A";
    std::string err;
    Song s = compile_track(t, &err);
    ASSERT_EQ(err, "");
    std::vector<NoteEvent> lead;
    for (const auto& e : s.events)
        if (e.channel == kLead) lead.push_back(e);
    ASSERT_EQ(lead.size(), 3u);
    EXPECT_EQ(lead[0].note, 69);
    EXPECT_EQ(lead[0].start, 0);
    EXPECT_EQ(lead[1].note, 73);
    EXPECT_EQ(lead[1].start, 19200 * 3 / 2);
    EXPECT_EQ(lead[2].note, 76);
    EXPECT_EQ(lead[2].start, 19200 * 2);
    EXPECT_EQ(s.end, 19200 * 4);
}

// A section's level scales everything in it, drums included, so a loop can breathe.
TEST(SoundMusicCompiler, SectionLevelScalesEveryPart) {
    Track t;
    t.bpm = 120;
    // With the echo on, repeats from the loud section would ring into the soft one and raise its
    // measured level.
    t.echo_level = 0;
    t.patterns = {{"a", "k:x...x...x...x... s:....x.......x... h:x.x.x.x.x.x.x.x."}};
    // `e` and `g` carry no length of their own and take the quarter from c5:4, so the first bar
    // still adds up to 192 ticks.
    const Section loud{.name = "L", .bars = 2, .chords = "C G", .lead = "c5:4 e g c6 | b5:2 g5:2", .bass = Bass::Root8,
                       .arp = Arp::Up8, .drums = "a a"};
    Section soft = loud;
    soft.name = "S";
    soft.level = 0.5f;
    t.sections = {loud, soft};
    t.order = "L S";
    std::string err;
    Song s = compile_track(t, &err);
    ASSERT_EQ(err, "");
    for (const auto& e : s.events) EXPECT_EQ(e.gain, e.start < s.end / 2 ? 1.f : 0.5f) << "channel " << int(e.channel);
    const auto out = play(s, false, s.end);
    // Two equal sections make each s.end / 2 frames long, which is s.end interleaved samples.
    const size_t half = static_cast<size_t>(s.end);  // samples, both channels: the first section's
    // Leaving out the first tenth of each half keeps the loud section's release tails out of the
    // soft measurement, and compares the same stretch of the same music.
    const double ratio = rms(out, half + half / 10, 2 * half) / rms(out, half / 10, half);
    EXPECT_GT(ratio, 0.4);
    EXPECT_LT(ratio, 0.6);
}

// Every looping track has its breakdown inside the loop, quieter than any theme around it.
TEST(SoundMusicTracks, EveryLoopHasABreakdown) {
    for (auto list : {stage_tracks(), other_tracks()})
        for (const auto& track : list) {
            if (track.name == std::string("snd_music_title") || track.name == std::string("snd_music_ending")) continue;
            // Spaces at both ends let " BD " match at the start or end of the order too, and only
            // as a whole name.
            const std::string order = " " + track.order + " ";
            EXPECT_NE(order.find(" BD "), std::string::npos) << track.name;
            // Without a BD section the breakdown stays at 1 and the check below fails, since the
            // quietest theme never rises above 1. The intro is left out of the themes, so it may
            // be as quiet as it likes.
            float breakdown = 1, quietest_theme = 1;
            for (const auto& sec : track.sections)
                if (sec.name == "BD") breakdown = sec.level;
                else if (sec.name != "intro") quietest_theme = std::min(quietest_theme, sec.level);
            EXPECT_LT(breakdown, quietest_theme - 0.1f) << track.name;
        }
}

TEST(SoundMusicCompiler, HarmonyFollowsTheScale) {
    Track t;
    t.key = 2;  // D dorian: the third below F is D, below B is G, below C# (outside) is A
    t.scale = {0, 2, 3, 5, 7, 9, 10};
    t.sections = {{.name = "A", .bars = 1, .chords = "Dm", .lead = "f5:4 b5:4 c#5:4 a5:4", .harm = 2, .bass = Bass::None}};
    t.order = "A";
    Song s = compile_track(t, nullptr);
    std::vector<int> second;
    for (const auto& e : s.events)
        if (e.channel == kSecond) second.push_back(e.note);
    // Each note moves two scale steps down: F5 77 to D5 74, B5 83 to G5 79, A5 81 to F5 77. C#5 is
    // counted from the C below it, which gives A4, 69.
    EXPECT_EQ(second, (std::vector<int>{74, 79, 69, 77}));
}

// A track's loop must sound exactly as if the looped part were written out again: the voices,
// their release tails and the echo all carry over the seam.
Track with_loop_unrolled(Track t) {
    std::string order = t.order;
    size_t pos = 0;
    for (int i = 0; i < t.loop_from; ++i) pos = order.find(' ', pos) + 1;
    t.order = order + " " + order.substr(pos);
    return t;
}

TEST(SoundMusicLoop, LoopIsTheSameAsPlayingOnSeamless) {
    // A small track whose pad and echo ring across the loop point.
    Track small;
    small.bpm = 150;
    small.pad.r = 1.5f;
    small.lead.send = 0.8f;
    small.echo_feedback = 0.6f;
    small.patterns = {{"a", "k:x...x...x...x... h:xxxxxxxxxxxxxxxx"}};
    small.sections = {
        {.name = "in", .bars = 1, .chords = "C", .pad = true},
        {.name = "A", .bars = 2, .chords = "F G", .lead = "a5:4 c6:4 f6:2 | g6:1 |", .arp = Arp::Up16, .pad = true,
         .drums = "a a"},
    };
    small.order = "in A";
    small.loop_from = 1;

    Track real;
    for (const auto& t : stage_tracks())
        if (std::string(t.name) == "snd_music_stage01") real = t;  // 150 bpm: ticks land on whole samples

    for (const Track* t : {&small, &real}) {
        Song looped = compile_track(*t, nullptr);
        Song written = compile_track(with_loop_unrolled(*t), nullptr);
        // Plays up to 3 s past the seam, but no more than one extra pass, because the written-out
        // version holds just one. For the small track that is 230400 + 144000 frames.
        const int64_t frames = looped.end + std::min<int64_t>(looped.end - looped.loop_start, 3 * kRate);
        auto a = play(looped, true, frames);
        auto b = play(written, false, frames);
        ASSERT_EQ(a.size(), b.size());
        size_t first_diff = a.size();
        // Exact comparison on purpose: a voice or echo restarted at the seam would show even as a
        // tiny difference. first_diff left at a.size() means none was found.
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i]) {
                first_diff = i;
                break;
            }
        EXPECT_EQ(first_diff, a.size()) << t->name << " differs at frame " << first_diff / 2;
        // No click: the step across the seam is no larger than where the same music began the
        // first time round, and the music does not stop or drop there.
        const size_t seam = 2 * static_cast<size_t>(looped.end);
        const size_t first = 2 * static_cast<size_t>(looped.loop_start);
        // kRate interleaved samples, which is half a second of stereo.
        const size_t sec = 2 * kRate / 2;
        // Largest jump between neighbouring frames close to `at`; i + 2 is the next sample of the
        // same channel. `at` must be at least 8, or the unsigned start wraps round.
        auto step_near = [&](size_t at) {
            double m = 0;
            for (size_t i = at - 8; i < at + 8; ++i) m = std::max(m, std::fabs(double(a[i + 2]) - a[i]));
            return m;
        };
        EXPECT_LE(step_near(seam), 1.5 * step_near(first) + 1e-3) << t->name;
        EXPECT_GT(rms(a, seam, seam + sec), 0.3 * rms(a, seam - sec, seam)) << t->name;
    }
}

TEST(SoundMusicLoop, OneShotTrackEndsAfterItsTail) {
    const Song* title = find_song("snd_music_title");
    ASSERT_NE(title, nullptr);
    MusicPlayer p;
    p.start(title, false);
    float l[MusicPlayer::kBlock], r[MusicPlayer::kBlock];
    // Counts the blocks for which render returned true. The 120 s cap stops a player that never
    // ends from hanging the test, and such a count then fails the upper limit, as the title lasts
    // at most 60 s.
    int64_t frames = 0;
    while (p.render(l, r, MusicPlayer::kBlock) && frames < 120 * kRate) frames += MusicPlayer::kBlock;
    EXPECT_GE(frames, title->end);
    EXPECT_LT(frames, title->end + 4 * kRate);
}

}  // namespace
