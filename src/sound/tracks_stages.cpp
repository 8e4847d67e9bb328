// The seven area tracks. Each loops from its first theme after a short intro; every loop is
// longer than a minute. Bars are 4/4; see music.hpp for the note language.
#include <string>

#include "sound/tracks_common.hpp"

namespace sw::sound {

using namespace presets;

namespace {

// ---------------------------------------------------------------------------------------------
// Area 1, THE GRAVITY OF BLUE SIDE: D dorian, 150 bpm. Open sky and a first sortie: a hopeful
// rising theme over bright sixteenth arpeggios and a straight rock beat.
Track stage01() {
    Track t;
    t.name = "snd_music_stage01";
    t.gain = 0.619f;
    t.bpm = 150;
    // The number counts semitones above C, so D is 2; in the later tracks A is 9, B is 11 and C is
    // 0. Changing key or scale does not rewrite the chord and note strings below, which spell out
    // their own sharps and flats, so all of them have to move together.
    t.key = 2;
    t.scale = kDorian;
    // Assigning a preset replaces the whole voice. Overrides such as cutoff, detune and volume
    // therefore have to come after this line, or they would be wiped out; fields that are not
    // overridden keep the preset's values.
    t.lead = lead_saw();
    // A wide, shining supersaw: open sky.
    t.lead.detune = 16, t.lead.mix2 = 0.85f, t.lead.cutoff = 1800;
    t.second = second_voice();
    t.arp = arp_pluck();
    t.bass = bass_synth();
    t.pad = pad_soft();
    // The mix: lead on top, bass and drums under it, harmony, arpeggio and pad behind.
    t.lead.volume = 0.141f, t.second.volume = 0.137f, t.arp.volume = 0.146f;
    t.bass.volume = 0.158f, t.pad.volume = 0.0723f;
    // Each entry pairs a name, which the drums lists below refer to, with one bar of rows. Sixteen
    // steps make the bar, one per sixteenth note: in "a" the s row hits steps 5 and 13, which are
    // beats 2 and 4. Case matters in the names: "A" is "a" with a c hit on step 1 and the h row
    // held back until step 3, to open a section.
    t.patterns = {
        {"i", "k:x.......x....... h:x.x.x.x.x.x.x.x."},
        {"a", "k:x.......x.x..... s:....x.......x... h:x.x.x.x.x.x.x.x."},
        {"A", "k:x.......x.x..... s:....x.......x... h:..x.x.x.x.x.x.x. c:x..............."},
        {"b", "k:x.....x...x..... s:....x.......x... o:..x...x...x...x. h:x...x...x...x..."},
        {"d", "k:x...x...x...x... p:....x.......x... o:..x...x...x...x."},
        {"f", "k:x.......x....... s:....x...x.xgxxXX h:x.x.x.x........."},
    };
    // Six bars of theme, to which each A section joins an ending of two bars to make eight. A note
    // may leave out what it shares with the one before: "d5:8 f a" is three eighths, and with
    // d6:4. (three more), c:8 and a5:8 the bar adds up to eight eighths. The trailing bar line is
    // needed so that the ending starts in a bar of its own.
    const std::string head = "d5:8 f a d6:4. c:8 a5:8 | g5:4. e:8 c:4 e:4 | b5:4 d6:4 c6:8 b5:8 a5:4 | "
                             "a5:4 f5:8 d5 f5:2 | d5:8 f a d6:4. c:8 a5:8 | g5:4. e:8 c:4 g:4 | ";
    // Lands on the A major chord through its C sharp, which pulls back to the Dm that opens the
    // next section.
    const std::string end1 = "f5:8 g a bb a:4 g:4 | e5:4 c#5:8 e5:8 a5:2 |";
    // The same climb pushed higher, over C instead of A. It closes on d6, the note that the B
    // theme starts with.
    const std::string end2 = "f5:8 g a bb c6:4 d6:4 | e6:4 d6:8 c6:8 d6:2 |";
    const std::string b = "d6:2 c6:4 bb5:4 | c6:4. d6:8 e6:2 | f6:2. e6:8 d6:8 | a5:2. r:4 | "
                          "d6:4 f6:4 e6:4 d6:4 | c6:4 e6:4 g6:4 e6:4 | e6:2 c#6:4 e6:4 | c#6:4 d6:4 e6:2 |";
    const std::string c = "d6:1 | bb5:2 c6:2 | d6:2. f6:4 | e6:1 | d6:1 | bb5:2 a5:4 g5:4 | f5:2 d6:2 | c#6:1 |";
    // Every part of a section has to add up to its bars: eight chords, eight bars of melody, and
    // drums such as "A a*6 f", which is 1 + 6 + 1. The fields are written in the order of their
    // declaration, as C++ designated initializers require, and a field left out keeps its default.
    t.sections = {
        {.name = "intro", .bars = 4, .chords = "Dm C Bb A", .bass = Bass::Octave8, .arp = Arp::Up16, .drums = "i i i f"},
        {.name = "A", .bars = 8, .chords = "Dm C G Bb Dm C Bb A", .lead = head + end1, .bass = Bass::Octave8,
         .arp = Arp::Up16, .drums = "A a*6 f"},
        {.name = "A2", .bars = 8, .chords = "Dm C G Bb Dm C Bb C", .lead = head + end2, .harm = 2,
         .bass = Bass::Octave8, .arp = Arp::Up16, .drums = "A a*6 f"},
        {.name = "B", .bars = 8, .chords = "Bb C Dm Dm Bb C A A", .lead = b, .bass = Bass::Drive, .arp = Arp::Off8,
         .pad = true, .drums = "A b*6 f"},
        {.name = "C", .bars = 8, .chords = "Gm7 Gm7 Bbmaj7 C Gm7 Gm7 Bb A", .lead = c, .bass = Bass::Pulse16,
         .arp = Arp::UpDown16, .pad = true, .drums = "d*7 f"},
        {.name = "B2", .bars = 8, .chords = "Bb C Dm Dm Bb C A A", .lead = b, .harm = 5, .bass = Bass::Drive,
         .arp = Arp::Up16, .pad = true, .drums = "A b*6 f"},
    };
    // These are the section names from the table above, in playing order; a renamed section has to
    // be renamed here too.
    t.order = "intro A A2 B C B2";
    // Counts places in the order from 0, so 1 is A and the intro is heard once. The loop as
    // written is 40 bars of 1.6 s at 150 bpm, or 64 s; without one of its 8-bar sections it would
    // last 51.2 s and fall below the promised minute. B2 ends on A major, which leads back into
    // the Dm of A.
    t.loop_from = 1;
    // Three quarters of a beat is three sixteenths, 0.3 s at this tempo, so the repeats fall
    // between the beats of a straight rhythm.
    t.echo_beats = 0.75f;
    return t;
}

// ---------------------------------------------------------------------------------------------
// Area 2, THE ANCIENT PLANET: A phrygian dominant, 104 bpm. Ruins under a strange sun: a reedy
// lead with ornaments, plucked harp, tom-and-rim drums in half time.
Track stage02() {
    Track t;
    t.name = "snd_music_stage02";
    t.gain = 0.567f;
    t.bpm = 104;
    t.key = 9;
    // The melody and the chords both stay inside A, B flat, C sharp, D, E, F and G. The step of
    // three semitones from B flat to C sharp gives the tune its colour, so a B or C natural would
    // stand out.
    t.scale = kPhrygianDominant;
    t.lead = lead_square();
    t.lead.w2 = Wave::Triangle;
    t.lead.a = 0.03f;
    t.lead.cutoff = 1300;
    t.lead.vib_cents = 30, t.lead.vib_hz = 5.0f, t.lead.vib_delay = 0.15f;
    t.lead.noise = 0.06f;
    // The reed's final brightness and bend are set here, 1100 and 38 cents; tune these two on this
    // line.
    t.lead.cutoff = 1100, t.lead.vib_cents = 38;  // a darker reed that bends more
    t.lead.glide = 0.04f;
    t.second = second_voice();
    t.second.w1 = Wave::Triangle;
    t.arp = arp_pluck();
    t.arp.w1 = Wave::Triangle;
    t.arp.w2 = Wave::Saw;
    t.arp.mix2 = 0.3f;
    t.arp.d = 0.4f;
    t.arp.cutoff = 1800;
    t.arp.center = 64;
    t.bass = bass_round();
    t.pad = pad_soft();
    t.pad.cutoff = 600;
    t.kit.tom_hz = 110;
    t.kit.tom_level = 0.8f;
    t.kit.kick_decay = 0.5f;
    // The mix: lead on top, bass and drums under it, harmony, arpeggio and pad behind.
    t.lead.volume = 0.128f, t.second.volume = 0.194f, t.arp.volume = 0.287f;
    t.bass.volume = 0.182f, t.pad.volume = 0.0634f;
    // The half-time feel comes from "b", where the s row hits once, on step 9 (beat 3), instead of
    // on beats 2 and 4. Pattern names and row letters are separate: "t" on the left names a
    // pattern, while t: inside a string starts a row.
    t.patterns = {
        {"i", "k:x.........x..... r:....x.......x... m:..............x."},
        {"a", "k:x.........x..... r:....x.......x... t:..........x..... m:......x.......x. h:g.g.g.g.g.g.g.g."},
        {"A", "k:x.........x..... r:....x.......x... t:..........x..... m:......x.......x. c:x..............."},
        {"b", "k:x.........x..... s:........x....... t:..........x..... m:......x.......x. h:g.x.g.x.g.x.g.x."},
        {"f", "k:x.........x..... t:........x.x.x... m:............xxxx"},
        {"t", "t:x.....x.....x... m:...x.....x....x. r:....x.......x..."},
    };
    const std::string head = "a4:4 bb4:8 c#5:8 e5:4. d5:8 | d5:8 c#5 bb4:4 d5:2 | c#5:4. bb4:16 a4:16 bb4:4 a4:4 | "
                             "g4:2. r:4 | e5:4 f5:8 e5:8 d5:4 c#5:4 | d5:4. c#5:8 bb4:4 d5:4 | ";
    const std::string end1 = "bb4:4 a4:8 g4:8 f4:4 g4:4 | a4:1 |";
    // Written over Dm then A, where end1 runs over Gm then A. The ending and the last two chords
    // of its section belong together, so change them as a pair. This one stops on e5, the fifth of
    // A, and stays open, while end1 comes home to a4.
    const std::string end2 = "f5:4 e5:8 d5:8 e5:4 f5:4 | e5:1 |";
    const std::string b = "a5:2 f5:4 d5:4 | e5:4. f5:8 e5:4 d5:4 | d5:2 f5:4 bb5:4 | a5:2. r:4 | "
                          "g5:4 a5:8 bb5:8 a5:4 g5:4 | f5:4 e5:8 d5:8 e5:2 | c#5:4 d5:4 e5:4 f5:4 | e5:2. r:4 |";
    // C has no lead: its four bars leave the arpeggio and the t drums in front before the loop
    // returns to the theme.
    t.sections = {
        {.name = "intro", .bars = 2, .chords = "A A", .bass = Bass::Long, .arp = Arp::Up8, .drums = "i f"},
        {.name = "A", .bars = 8, .chords = "A Bb A Gm A Bb Gm A", .lead = head + end1, .bass = Bass::Long,
         .arp = Arp::Up8, .drums = "A a*6 f"},
        {.name = "B", .bars = 8, .chords = "Dm Dm Bb Bb Gm Gm A A", .lead = b, .harm = 2, .bass = Bass::Walk,
         .arp = Arp::Broken8, .pad = true, .drums = "A b*6 f"},
        {.name = "A2", .bars = 8, .chords = "A Bb A Gm A Bb Dm A", .lead = head + end2, .harm = 2, .bass = Bass::Long,
         .arp = Arp::Tri12, .pad = true, .drums = "A a*6 f"},
        {.name = "C", .bars = 4, .chords = "A Bb Gm A", .bass = Bass::Long, .arp = Arp::UpDown16, .pad = true,
         .drums = "t t t f"},
    };
    t.order = "intro A B A2 C";
    // The loop is 8 + 8 + 8 + 4 = 28 bars of about 2.31 s at 104 bpm, or 64.6 s. Even the short C
    // section counts: without it the loop would last about 55 s.
    t.loop_from = 1;
    t.echo_beats = 1.0f;
    t.echo_feedback = 0.4f;
    return t;
}

// ---------------------------------------------------------------------------------------------
// Area 3, THE PHANTASM OF YELLOW: F lydian, 132 bpm. A daydream over a golden haze: bell lead,
// triplet shimmer, long echoes, and a middle section that drifts through far keys.
Track stage03() {
    Track t;
    t.name = "snd_music_stage03";
    t.gain = 0.691f;
    t.bpm = 132;
    t.key = 5;
    t.scale = kLydian;
    t.lead = bell();
    t.lead.fm_index = 1.1f;
    t.lead.fm_ratio = 2.f;
    t.lead.d = 1.0f, t.lead.s = 0.35f, t.lead.r = 0.35f;
    t.lead.poly = 3;
    t.lead.send = 0.4f;
    t.second = lead_saw();
    t.second.cutoff = 900;
    t.second.pan = 0.55f;
    t.arp = arp_pluck();
    t.arp.w1 = Wave::Triangle;
    t.arp.w2 = Wave::Sine;
    t.arp.semis2 = 12;
    t.arp.d = 0.3f;
    t.arp.cutoff = 2500;
    t.arp.send = 0.5f;
    t.bass = bass_synth();
    t.bass.cutoff = 260;
    t.pad = pad_soft();
    t.pad.cutoff = 1100;
    t.kit.snare_cut = 2500;
    // The mix: lead on top, bass and drums under it, harmony, arpeggio and pad behind.
    t.lead.volume = 0.176f, t.second.volume = 0.089f, t.arp.volume = 0.145f;
    t.bass.volume = 0.149f, t.pad.volume = 0.0468f;
    // The backbeat stays on steps 5 and 13 but changes its sound, from the p row in "a" to s in
    // "b" and r in "c", so the sections differ in colour while the pulse holds.
    t.patterns = {
        {"i", "h:x.x.x.x.x.x.x.x. k:x..............."},
        {"a", "k:x......x..x..... p:....x.......x... h:x.x.x.x.x.x.x.x."},
        {"A", "k:x......x..x..... p:....x.......x... h:..x.x.x.x.x.x.x. c:x..............."},
        {"b", "k:x.........x..... s:....x.......x... o:..x...x...x...x. h:g.g.g.g.g.g.g.g."},
        {"c", "k:x.......x....... r:....x.......x... h:x..x..x..x.."},
        {"f", "k:x.......x....... s:....x...x.x.xxxx"},
    };
    // In the third bar "c6:12 d6:12 e6:12" is a triplet: three twelfths of a whole note fill one
    // beat, and the three quarters after it complete the bar.
    const std::string head = "e6:4 c6:8 a5:8 g5:4 a5:4 | b5:2 a5:4 g5:4 | c6:12 d6:12 e6:12 g6:4 e6:4 c6:4 | d6:2. r:4 | "
                             "e6:4 d6:8 c6:8 b5:4 c6:4 | d6:4. b5:8 g5:2 | ";
    // The last bar follows its split chord Esus4_E: a6 is the suspended fourth, and it resolves to
    // g#6, the third of E. Moving either note or chord alone would break the resolution.
    const std::string end1 = "a5:4 c6:4 e6:4 g6:4 | a6:2 g#6:2 |";
    const std::string end2 = "f6:4 e6:4 d6:4 c6:4 | b5:1 |";
    const std::string b = "a5:2 c6:2 | b5:2. g5:4 | a5:4 c6:4 e6:2 | d6:1 | f6:2 e6:4 d6:4 | e6:2 b5:2 | "
                          "c6:4 b5:4 a5:4 e5:4 | g5:2. b5:4 |";
    // The tune ties the far keys together. Over Db and Eb it first holds their thirds, f5 and g5,
    // and when the two chords return in bars 5 and 6 it holds their fifths, ab5 and bb5. The b5
    // natural in bar 7 belongs to G, which steers back to the theme.
    const std::string c = "f5:1 | g5:1 | a5:2 c6:2 | f6:1 | ab5:1 | bb5:1 | b5:2 d6:2 | g6:1 |";
    // An underscore puts two chords into one bar, so the row ending in Esus4_E still fills eight
    // bars. G/F is a G chord over an F bass, which keeps F underneath while the harmony moves
    // above it.
    t.sections = {
        {.name = "intro", .bars = 4, .chords = "Fmaj7 G/F Fmaj7 G/F", .bass = Bass::Long, .arp = Arp::Tri12,
         .pad = true, .drums = "i i i f"},
        {.name = "A", .bars = 8, .chords = "Fmaj7 G/F Fmaj7 G/F Am7 G Fmaj7 Esus4_E", .lead = head + end1,
         .bass = Bass::Octave8, .arp = Arp::Tri12, .drums = "A a*6 f"},
        {.name = "B", .bars = 8, .chords = "Dm7 Em7 Fmaj7 G Dm7 Em7 Am G", .lead = b, .harm = 2, .bass = Bass::Sync,
         .arp = Arp::Up16, .pad = true, .drums = "A b*6 f"},
        {.name = "C", .bars = 8, .chords = "Db Eb F F Db Eb G G", .lead = c, .bass = Bass::Long, .arp = Arp::Tri12,
         .pad = true, .drums = "c*7 f"},
        {.name = "A2", .bars = 8, .chords = "Fmaj7 G/F Fmaj7 G/F Am7 G Dm7 G", .lead = head + end2, .harm = 2,
         .bass = Bass::Octave8, .arp = Arp::Up16, .pad = true, .drums = "A a*6 f"},
        {.name = "B2", .bars = 8, .chords = "Dm7 Em7 Fmaj7 G Dm7 Em7 Am E", .lead = b, .harm = 5, .bass = Bass::Sync,
         .arp = Arp::Tri12, .pad = true, .drums = "A b*6 f"},
    };
    t.order = "intro A B C A2 B2";
    // The loop is 40 bars of about 1.82 s at 132 bpm, roughly 72.7 s.
    t.loop_from = 1;
    // One and a half beats is about 0.68 s here, so the repeats land halfway between beats and
    // trail behind the melody.
    t.echo_beats = 1.5f;
    t.echo_feedback = 0.45f;
    t.echo_level = 0.55f;
    return t;
}

// ---------------------------------------------------------------------------------------------
// Area 4, THE SURFACE OF THE MOON: B minor, 96 bpm. Grey dust and silence: a soft sine lead,
// a slow bell arpeggio, sub bass and a heartbeat kick.
Track stage04() {
    Track t;
    t.name = "snd_music_stage04";
    t.gain = 0.537f;
    t.bpm = 96;
    t.key = 11;
    t.scale = kMinor;
    t.lead = lead_square();
    // Both waves of the square preset are replaced, by a triangle and a sine, so nothing square is
    // left in this lead. The 12 semitones below set the sine an octave above the triangle.
    t.lead.w1 = Wave::Triangle;
    t.lead.w2 = Wave::Sine;
    t.lead.semis2 = 12;
    t.lead.mix2 = 0.3f;
    t.lead.a = 0.05f, t.lead.r = 0.4f;
    t.lead.cutoff = 3000;
    t.lead.vib_cents = 14, t.lead.vib_hz = 4.5f, t.lead.vib_delay = 0.4f;
    t.lead.glide = 0.06f;
    t.lead.send = 0.45f;
    t.second = second_voice();
    t.second.w1 = Wave::Sine;
    t.arp = bell();
    t.arp.center = 66;
    t.arp.spread = 0.8f;
    t.bass = bass_round();
    t.pad = pad_soft();
    t.pad.cutoff = 500;
    // Lower and longer than the kick of Area 6, which uses 58 and 0.25. The patterns leave room
    // for the long tail: the closest two kicks ever come is six sixteenths, about 0.94 s at 96
    // bpm.
    t.kit.kick_hz = 42;
    t.kit.kick_punch = 110;
    t.kit.kick_decay = 0.6f;
    t.kit.hat_level = 0.12f;
    // The mix: lead on top, bass and drums under it, harmony, arpeggio and pad behind.
    t.lead.volume = 0.212f, t.second.volume = 0.182f, t.arp.volume = 0.166f;
    t.bass.volume = 0.199f, t.pad.volume = 0.0656f;
    t.patterns = {
        {"i", "k:x..............."},
        {"a", "k:x.........x..... r:........x....... h:gggxgggxgggxgggx"},
        {"A", "k:x.........x..... r:........x....... h:gggxgggxgggxgggx c:x..............."},
        {"b", "k:x.........x..... s:........x....... h:g.x.g.x.g.x.g.x."},
        {"f", "k:x.........x..... r:........x...x.x. m:..............xx"},
    };
    const std::string head = "f#5:2. e5:8 d5:8 | b4:1 | a5:4. f#5:8 e5:4 d5:4 | e5:1 | f#5:4 b5:4 a5:4 f#5:4 | "
                             "g5:2 d5:2 | ";
    // The a#5 is the third of the F# chord and lies outside B minor, whose seventh note is A
    // natural. It is the leading note that pulls towards B.
    const std::string end1 = "e5:4. f#5:8 g5:4 a5:4 | a#5:2 f#5:2 |";
    const std::string end2 = "b5:4 a5:4 g5:4 f#5:4 | e5:1 |";
    const std::string b = "d6:2 b5:2 | c#6:2. a5:4 | f#5:4 a5:4 c#6:4 e6:4 | d6:1 | b5:4. d6:8 c#6:4 b5:4 | "
                          "a5:2 e5:2 | f#5:4 e5:4 d5:4 c#5:4 | c#5:2 a#4:2 |";
    // The intro and C carry no lead. C closes on F#sus4_F#, half a bar of suspension and half a
    // bar of release, which prepares the Bm that opens A2.
    t.sections = {
        {.name = "intro", .bars = 2, .chords = "Bm Bm", .bass = Bass::Long, .arp = Arp::Bell4, .pad = true,
         .drums = "i i"},
        {.name = "A", .bars = 8, .chords = "Bm Gmaj7 D A Bm Gmaj7 Em F#", .lead = head + end1, .bass = Bass::Long,
         .arp = Arp::Bell4, .pad = true, .drums = "A a*6 f"},
        {.name = "B", .bars = 8, .chords = "G A F#m Bm G A D F#", .lead = b, .harm = 2, .bass = Bass::Walk,
         .arp = Arp::Up8, .pad = true, .drums = "A b*6 f"},
        {.name = "C", .bars = 4, .chords = "Gmaj7 A Gmaj7 F#sus4_F#", .bass = Bass::Long, .arp = Arp::UpDown16,
         .pad = true, .drums = "i i i f"},
        {.name = "A2", .bars = 8, .chords = "Bm Gmaj7 D A Bm Gmaj7 G A", .lead = head + end2, .harm = 5,
         .bass = Bass::Long, .arp = Arp::Up8, .pad = true, .drums = "A a*6 f"},
    };
    t.order = "intro A B C A2";
    // The loop is 28 bars of 2.5 s at 96 bpm, exactly 70 s. A2 ends on G and A, which step up to
    // the Bm where the loop begins again.
    t.loop_from = 1;
    // The delay is about 0.94 s, and the feedback and level below are the highest that any of
    // these tracks sets, so the sparse melody leaves long trails.
    t.echo_beats = 1.5f;
    t.echo_feedback = 0.5f;
    t.echo_level = 0.6f;
    return t;
}

// ---------------------------------------------------------------------------------------------
// Area 5, THE 3RD SPACE COLONY: G minor, 128 bpm. Machinery and corridors: a staccato square
// lead, a sixteenth-note sequencer bass, claps on a four-to-the-floor kick.
Track stage05() {
    Track t;
    t.name = "snd_music_stage05";
    t.gain = 0.632f;
    t.bpm = 128;
    t.key = 7;
    t.scale = kMinor;
    t.lead = lead_square();
    t.lead.gate = 0.6f;
    t.lead.cutoff = 2000;
    t.lead.env_oct = 1.6f;
    t.lead.vib_cents = 0;
    // Thin, clipped twin pulses: machinery of the colony.
    t.lead.w1 = Wave::Pulse25, t.lead.w2 = Wave::Pulse25, t.lead.detune = 14;
    // The short gate stands for the final lead; with the vibrato at 0, its clipped notes stay at a
    // steady pitch.
    t.lead.gate = 0.45f, t.lead.res = 1.3f;
    t.second = second_voice();
    t.second.w1 = Wave::Saw;
    t.arp = arp_pluck();
    t.arp.w1 = Wave::Square;
    t.arp.w2 = Wave::Square;
    t.arp.semis2 = 12;
    t.arp.mix2 = 0.3f;
    t.arp.res = 2.0f;
    t.bass = bass_synth();
    t.bass.res = 2.2f;
    t.bass.fdecay = 0.09f;
    t.bass.env_oct = 2.8f;
    t.bass.gate = 0.7f;
    t.pad = pad_soft();
    t.pad.cutoff = 650;
    t.kit.clap_level = 0.65f;
    t.kit.kick_decay = 0.3f;
    // The mix: lead on top, bass and drums under it, harmony, arpeggio and pad behind.
    t.lead.volume = 0.122f, t.second.volume = 0.0911f, t.arp.volume = 0.129f;
    t.bass.volume = 0.153f, t.pad.volume = 0.0557f;
    // The k row hits steps 1, 5, 9 and 13 in all six patterns, so the beat never drops out, even
    // in the fill. Against it the r row of "c" hits steps 1, 4, 7, 10, 13 and 15, groups of 3 + 3
    // + 3 + 3 + 2 + 2 that pull across the beat.
    t.patterns = {
        {"i", "k:x...x...x...x... h:..x...x...x...x."},
        {"a", "k:x...x...x...x... p:....x.......x... h:xgxgxgxgxgxgxgxg r:..........x....x"},
        {"A", "k:x...x...x...x... p:....x.......x... h:xgxgxgxgxgxgxgxg c:x..............."},
        {"b", "k:x...x...x...x... p:....x.......x... o:..x...x...x...x. r:...x.....x..x..."},
        {"c", "k:x...x...x...x... r:x..x..x..x..x.x. h:..x...x...x...x."},
        {"f", "k:x...x...x...x... p:....x...x.x.xxxx"},
    };
    // One bar, reused as bars 1 and 5 of the theme. An edit here changes both places and has to
    // keep the bar full: the rests count towards its sixteen sixteenths.
    const std::string a1 = "g5:8 r:16 g5:16 bb5:8 g5:8 d6:8 r:8 c6:8 bb5:8 | ";
    // The head is a1, three bars, a1 again and one bar, six in all. Bar 3 echoes a1 but reaches up
    // to eb6 instead of d6, to fit the Eb chord under it.
    const std::string head = a1 + "a5:8 bb5:8 a5:8 f5:8 g5:4 r:4 | g5:8 r:16 g5:16 bb5:8 g5:8 eb6:8 r:8 d6:8 c6:8 | "
                                  "d6:4 c6:8 a5:8 f5:4 r:4 | " + a1 + "a5:8 bb5:8 c6:8 d6:8 bb5:4 g5:4 | ";
    // The last bar spells the D chord downwards, a5, f#5, d5, and then rests for a beat before the
    // next section.
    const std::string end1 = "eb6:8 d6:8 c6:8 bb5:8 a5:8 g5:8 a5:8 bb5:8 | a5:4 f#5:4 d5:4 r:4 |";
    const std::string end2 = "g5:8 bb5:8 eb6:8 g6:8 f6:4 eb6:4 | d6:2 f6:2 |";
    const std::string b = "bb5:4. g5:8 eb5:4 g5:4 | c6:4. a5:8 f5:2 | d6:4 f6:4 d6:8 c6:8 a5:4 | bb5:2. r:4 | "
                          "g5:4 bb5:4 eb6:4 g6:4 | f6:4. eb6:8 d6:4 c6:4 | d6:2 f#5:2 | a5:2. r:4 |";
    // Bars of short notes split by rests alternate with bars of full quarters. The last two bars
    // move to f#6, d6 and a5, the notes of the D chord that leads back to G minor.
    const std::string c = "c6:8 r:8 c6:8 r:8 eb6:8 r:8 c6:8 r:8 | g6:4 f6:4 eb6:4 d6:4 | "
                          "bb5:8 r:8 bb5:8 r:8 d6:8 r:8 bb5:8 r:8 | f6:4 eb6:4 d6:4 c6:4 | "
                          "c6:8 r:8 c6:8 r:8 eb6:8 r:8 c6:8 r:8 | g6:4 ab6:4 g6:4 f6:4 | f#6:2 d6:2 | a5:1 |";
    t.sections = {
        {.name = "intro", .bars = 4, .chords = "Gm Gm Eb D", .bass = Bass::Pulse16, .arp = Arp::Down16,
         .drums = "i i i f"},
        {.name = "A", .bars = 8, .chords = "Gm Gm Eb F Gm Gm Cm D", .lead = head + end1, .bass = Bass::Pulse16,
         .arp = Arp::Down16, .drums = "A a*6 f"},
        {.name = "B", .bars = 8, .chords = "Eb F Dm Gm Eb F D D", .lead = b, .harm = 2, .bass = Bass::Octave8,
         .arp = Arp::Off8, .pad = true, .drums = "A b*6 f"},
        {.name = "A2", .bars = 8, .chords = "Gm Gm Eb F Gm Gm Eb F", .lead = head + end2, .harm = 2,
         .bass = Bass::Pulse16, .arp = Arp::Up16, .drums = "A a*6 f"},
        {.name = "C", .bars = 8, .chords = "Cm Cm Gm Gm Cm Cm D D", .lead = c, .bass = Bass::Gallop,
         .arp = Arp::Down16, .pad = true, .drums = "c*7 f"},
        {.name = "B2", .bars = 8, .chords = "Eb F Dm Gm Eb F D D", .lead = b, .harm = 5, .bass = Bass::Pulse16,
         .arp = Arp::Off8, .pad = true, .drums = "A b*6 f"},
    };
    t.order = "intro A B A2 C B2";
    // The loop is 40 bars of 1.875 s at 128 bpm, 75 s, the longest of the seven as written.
    t.loop_from = 1;
    t.echo_beats = 0.75f;
    t.echo_feedback = 0.3f;
    return t;
}

// ---------------------------------------------------------------------------------------------
// Area 6, THE SOLAR WIND: C minor, 168 bpm. A storm of particles at full throttle: racing
// arpeggios, a galloping bass and runs that climb the whole range.
Track stage06() {
    Track t;
    t.name = "snd_music_stage06";
    t.gain = 0.577f;
    t.bpm = 168;
    t.key = 0;
    t.scale = kMinor;
    t.lead = lead_saw();
    t.lead.cutoff = 2000;
    // A shrill saw with a square an octave above it, racing the wind.
    t.lead.w2 = Wave::Square, t.lead.semis2 = 12, t.lead.mix2 = 0.35f, t.lead.cutoff = 2600;
    t.second = second_voice();
    t.arp = arp_pluck();
    t.arp.center = 72;
    t.arp.cutoff = 2200;     // glittering arpeggios high up
    t.kit.hat_level = 0.32f;  // and a hiss of hats: the wind
    t.kit.kick_hz = 58, t.kit.kick_decay = 0.25f;
    t.bass = bass_synth();
    t.bass.gate = 0.75f;
    t.pad = pad_soft();
    t.pad.cutoff = 1000;
    t.kit.snare_decay = 0.15f;
    // The mix: lead on top, bass and drums under it, harmony, arpeggio and pad behind.
    t.lead.volume = 0.144f, t.second.volume = 0.151f, t.arp.volume = 0.139f;
    t.bass.volume = 0.162f, t.pad.volume = 0.0613f;
    // Pattern "d" puts a kick on every beat and ends with t on step 15 and m on step 16, a small
    // pickup that pushes each of its seven bars in section C into the next.
    t.patterns = {
        {"i", "k:x.......x....... h:xxxxxxxxxxxxxxxx"},
        {"a", "k:x.....x.x....... s:....x.......x... h:XgxgXgxgXgxgXgxg"},
        {"A", "k:x.....x.x....... s:....x.......x... h:..xgXgxgXgxgXgxg c:x..............."},
        {"b", "k:x.x...x.x.x..... s:....x.......x... o:..x...x...x...x."},
        {"d", "k:x...x...x...x... s:....x.......x... h:xgxgxgxgxgxgxgxg t:..............x. m:...............x"},
        {"f", "k:x.......x....... s:....x.xxx.xxXXXX"},
    };
    // The rising figure is shared by bars 1 and 5 of the theme, so the two always match.
    const std::string a1 = "g5:8 c6 d6 eb6 d6:4 c6:8 g5:8 | ";
    const std::string head = a1 + "ab5:4. g5:8 f5:4 eb5:4 | f5:8 g5 ab5 bb5 ab5:4 g5:8 f5:8 | g5:2. r:4 | " + a1 +
                             "ab5:4. bb5:8 c6:4 eb6:4 | ";
    // The bb5 over Bb turns into b5 over G: the natural is the third of G and leads up to C. Both
    // are spelled out because C minor itself has only the B flat.
    const std::string end1 = "d6:4. c6:8 bb5:4 d6:4 | b5:2 g5:2 |";
    const std::string end2 = "f6:4 eb6:4 d6:4 c6:4 | b5:2 d6:2 |";
    const std::string b = "c6:2 eb6:2 | d6:4. bb5:8 f5:2 | g5:4 bb5:4 d6:4 g6:4 | eb6:1 | ab6:4. g6:8 f6:4 eb6:4 | "
                          "d6:4. eb6:8 f6:2 | g6:2 f6:4 d6:4 | b5:2 d6:2 |";
    // The :16 on the first note carries on, so eight sixteenths run up and down the chord in half
    // a bar, and a quarter and a quarter rest fill the other half. Bars 1 and 5 follow Fm from f5
    // to ab6 and back, and bar 3 follows Ab up to c7.
    const std::string c = "f5:16 ab5 c6 f6 ab6 f6 c6 ab5 f5:4 r:4 | eb6:2 c6:2 | "
                          "ab5:16 c6 eb6 ab6 c7 ab6 eb6 c6 ab5:4 r:4 | g6:2 eb6:2 | "
                          "f5:16 ab5 c6 f6 ab6 f6 c6 ab5 f5:4 r:4 | f6:4 g6:4 ab6:4 c7:4 | b6:2 g6:2 | d6:2 b5:2 |";
    // A3 keeps the tune, chords and harm of A2 and changes only the bass, the arpeggio and the
    // pad, so an edit to one melody or chord row should be weighed for both. In C the arpeggio
    // drops to Stab while the lead plays the fast runs.
    t.sections = {
        {.name = "intro", .bars = 4, .chords = "Cm Ab Bb G", .bass = Bass::Gallop, .arp = Arp::UpDown16,
         .drums = "i i i f"},
        {.name = "A", .bars = 8, .chords = "Cm Ab Bb Cm Cm Ab Bb G", .lead = head + end1, .bass = Bass::Gallop,
         .arp = Arp::UpDown16, .drums = "A a*6 f"},
        {.name = "A2", .bars = 8, .chords = "Cm Ab Bb Cm Cm Ab Fm G", .lead = head + end2, .harm = 2,
         .bass = Bass::Gallop, .arp = Arp::UpDown16, .drums = "A a*6 f"},
        {.name = "B", .bars = 8, .chords = "Ab Bb Gm Cm Ab Bb G G", .lead = b, .bass = Bass::Octave8,
         .arp = Arp::Up16, .pad = true, .drums = "A b*6 f"},
        {.name = "C", .bars = 8, .chords = "Fm Fm Ab Ab Fm Fm G G", .lead = c, .bass = Bass::Pulse16,
         .arp = Arp::Stab, .pad = true, .drums = "d*7 f"},
        {.name = "A3", .bars = 8, .chords = "Cm Ab Bb Cm Cm Ab Fm G", .lead = head + end2, .harm = 2,
         .bass = Bass::Drive, .arp = Arp::Down16, .pad = true, .drums = "A a*6 f"},
        {.name = "B2", .bars = 8, .chords = "Ab Bb Gm Cm Ab Bb G G", .lead = b, .harm = 5, .bass = Bass::Gallop,
         .arp = Arp::UpDown16, .pad = true, .drums = "A b*6 f"},
    };
    t.order = "intro A A2 B C A3 B2";
    // At 168 bpm a bar lasts only about 1.43 s, which is why this loop needs six sections: 48 bars
    // give 68.6 s, while 40 would give about 57 s.
    t.loop_from = 1;
    t.echo_beats = 0.75f;
    t.echo_feedback = 0.3f;
    return t;
}

// ---------------------------------------------------------------------------------------------
// Area 7, THE STRONGHOLD: E harmonic minor (written in F, sounding a semitone lower), 138 bpm. The enemy's fortress: brass over a
// marching snare, timpani toms, and a bass that stamps in 3 + 3 + 2.
Track stage07() {
    Track t;
    t.name = "snd_music_stage07";
    t.gain = 0.648f;
    t.bpm = 138;
    t.key = 5;
    // The key, the chords and the melodies are all written in F, and this lowers the sound to E.
    // Rewriting the notes in E would mean setting it to 0, or the track would sound in E flat.
    t.transpose = -1;
    t.scale = kHarmonicMinor;
    t.lead = lead_brass();
    t.lead.noise = 0.03f;  // breath in the brass
    // Built from the same brass preset as the lead, this voice is set apart by its place to one
    // side and its lower volume.
    t.second = lead_brass();
    t.second.pan = -0.55f;
    t.arp = arp_pluck();
    t.arp.w1 = Wave::Saw;
    t.arp.w2 = Wave::Saw;
    t.arp.detune = 12;
    t.arp.d = 0.12f;
    t.arp.center = 62;
    t.bass = bass_synth();
    t.bass.cutoff = 260;
    t.pad = pad_soft();
    t.pad.cutoff = 700;
    t.kit.tom_hz = 95;
    t.kit.tom_level = 0.9f;
    t.kit.snare_hz = 210;
    t.kit.snare_cut = 4200;
    // The mix: lead on top, bass and drums under it, harmony, arpeggio and pad behind.
    t.lead.volume = 0.147f, t.second.volume = 0.101f, t.arp.volume = 0.3f;
    t.bass.volume = 0.162f, t.pad.volume = 0.0417f;
    // In "a", "A" and "b" the kick hits steps 1, 7 and 9, while "i", "m" and "f" keep to steps 1
    // and 9 for a plain march. The pattern called "m" is not the m: row that it also contains.
    t.patterns = {
        {"i", "k:x.......x....... s:....g.gxg.g.x.gg m:x.......x......."},
        {"a", "k:x.....x.x....... s:....x..g.g..x.gg h:x.x.x.x.x.x.x.x."},
        {"A", "k:x.....x.x....... s:....x..g.g..x.gg h:..x.x.x.x.x.x.x. c:x..............."},
        {"b", "k:x.....x.x....... s:ggxgggxgggxgggxg m:x.......x......."},
        {"m", "k:x.......x....... s:x.gg.gg.x.gg.gxg m:x.....x.x......."},
        {"f", "k:x.......x....... s:....x.xxxxxxXXXX m:x.......x......."},
    };
    const std::string head = "c5:4. f5:8 ab5:4 g5:8 f5:8 | ab5:4. f5:8 db5:2 | bb4:4 db5:4 f5:4 bb5:4 | "
                             "c6:4. bb5:8 g5:4 e5:4 | f5:4. ab5:8 c6:4 bb5:8 ab5:8 | db6:4. c6:8 ab5:2 | ";
    // The first bar fits the split chord Bbm_C: bb5 and ab5 sound over Bbm, g5 and e5 over C. The
    // e5 is the raised seventh of F minor and resolves to the f5 that fills the last bar.
    const std::string end1 = "bb5:4 ab5:4 g5:4 e5:4 | f5:1 |";
    // Climbs by step to eb6 over an Eb chord, the dominant of the Ab that opens B, instead of
    // closing on F as end1 does.
    const std::string end2 = "ab5:4 bb5:4 c6:4 db6:4 | eb6:1 |";
    const std::string b = "c6:2 ab5:2 | bb5:4. g5:8 eb5:2 | f5:4 ab5:4 c6:4 f6:4 | f6:2. eb6:8 db6:8 | "
                          "db6:4. c6:8 bb5:4 f5:4 | g5:4 c6:4 e6:4 g6:4 | ab6:4. g6:8 f6:4 db6:4 | e6:2 c6:2 |";
    // The gb5 in bar 3 follows the move to a Gb chord, a semitone above the home key, and the e6
    // in bar 7 marks the return through C.
    const std::string c = "f5:1 | ab5:2 g5:2 | gb5:1 | bb5:2 ab5:2 | c6:1 | db6:2 c6:2 | e6:1 | g6:2 e6:2 |";
    t.sections = {
        {.name = "intro", .bars = 4, .chords = "Fm Fm Db C", .bass = Bass::Sync, .pad = true, .drums = "i i i f"},
        {.name = "A", .bars = 8, .chords = "Fm Db Bbm C Fm Db Bbm_C Fm", .lead = head + end1, .bass = Bass::Sync,
         .arp = Arp::Stab, .drums = "A a*6 f"},
        {.name = "A2", .bars = 8, .chords = "Fm Db Bbm C Fm Db Db Eb", .lead = head + end2, .harm = 2,
         .bass = Bass::Sync, .arp = Arp::Stab, .pad = true, .drums = "A a*6 f"},
        {.name = "B", .bars = 8, .chords = "Ab Eb Fm Db Bbm C Db C", .lead = b, .bass = Bass::Root8, .arp = Arp::Up16,
         .pad = true, .drums = "A b*6 f"},
        {.name = "C", .bars = 8, .chords = "Fm Fm Gb Gb Fm Fm C C", .lead = c, .bass = Bass::Long, .arp = Arp::Off8,
         .pad = true, .drums = "m*7 f"},
        {.name = "B2", .bars = 8, .chords = "Ab Eb Fm Db Bbm C Db C", .lead = b, .harm = 2, .bass = Bass::Sync,
         .arp = Arp::Up16, .pad = true, .drums = "A b*6 f"},
    };
    t.order = "intro A A2 B C B2";
    // The loop is 40 bars of about 1.74 s at 138 bpm, roughly 69.6 s. B2 ends on C, the dominant
    // that leads back to the Fm of A.
    t.loop_from = 1;
    t.echo_beats = 0.5f;
    t.echo_feedback = 0.25f;
    t.echo_level = 0.4f;
    return t;
}

}  // namespace

// Builds the seven tracks afresh on each call and returns them in area order, so area n sits at
// index n - 1. Reordering the list would shift the tracks for a caller that picks them by index.
std::vector<Track> stage_tracks() {
    std::vector<Track> all = {stage01(), stage02(), stage03(), stage04(), stage05(), stage06(), stage07()};
    // The loop variable is a reference so that shape_loop works on the tracks inside the vector;
    // with a plain Track it would be handed a copy, and the returned list would stay as built.
    for (Track& t : all) shape_loop(t);
    return all;
}

}  // namespace sw::sound
