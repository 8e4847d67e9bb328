// The title, bonus area, caravan, the two boss tracks and the ending. The title and the
// ending are played once; the others loop.
#include <string>

#include "sound/tracks_common.hpp"

namespace sw::sound {

using namespace presets;

namespace {

// Title: E minor, 112 bpm, about 45 seconds. A heroic fanfare for brass and strings that
// lands on the tonic with a crash.
Track title() {
    // Presets return an Instrument by value, so the changes below stay inside this track. Assign
    // the preset first and edit its fields afterwards: a later t.lead = lead_brass() would wipe
    // every change made to t.lead before it.
    Track t;
    t.name = "snd_music_title";
    t.gain = 0.649f;
    t.bpm = 112;
    // Semitones above C, so 4 is E, and the scale's steps count up from there: kMinor gives E, F#,
    // G, A, B, C, D. The B chord needs a D#, 11 above E and outside that scale, so the melody
    // names d#5 outright.
    t.key = 4;
    t.scale = kMinor;
    t.lead = lead_brass();
    // Both brass voices start from the same preset, so only pan and volume tell them apart. The
    // second ends up at 0.0873 against the lead's 0.142, about 4 dB lower.
    t.second = lead_brass();
    t.second.pan = -0.55f;
    t.arp = arp_pluck();
    t.arp.center = 64;
    t.bass = bass_synth();
    t.bass.cutoff = 280;
    t.pad = pad_soft();
    t.kit.tom_hz = 90;
    t.kit.tom_level = 0.9f;
    // The mix: lead on top, bass and drums under it, harmony, arpeggio and pad behind.
    t.lead.volume = 0.142f, t.second.volume = 0.0873f, t.arp.volume = 0.198f;
    t.bass.volume = 0.161f, t.pad.volume = 0.0508f;
    // One character is one sixteenth and sixteen make a bar, so k:x.......x....... strikes on
    // beats 1 and 3. Pattern names are case sensitive: "A" is "a" with its h lane silent on the
    // first step, where the c lane strikes instead.
    t.patterns = {
        {"r", "m:x...x...x...x... s:gggggggggggggggX c:x..............."},
        {"R", "k:x.......x....... m:x.x.x.x.x.x.x.xx s:..........ggxxXX"},
        {"a", "k:x.......x.x..... s:....x.......x... h:x.x.x.x.x.x.x.x."},
        {"A", "k:x.......x.x..... s:....x.......x... h:..x.x.x.x.x.x.x. c:x..............."},
        {"b", "k:x.....x.x....... s:....x.......x... o:..x...x...x...x. m:..............x."},
        {"f", "k:x.......x....... t:........x.x..... m:............x.xx s:....x..........."},
        {"e", "k:x............... m:x............... c:x..............."},
    };
    // The notes between two bar lines must add up to four beats, a dot adding half the length
    // again: e5:4. b4:8 e5:4 g5:4 is 1.5 + 0.5 + 1 + 1. Eight such bars match the .bars = 8 of the
    // section that plays them.
    const std::string a = "e5:4. b4:8 e5:4 g5:4 | g5:4. f#5:8 e5:2 | d5:4. a4:8 d5:4 f#5:4 | b5:2. g5:4 | "
                          "e5:4. b4:8 e5:4 g5:4 | c6:4. b5:8 a5:4 g5:4 | a5:4 c6:4 b5:4 a5:4 | b5:2 f#5:4 d#5:4 |";
    const std::string b = "g5:4 c6:4 e6:2 | d6:4. c6:8 a5:2 | b5:4 d6:4 f#6:4 d6:4 | e6:1 | e6:4. d6:8 c6:4 g5:4 | "
                          "a5:4. b5:8 c6:4 d6:4 | d#6:2 f#6:2 | b5:1 |";
    // Within a section the chords, the lead and the drums must all cover the same number of bars.
    // "A a*6 f" is 1 + 6 + 1 = 8, and C_D puts two chords in one bar, so "C_D Em" fills two.
    // Designated initialisers must also keep the order in which Section declares its members, or
    // the file won't compile.
    t.sections = {
        {.name = "intro", .bars = 2, .chords = "Em Em", .bass = Bass::Long, .pad = true, .drums = "r R"},
        {.name = "A", .bars = 8, .chords = "Em C D G Em C Am B", .lead = a, .bass = Bass::Root8, .arp = Arp::Broken8,
         .pad = true, .drums = "A a*6 f"},
        {.name = "B", .bars = 8, .chords = "C D Bm Em C D B B", .lead = b, .harm = 2, .bass = Bass::Octave8,
         .arp = Arp::Up16, .pad = true, .drums = "A b*6 f"},
        {.name = "end", .bars = 2, .chords = "C_D Em", .lead = "e6:4 d6:4 c6:4 d6:4 | e6:1 |", .harm = 2,
         .bass = Bass::Long, .pad = true, .drums = "a e"},
    };
    // These are section names, not pattern names, although "A" exists as both. The run is 2 + 8 +
    // 8 + 2 = 20 bars, or 80 beats, which at 112 bpm takes about 43 seconds before the last notes
    // die away.
    t.order = "intro A B end";
    t.loop_from = 1;
    // Counted in beats, so the echo follows the tempo: three sixteenths here, 0.40 s at 112 bpm.
    t.echo_beats = 0.75f;
    t.echo_feedback = 0.3f;
    return t;
}

// Bonus area: G major, 144 bpm. A secret found: a bouncy chiptune tune over a disco bass.
Track bonus() {
    // The track returned here is not yet in its final form. other_tracks() hands it to
    // shape_loop(), which sets levels by the section names "intro", "A", "C" and others beginning
    // with "A", and adds a breakdown after "C". Renaming a section therefore changes how loud it
    // is, or loses the breakdown.
    Track t;
    t.name = "snd_music_bonus";
    t.gain = 0.551f;
    t.bpm = 144;
    t.key = 7;
    t.scale = kMajor;
    t.lead = lead_square();
    t.lead.gate = 0.75f;
    t.second = second_voice();
    t.arp = arp_pluck();
    t.arp.w1 = Wave::Pulse25;
    t.arp.w2 = Wave::Triangle;
    t.bass = bass_synth();
    t.bass.w1 = Wave::Square;
    t.bass.cutoff = 420;
    // Chip colour: open, bright pulses and a buzzing square bass, little filter sweep.
    t.lead.cutoff = 3600, t.lead.res = 0.7f;
    t.arp.cutoff = 4000, t.arp.env_oct = 1.0f, t.arp.res = 0.7f;
    t.bass.cutoff = 900, t.bass.env_oct = 1.0f;
    // Used by B and B2 below and also by the breakdown, which switches the pad on even though the
    // C it is built from leaves it off.
    t.pad = pad_soft();
    t.kit.clap_level = 0.6f;
    t.kit.kick_hz = 64, t.kit.kick_decay = 0.22f;  // a short chip kick, high and dry
    // The mix: lead on top, bass and drums under it, harmony, arpeggio and pad behind.
    t.lead.volume = 0.12f, t.second.volume = 0.16f, t.arp.volume = 0.247f;
    t.bass.volume = 0.15f, t.pad.volume = 0.0771f;
    // "i" and "f" serve more than the sections below: breakdown() names them itself. For the eight
    // bars of C it writes "- - - - i i i f", so a looping track has to keep both names, and a
    // change to "i" is heard in the intro and in the breakdown.
    t.patterns = {
        {"i", "k:x.......x....... h:..x...x...x...x."},
        {"a", "k:x...x...x...x... p:....x.......x... h:..x...x...x...x."},
        {"A", "k:x...x...x...x... p:....x.......x... h:..x...x...x...x. c:x..............."},
        {"b", "k:x...x...x...x... s:....x.......x... o:..x...x...x...x. h:gxggxggxgxggxggx"},
        {"c", "k:x.....x...x..... p:....x.......x... r:..x..x....x..x.. h:x.x.x.x.x.x.x.x."},
        {"f", "k:x...x...x...x... s:....x...x.xxXXXX"},
    };
    // A note without a length takes the one before it: g5, b5 and d6 are eighths like d5, and with
    // the two quarters they fill four beats. The closing bar line and space belong to the string,
    // so that the next piece can be joined straight on.
    const std::string a1 = "d5:8 g5 b5 d6 b5:4 g5:4 | ";
    // Six bars, with a1 as the first and the fifth. A two-bar ending has to follow to reach the
    // eight bars of A and A2.
    const std::string head = a1 + "e5:8 g5 b5 e6 d6:4 b5:4 | c6:4. b5:8 a5:4 g5:4 | a5:4 f#5:4 d5:2 | " + a1 +
                             "e5:8 g5 b5 e6 g6:4 e6:4 | ";
    // The endings are tied to the chords of the section that uses them. end1 sits over Am D in A,
    // and end2 over C D in A2, so swapping them means changing the seventh chord as well.
    const std::string end1 = "c6:8 b5 a5 g5 a5:4 c6:4 | f#5:4 a5:4 d6:2 |";
    const std::string end2 = "e6:4 d6:8 c6:8 b5:4 a5:4 | d6:2. r:4 |";
    const std::string b = "e6:4 e6:8 d6:8 c6:4 g5:4 | a5:4 a5:8 b5:8 c6:4 a5:4 | b5:4 b5:8 a5:8 f#5:4 d5:4 | e5:2. r:4 | "
                          "g5:4 c6:4 e6:4 g6:4 | f#6:4. e6:8 d6:4 a5:4 | b5:4 d6:4 g6:4 d6:4 | g6:2. r:4 |";
    const std::string c = "r:8 a5:8 c6:8 e6:8 r:8 c6:8 a5:4 | g5:4 a5:2 r:4 | r:8 f#5:8 a5:8 d6:8 r:8 a5:8 f#5:4 | "
                          "e5:4 d5:2 r:4 | d6:4 b5:4 f#5:4 b5:4 | g5:2 e5:2 | c6:4 b5:4 a5:4 g5:4 | f#5:2 a5:2 |";
    // B and B2 share the melody b and the same chords, so an edit to b is heard in both; the
    // harmony, bass and arpeggio make the difference. shape_loop() has no rule for either name,
    // and they keep the level a Section starts with.
    t.sections = {
        {.name = "intro", .bars = 2, .chords = "G D", .bass = Bass::Offbeat, .arp = Arp::Broken8, .drums = "i f"},
        {.name = "A", .bars = 8, .chords = "G Em C D G Em Am D", .lead = head + end1, .bass = Bass::Offbeat,
         .arp = Arp::Broken8, .drums = "A a*6 f"},
        {.name = "A2", .bars = 8, .chords = "G Em C D G Em C D", .lead = head + end2, .harm = 2, .bass = Bass::Offbeat,
         .arp = Arp::Up16, .drums = "A a*6 f"},
        {.name = "B", .bars = 8, .chords = "C D Bm Em C D G G", .lead = b, .bass = Bass::Walk, .arp = Arp::Off8,
         .pad = true, .drums = "A b*6 f"},
        {.name = "C", .bars = 8, .chords = "Am Am D D Bm Em Am D", .lead = c, .harm = 2, .bass = Bass::Octave8,
         .arp = Arp::Broken8, .drums = "c*7 f"},
        {.name = "B2", .bars = 8, .chords = "C D Bm Em C D G G", .lead = b, .harm = 5, .bass = Bass::Offbeat,
         .arp = Arp::Up16, .pad = true, .drums = "A b*6 f"},
    };
    // shape_loop() puts BD right after C, searching for the name with a space on each side. After
    // the two-bar intro that leaves six sections of eight bars, 48 in all, or 80 seconds at 144
    // bpm.
    t.order = "intro A A2 B C B2";
    // Entry 0 is the intro, so the repeat starts at A. BD goes in after C, which leaves the places
    // of the earlier entries, and so this number, unchanged.
    t.loop_from = 1;
    t.echo_beats = 0.5f;
    t.echo_feedback = 0.25f;
    t.echo_level = 0.4f;
    return t;
}

// Caravan: B-flat major, 156 bpm. Three minutes against the clock: funky, bright, relentless.
Track calavan() {
    Track t;
    t.name = "snd_music_calavan";
    t.gain = 0.596f;
    t.bpm = 156;
    t.key = 10;
    t.scale = kMajor;
    t.lead = lead_saw();
    t.lead.w2 = Wave::Square;
    t.lead.mix2 = 0.5f;
    t.lead.cutoff = 1900;
    t.second = second_voice();
    t.arp = arp_pluck();
    t.arp.w1 = Wave::Saw;
    t.arp.w2 = Wave::Saw;
    t.arp.detune = 10;
    t.arp.center = 65;
    t.bass = bass_synth();
    t.bass.env_oct = 2.8f;
    t.bass.fdecay = 0.1f;
    // Funk in the middle of the spectrum: a slapping, resonant bass and a clipped arpeggio.
    t.bass.cutoff = 520, t.bass.res = 1.8f;
    t.kit.kick_hz = 46, t.kit.snare_hz = 230, t.kit.snare_cut = 5000;  // deep kick, cracking snare
    // At 156 bpm a sixteenth lasts about 96 ms, so a gate of 0.4 holds such a note for roughly 38
    // ms, against 58 ms with the preset's 0.6.
    t.arp.cutoff = 1600, t.arp.fdecay = 0.08f, t.arp.gate = 0.4f;
    t.pad = pad_soft();
    // The mix: lead on top, bass and drums under it, harmony, arpeggio and pad behind.
    t.lead.volume = 0.134f, t.second.volume = 0.149f, t.arp.volume = 0.263f;
    t.bass.volume = 0.16f, t.pad.volume = 0.0678f;
    t.patterns = {
        {"i", "k:x.......x....... o:..x...x...x...x. h:x...x...x...x..."},
        {"a", "k:x.....x...x..... s:....x.......x... o:..x...x...x...x. h:x.gxx.gxx.gxx.gx"},
        {"A", "k:x.....x...x..... s:....x.......x... o:..x...x...x...x. c:x..............."},
        {"b", "k:x.x.....x.x..... s:....x..g....x..g h:xgxgxgxgxgxgxgxg"},
        {"c", "k:x...x...x...x... p:....x.......x... o:..x...x...x...x."},
        {"f", "k:x.......x....... s:....x...xgxgxxXX"},
    };
    // The rest counts towards the bar like a note: seven eighths and r:8 make four beats. head
    // uses this bar twice, as its first and its fifth.
    const std::string a1 = "f5:8 bb5:8 d6:8 f6:8 r:8 d6:8 c6:8 bb5:8 | ";
    const std::string head = a1 + "c6:4. a5:8 f5:4 r:4 | g5:8 bb5:8 d6:8 g6:8 r:8 f6:8 eb6:8 d6:8 | "
                                  "eb6:4. d6:8 c6:4 bb5:4 | " + a1 + "c6:4. d6:8 eb6:4 f6:4 | ";
    const std::string end1 = "g6:4 f6:8 eb6:8 d6:4 c6:4 | c6:2 a5:2 |";
    const std::string end2 = "eb6:8 d6:8 c6:8 bb5:8 c6:4 eb6:4 | f6:2. r:4 |";
    const std::string b = "g5:4 bb5:8 eb6:8 r:8 d6:8 eb6:4 | f6:4 eb6:8 d6:8 c6:2 | d6:4 f6:8 a6:8 r:8 g6:8 f6:4 | "
                          "g6:2. r:4 | eb6:4 d6:8 c6:8 g5:4 c6:4 | a5:4 c6:4 f6:4 eb6:4 | d6:4. c6:8 bb5:4 f5:4 | "
                          "bb5:2. r:4 |";
    const std::string c = "bb5:2 d6:2 | eb6:2 g6:2 | f6:4. d6:8 bb5:2 | c6:1 | d6:2 g6:2 | bb6:2 g6:2 | "
                          "eb6:4 d6:4 c6:4 bb5:4 | a5:2 c6:2 |";
    // The note after a slash is the bass: Bb F/A Gm walks down B-flat, A, G. The breakdown copies
    // the chords of C, so changing them there changes both sections.
    t.sections = {
        {.name = "intro", .bars = 4, .chords = "Bb F/A Gm F", .bass = Bass::Octave8, .arp = Arp::Off8,
         .drums = "i i i f"},
        {.name = "A", .bars = 8, .chords = "Bb F/A Gm Eb Bb F/A Eb F", .lead = head + end1, .bass = Bass::Octave8,
         .arp = Arp::Off8, .drums = "A a*6 f"},
        {.name = "A2", .bars = 8, .chords = "Bb F/A Gm Eb Bb F/A Cm F", .lead = head + end2, .harm = 2,
         .bass = Bass::Octave8, .arp = Arp::Up16, .drums = "A a*6 f"},
        {.name = "B", .bars = 8, .chords = "Eb F Dm Gm Cm F Bb Bb", .lead = b, .bass = Bass::Sync, .arp = Arp::Stab,
         .pad = true, .drums = "A b*6 f"},
        {.name = "C", .bars = 8, .chords = "Gm Eb Bb F Gm Eb Cm F", .lead = c, .harm = 2, .bass = Bass::Pulse16,
         .arp = Arp::UpDown16, .pad = true, .drums = "c*7 f"},
        {.name = "B2", .bars = 8, .chords = "Eb F Dm Gm Cm F Bb Bb", .lead = b, .harm = 5, .bass = Bass::Octave8,
         .arp = Arp::Off8, .pad = true, .drums = "A b*6 f"},
    };
    t.order = "intro A A2 B C B2";
    t.loop_from = 1;
    t.echo_beats = 0.75f;
    t.echo_feedback = 0.3f;
    return t;
}

// Boss: C-sharp harmonic minor, 174 bpm. Urgent: hammering kick, galloping bass, a lead that
// keeps climbing, and a Neapolitan turn in the bridge for dread.
Track boss() {
    Track t;
    t.name = "snd_music_boss";
    t.gain = 0.504f;
    t.bpm = 174;
    t.key = 1;
    // Harmonic minor raises the seventh step from 10 to 11, which above C sharp is B sharp, the
    // third of the G# chord. The melody spells it b#4, a note that sounds as the C just above and
    // still carries octave number 4.
    t.scale = kHarmonicMinor;
    t.lead = lead_saw();
    t.lead.w2 = Wave::Square;
    t.lead.cutoff = 2200;
    t.lead.res = 1.4f;
    // A growl for the fight: a sub-octave saw under the lead and a snapping filter.
    t.lead.w2 = Wave::Saw, t.lead.semis2 = -12, t.lead.mix2 = 0.55f;
    t.lead.env_oct = 2.2f, t.lead.fdecay = 0.15f, t.lead.res = 1.7f, t.lead.noise = 0.04f, t.lead.cutoff = 2800;
    t.second = second_voice();
    t.second.w1 = Wave::Saw;
    t.arp = arp_pluck();
    t.arp.center = 68;
    t.bass = bass_synth();
    t.bass.gate = 0.7f;
    t.bass.res = 1.6f;
    t.pad = pad_soft();
    t.kit.kick_decay = 0.28f;
    t.kit.snare_hz = 200;
    t.kit.kick_hz = 44, t.kit.kick_punch = 210, t.kit.snare_level = 0.9f;  // hammering
    // The mix: lead on top, bass and drums under it, harmony, arpeggio and pad behind.
    t.lead.volume = 0.15f, t.second.volume = 0.13f, t.arp.volume = 0.167f;
    t.bass.volume = 0.181f, t.pad.volume = 0.0696f;
    // In a fight breakdown() keeps the beat going from its first bar, so for the eight bars of C
    // it writes seven of "i" and one "f". The steady eighths of "i" are thus heard far longer than
    // the intro alone suggests.
    t.patterns = {
        {"i", "k:x.x.x.x.x.x.x.x. h:x.x.x.x.x.x.x.x."},
        {"I", "k:x.x.x.x.x.x.x.x. s:....x.......x... c:x..............."},
        {"a", "k:x.xx..x.x.xx.... s:....x.......x... h:XgxgXgxgXgxgXgxg"},
        {"A", "k:x.xx..x.x.xx.... s:....x.......x... h:..xgXgxgXgxgXgxg c:x..............."},
        {"b", "k:x.x.x.x.x.x.x.x. s:....x.......x... o:..x...x...x...x."},
        {"t", "k:x.......x....... t:..x...x...x..... m:....x...x...x.xx"},
        {"f", "k:x.x.x.x......... s:........xxxxXXXX"},
    };
    // An eighth, two sixteenths and six more eighths: 0.5 + 0.5 + 3 = 4 beats.
    const std::string a1 = "c#5:8 c#5:16 c#5:16 e5:8 c#5:8 g#5:8 f#5:8 e5:8 d#5:8 | ";
    const std::string head = a1 + "e5:4 c#5:4 g#4:4 r:4 | a4:8 c#5:8 e5:8 a5:8 g#5:8 e5:8 c#5:8 e5:8 | "
                                  "f#5:4 d#5:4 b4:4 r:4 | " + a1 + "e5:4 g#5:4 c#6:4 r:4 | ";
    const std::string end1 = "a5:8 g#5:8 f#5:8 e5:8 d#5:8 e5:8 f#5:8 a5:8 | g#5:4 b#4:4 d#5:4 g#5:4 |";
    // Written over the F#m that A2 has in its seventh bar, whose notes F#, A and C# it runs
    // through. A has an A chord there and takes end1.
    const std::string end2 = "f#5:8 a5:8 c#6:8 f#6:8 e6:8 c#6:8 a5:8 f#5:8 | g#5:2 b#5:2 |";
    const std::string b = "e6:2 c#6:4 a5:4 | d#6:2 b5:4 f#5:4 | g#5:4 b5:4 d#6:4 g#6:4 | e6:2. r:4 | "
                          "c#6:4 e6:4 a6:4 g#6:8 f#6:8 | f#6:4 d#6:4 b5:4 d#6:4 | b#5:2 d#6:2 | g#6:2. r:4 |";
    // Bars five and six use D natural over the D chord, one semitone above the key and not a step
    // of kHarmonicMinor. The last two bars return to G#, with its B sharp.
    const std::string c = "f#5:8 r:8 f#5:8 a5:8 r:8 c#6:8 r:8 a5:8 | g#5:4 f#5:4 e5:4 c#5:4 | "
                          "e5:8 r:8 e5:8 g#5:8 r:8 c#6:8 r:8 g#5:8 | b5:4 g#5:4 e5:4 c#5:4 | "
                          "d5:8 r:8 d5:8 f#5:8 r:8 a5:8 r:8 d6:8 | c#6:4 a5:4 f#5:4 d5:4 | g#5:1 | b#5:2 d#6:2 |";
    t.sections = {
        {.name = "intro", .bars = 4, .chords = "C#m C#m A G#", .bass = Bass::Pulse16, .arp = Arp::Up16,
         .drums = "i i i I"},
        {.name = "A", .bars = 8, .chords = "C#m C#m A B C#m C#m A G#", .lead = head + end1, .bass = Bass::Gallop,
         .arp = Arp::Up16, .drums = "A a*6 f"},
        {.name = "A2", .bars = 8, .chords = "C#m C#m A B C#m C#m F#m G#", .lead = head + end2, .harm = 2,
         .bass = Bass::Gallop, .arp = Arp::UpDown16, .drums = "A a*6 f"},
        {.name = "B", .bars = 8, .chords = "A B G#m C#m A B G# G#", .lead = b, .bass = Bass::Octave8, .arp = Arp::Stab,
         .pad = true, .drums = "A b*6 f"},
        {.name = "C", .bars = 8, .chords = "F#m F#m C#m C#m D D G# G#", .lead = c, .bass = Bass::Pulse16,
         .arp = Arp::Down16, .pad = true, .drums = "b*7 f"},
        {.name = "B2", .bars = 8, .chords = "A B G#m C#m A B G# G#", .lead = b, .harm = 5, .bass = Bass::Gallop,
         .arp = Arp::Up16, .pad = true, .drums = "A b*6 f"},
        {.name = "D", .bars = 4, .chords = "C#m A B G#", .bass = Bass::Pulse16, .arp = Arp::Down16, .drums = "t t t f"},
    };
    // After BD is added, the part that repeats is 52 bars, about 72 seconds at 174 bpm. D closes
    // on G#, which pulls back to the C#m that opens A.
    t.order = "intro A A2 B C B2 D";
    t.loop_from = 1;
    t.echo_beats = 0.75f;
    t.echo_feedback = 0.25f;
    t.echo_level = 0.4f;
    return t;
}

// The winged gunship: F-sharp minor, 160 bpm. Heavier than the boss theme: a stamping
// 3 + 3 + 2 bass, chord stabs, and a riff in the bridge.
Track gunship() {
    Track t;
    t.name = "snd_music_gunship";
    t.gain = 0.576f;
    t.bpm = 160;
    t.key = 6;
    t.scale = kMinor;
    t.lead = lead_saw();
    t.lead.detune = 14;
    t.lead.cutoff = 1700;
    t.lead.glide = 0.04f;
    // Heavy: a square a fifth above the saw, dark and resonant.
    t.lead.w2 = Wave::Square, t.lead.semis2 = 7, t.lead.mix2 = 0.5f;
    t.lead.cutoff = 1400, t.lead.res = 1.4f, t.lead.env_oct = 2.0f, t.lead.fdecay = 0.2f;
    t.second = lead_brass();
    t.second.pan = -0.65f;  // the answering brass stands well off to the side
    t.arp = arp_pluck();
    t.arp.w1 = Wave::Saw;
    t.arp.w2 = Wave::Saw;
    t.arp.detune = 15;
    t.arp.center = 62;
    t.bass = bass_synth();
    t.bass.cutoff = 300;
    t.bass.env_oct = 2.6f;
    t.pad = pad_soft();
    t.kit.kick_punch = 190;
    t.kit.tom_hz = 100;
    // The mix: lead on top, bass and drums under it, harmony, arpeggio and pad behind.
    t.lead.volume = 0.149f, t.second.volume = 0.119f, t.arp.volume = 0.26f;
    t.bass.volume = 0.171f, t.pad.volume = 0.0413f;
    // The kick in "a" falls on steps 0, 6, 8 and 12. Steps 0, 6 and 12 are the 3 + 3 + 2 of the
    // bass counted in eighths, so moving one of them pulls the drums away from the bass.
    t.patterns = {
        {"i", "k:x.....x.x....... m:x.....x.x....... h:x.x.x.x.x.x.x.x."},
        {"a", "k:x.....x.x...x... s:....x.......x... h:x.x.x.x.x.x.x.x."},
        {"A", "k:x.....x.x...x... s:....x.......x... h:..x.x.x.x.x.x.x. c:x..............."},
        {"b", "k:x.....x.x.x.x... s:....x.......x... o:..x...x...x...x."},
        {"r", "k:xx....xx.x...... s:....x.......x... h:xgxgxgxgxgxgxgxg"},
        {"d", "k:x.....x.x....... t:..x.....x.x..... m:....x.......x.xx c:x..............."},
        {"f", "k:x.....x.x....... s:....x...xxxxXXXX"},
    };
    const std::string head = "f#5:4 c#6:4 a5:8 f#5:8 c#6:4 | d6:4. c#6:8 a5:4 f#5:4 | e5:4 b5:4 g#5:8 e5:8 b5:4 | "
                             "c#6:2. r:4 | f#5:4 c#6:4 a5:8 f#5:8 e6:4 | d6:4. e6:8 f#6:4 d6:4 | ";
    // E sharp is the third of the C# chord and lies 11 semitones above F sharp, where kMinor has
    // 10, so it is spelled out. end1 follows the E C# that closes A, end2 the Bm C# of A2.
    const std::string end1 = "e6:4 d6:8 c#6:8 b5:4 g#5:4 | e#5:2 g#5:2 |";
    const std::string end2 = "b5:4 d6:4 f#6:4 d6:4 | c#6:2 e#6:2 |";
    const std::string b = "a5:4. f#5:8 d6:2 | b5:4. g#5:8 e6:2 | e6:4 c#6:4 g#5:4 c#6:4 | a5:2. r:4 | "
                          "f#6:4. e6:8 d6:4 a5:4 | g#6:4. f#6:8 e6:4 b5:4 | e#6:2 c#6:2 | g#5:2. r:4 |";
    // The riff bar over Bm, played as bars one and five of c. Three bars follow it each time,
    // which makes eight.
    const std::string r1 = "b5:8 b5:8 r:8 b5:8 d6:8 r:8 c#6:8 b5:8 | ";
    const std::string c = r1 + "f#5:2. r:4 | d6:8 d6:8 r:8 d6:8 f#6:8 r:8 e6:8 d6:8 | a5:2. r:4 | " + r1 +
                          "f#6:4 e6:4 d6:4 b5:4 | c#6:1 | e#6:2 g#6:2 |";
    t.sections = {
        {.name = "intro", .bars = 4, .chords = "F#m F#m D C#", .bass = Bass::Sync, .pad = true, .drums = "i i i f"},
        {.name = "A", .bars = 8, .chords = "F#m D E F#m F#m D E C#", .lead = head + end1, .bass = Bass::Sync,
         .arp = Arp::Stab, .drums = "A a*6 f"},
        {.name = "A2", .bars = 8, .chords = "F#m D E F#m F#m D Bm C#", .lead = head + end2, .harm = 2,
         .bass = Bass::Sync, .arp = Arp::Stab, .pad = true, .drums = "A a*6 f"},
        {.name = "B", .bars = 8, .chords = "D E C#m F#m D E C# C#", .lead = b, .bass = Bass::Octave8,
         .arp = Arp::UpDown16, .pad = true, .drums = "A b*6 f"},
        {.name = "C", .bars = 8, .chords = "Bm Bm D D Bm Bm C# C#", .lead = c, .bass = Bass::Gallop,
         .arp = Arp::Off8, .pad = true, .drums = "r*7 f"},
        {.name = "B2", .bars = 8, .chords = "D E C#m F#m D E C# C#", .lead = b, .harm = 2, .bass = Bass::Sync,
         .arp = Arp::Up16, .pad = true, .drums = "A b*6 f"},
        {.name = "D", .bars = 4, .chords = "F#m D E C#", .bass = Bass::Pulse16, .arp = Arp::Stab, .drums = "d d d f"},
    };
    t.order = "intro A A2 B C B2 D";
    t.loop_from = 1;
    t.echo_beats = 0.5f;
    t.echo_feedback = 0.25f;
    t.echo_level = 0.35f;
    return t;
}

// Ending: E-flat major, 84 bpm, about a minute. Home again: electric piano, a music-box
// arpeggio, warm strings and brushed drums.
Track ending() {
    Track t;
    t.name = "snd_music_ending";
    t.gain = 0.741f;
    t.bpm = 84;
    t.key = 3;
    t.scale = kMajor;
    // This preset has no sustain, so a held note keeps fading, with a decay of 2.2 s. A whole bar
    // lasts 2.86 s at 84 bpm, and the g5:1 that ends the first melody is therefore almost gone
    // before the next section enters.
    t.lead = epiano();
    t.lead.poly = 4;
    // Only the waveforms, attack, pan and cutoff are replaced here, and the volume further down.
    // The delayed vibrato, the glide and the single voice of lead_saw() remain, and the attack is
    // ten times slower, 0.08 s instead of 0.008.
    t.second = lead_saw();
    t.second.w1 = Wave::Triangle;
    t.second.w2 = Wave::Sine;
    t.second.a = 0.08f;
    t.second.pan = 0.55f;
    t.second.cutoff = 1500;
    t.arp = bell();
    t.arp.center = 70;
    t.arp.spread = 0.8f;
    t.bass = bass_round();
    t.pad = pad_soft();
    t.pad.cutoff = 900;
    t.kit.kick_hz = 48;
    t.kit.kick_punch = 100;
    t.kit.kick_level = 0.7f;
    t.kit.snare_level = 0.35f;
    t.kit.snare_tone = 0.2f;
    t.kit.snare_decay = 0.3f;
    t.kit.hat_level = 0.1f;
    // The mix: lead on top, bass and drums under it, harmony, arpeggio and pad behind.
    t.lead.volume = 0.2f, t.second.volume = 0.101f, t.arp.volume = 0.141f;
    t.bass.volume = 0.153f, t.pad.volume = 0.0482f;
    t.patterns = {
        {"i", "h:g.g.g.g.g.g.g.g."},
        {"a", "k:x.......x.x..... r:....x.......x... h:g.x.g.x.g.x.g.x."},
        {"A", "k:x.......x.x..... r:....x.......x... h:g.x.g.x.g.x.g.x. c:x..............."},
        {"b", "k:x.......x.x..... s:....g.......x... h:gxgxgxgxgxgxgxgx"},
        {"f", "k:x.......x....... s:....x.....g.g.gx"},
        {"e", "k:x............... c:x..............."},
    };
    const std::string a = "g5:4. f5:8 eb5:4 bb4:4 | f5:4. eb5:8 d5:2 | eb5:4 g5:4 c6:4 bb5:4 | ab5:2 c6:4 ab5:4 | "
                          "g5:4. f5:8 eb5:4 g5:4 | bb5:4. ab5:8 f5:2 | ab5:4 c6:4 d6:4 bb5:4 | g5:1 |";
    const std::string b = "c6:4. bb5:8 ab5:4 eb5:4 | d5:4 f5:4 bb5:2 | bb5:4. ab5:8 g5:4 d5:4 | eb5:1 | "
                          "ab5:4 c6:4 eb6:4 c6:4 | c6:4. bb5:8 ab5:4 f5:4 | eb5:2 f5:2 | d5:2 f5:4 bb5:4 |";
    // Opens with the fifth bar of a, then goes its own way over Eb Ab Bb Eb to rest on the tonic.
    const std::string e = "g5:4. f5:8 eb5:4 g5:4 | c6:2 ab5:2 | bb5:2 d6:2 | eb6:1 |";
    t.sections = {
        {.name = "intro", .bars = 2, .chords = "Eb Ab/Eb", .bass = Bass::Long, .arp = Arp::Bell4, .pad = true,
         .drums = "i i"},
        {.name = "A", .bars = 8, .chords = "Eb Bb/D Cm Ab Eb Bb/D Ab_Bb Eb", .lead = a, .bass = Bass::Long,
         .arp = Arp::Bell4, .pad = true, .drums = "A a*6 f"},
        {.name = "B", .bars = 8, .chords = "Ab Bb Gm Cm Ab Fm Bbsus4 Bb", .lead = b, .harm = 2, .bass = Bass::Walk,
         .arp = Arp::Up8, .pad = true, .drums = "A b*6 f"},
        {.name = "end", .bars = 4, .chords = "Eb Ab Bb Eb", .lead = e, .harm = 2, .bass = Bass::Long,
         .arp = Arp::Bell4, .pad = true, .drums = "a a f e"},
    };
    // 2 + 8 + 8 + 4 = 22 bars, about 63 seconds at 84 bpm.
    t.order = "intro A B end";
    t.loop_from = 1;
    // One full beat, 0.71 s. With a feedback of 0.4 each repeat has 0.4 times the strength of the
    // one before: 0.4, 0.16, 0.064.
    t.echo_beats = 1.0f;
    t.echo_feedback = 0.4f;
    t.echo_level = 0.5f;
    return t;
}

}  // namespace

std::vector<Track> other_tracks() {
    // The looping tracks need names of their own because shape_loop() changes its argument in
    // place, and a temporary cannot bind to Track&.
    Track secret = bonus(), score_attack = calavan(), fight = boss(), heavy = gunship();
    // Sets intro to 0.72, A to 0.85, A2 to 0.93 and C to 0.8, then adds the breakdown at 0.55.
    // Call it once per track: a second call would find C again and add another BD to both the
    // sections and the order.
    shape_loop(secret);
    shape_loop(score_attack);
    // With fight set the range is much narrower: 0.9 for the intro, 1 for A and A2, 0.92 for C and
    // 0.68 for the breakdown.
    shape_loop(fight, true);
    shape_loop(heavy, true);
    // The braces copy the named tracks into the vector, so shaping has to be finished by now. The
    // title and the ending go in as built, and their intro and A keep the level a Section starts
    // with.
    return {title(), secret, score_attack, fight, heavy, ending()};
}

}  // namespace sw::sound
