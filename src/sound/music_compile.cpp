// The note-text compiler: turns a written track into sample-timed note events.
#include "sound/music.hpp"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

namespace sw::sound {

namespace {

// At 48 ticks a beat a bar is 192 ticks. The divisions used below (4, 8, 12, 16 and 32) all go
// into 192 exactly, so figures built from them fill a bar without rounding.
constexpr int kBar = kTicksPerWhole;  // every track is in 4/4

// Newlines and tabs separate tokens whatever `sep` is, so track text can be laid out over several
// lines. Runs of separators collapse and no empty token comes out. The views point into `s`, so
// its text has to outlive them.
std::vector<std::string_view> split(std::string_view s, char sep = ' ') {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == sep || s[i] == '\n' || s[i] == '\t')) ++i;
        size_t j = i;
        while (j < s.size() && s[j] != sep && s[j] != '\n' && s[j] != '\t') ++j;
        // When the text ends in separators, i has already reached the end and j equals it. The
        // test keeps that from adding an empty token, which lets parse_line read tok[0] unchecked.
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// "name*3" -> three copies of "name".
std::vector<std::string_view> expand(std::string_view s) {
    std::vector<std::string_view> out;
    for (auto tok : split(s)) {
        int times = 1;
        if (auto star = tok.find('*'); star != std::string_view::npos) {
            // atoi gives 0 for a missing or unreadable count, and the max turns that, like zero or
            // a negative count, into a single copy.
            times = std::max(1, std::atoi(std::string(tok.substr(star + 1)).c_str()));
            tok = tok.substr(0, star);
        }
        for (int i = 0; i < times; ++i) out.push_back(tok);
    }
    return out;
}

// Semitones above C for a natural note, in either case, or -1 for any other character. Callers
// test for -1 before they apply a sharp or flat, because a flattened C also comes to -1.
int pitch_class(char c) {
    switch (c) {
        case 'c': case 'C': return 0;
        case 'd': case 'D': return 2;
        case 'e': case 'E': return 4;
        case 'f': case 'F': return 5;
        case 'g': case 'G': return 7;
        case 'a': case 'A': return 9;
        case 'b': case 'B': return 11;
        default: return -1;
    }
}

// A written note before transposition. Section adds the section's start tick and the shifts when
// it hands the note to add.
struct Note {
    int tick;  // from the start of the line
    int dur;
    int pitch;  // MIDI
};

// One line of the lead language. Returns the notes; `length` gets the ticks it spans.
std::vector<Note> parse_line(std::string_view text, int& length, std::string& err) {
    std::vector<Note> notes;
    // Octave and length carry over from token to token until one changes them. In "c4:8 d e" all
    // three notes are eighths in octave 4; a line that names neither starts with quarters in
    // octave 5.
    int tick = 0, octave = 5, dur = kBar / 4;
    for (auto tok : split(text)) {
        if (tok == "|") {
            // A bar line is only a check on the writing: it moves nothing, and a misplaced one is
            // reported while the notes stay where their lengths put them.
            if (tick % kBar != 0) err += "bar line at tick " + std::to_string(tick) + " off the bar; ";
            continue;
        }
        size_t i = 0;
        int pitch = -1;
        bool rest = false;
        if (tok[0] == 'r') {
            // A rest takes no accidental or octave digit, only an optional length, so "r:2" is
            // valid and "r5" is reported as a bad token.
            rest = true;
            i = 1;
        } else {
            int pc = pitch_class(tok[0]);
            if (pc < 0) {
                err += "bad token '" + std::string(tok) + "'; ";
                // A rejected token adds no time, so everything after it moves earlier and the
                // length check in section will usually report the line too.
                continue;
            }
            i = 1;
            // The result is left unwrapped on purpose: "cb5" becomes 72 - 1 = 71, the B just below
            // that C, where wrapping to 11 would land almost an octave too high.
            if (i < tok.size() && tok[i] == '#') pc += 1, ++i;
            else if (i < tok.size() && tok[i] == 'b') pc -= 1, ++i;
            if (i < tok.size() && tok[i] >= '0' && tok[i] <= '9') octave = tok[i++] - '0';
            // Octave 4 starts at 60, so "c4" is 12 * 5 + 0 = 60 and "a4" is 69.
            pitch = 12 * (octave + 1) + pc;
        }
        if (i < tok.size()) {
            if (tok[i] != ':') {
                err += "bad token '" + std::string(tok) + "'; ";
                continue;
            }
            ++i;
            // A length is one or more note values joined by '+', each with an optional dot. ":2+8"
            // is 96 + 24 = 120 ticks, and ":4." is 48 + 24 = 72.
            int total = 0;
            while (i < tok.size()) {
                size_t j = i;
                while (j < tok.size() && tok[j] >= '0' && tok[j] <= '9') ++j;
                int n = std::atoi(std::string(tok.substr(i, j - i)).c_str());
                // Only divisors of the bar are accepted, so each undotted value is a whole number
                // of ticks: 3 gives 64 and 16 gives 12, while 5 is refused. A missing number reads
                // as 0 and is refused here before it could divide.
                if (n <= 0 || kBar % n != 0) {
                    err += "bad length in '" + std::string(tok) + "'; ";
                    break;
                }
                int d = kBar / n;
                i = j;
                if (i < tok.size() && tok[i] == '.') d += d / 2, ++i;
                total += d;
                if (i < tok.size() && tok[i] == '+') ++i;
                else if (i < tok.size()) {
                    err += "bad length in '" + std::string(tok) + "'; ";
                    break;
                }
            }
            // If the first value was bad, total is still 0 and the previous length stays in force,
            // so the note is kept and time still moves on.
            if (total > 0) dur = total;
        }
        // A rest adds no note but still advances tick below. That advance, made for both, is what
        // places the notes after it.
        if (!rest) notes.push_back({tick, dur, pitch});
        tick += dur;
    }
    length = tick;
    return notes;
}

// A parsed chord symbol. Root and bass are kept within 0 to 11 and carry no octave; voice_chord
// and place choose the register later.
struct Chord {
    int root = 0;                  // pitch class
    int bass = 0;                  // pitch class of the bass note
    std::vector<int> intervals;    // above the root
};

// Reads a symbol as root letter, accidental, quality and optional slash bass. On false, `c` may be
// partly filled, so the caller must drop it.
bool parse_chord(std::string_view tok, Chord& c) {
    int pc = pitch_class(tok.empty() ? '?' : tok[0]);
    // Roots must be upper case, unlike lead notes. The pc test comes first, so an empty token is
    // turned away before tok[0] is read.
    if (pc < 0 || !(tok[0] >= 'A' && tok[0] <= 'G')) return false;
    size_t i = 1;
    if (i < tok.size() && tok[i] == '#') pc += 1, ++i;
    else if (i < tok.size() && tok[i] == 'b') pc -= 1, ++i;
    // Adding 12 before the modulo handles both ends: Cb is -1 and becomes 11, B# is 12 and becomes
    // 0.
    c.root = (pc + 12) % 12;
    c.bass = c.root;
    std::string_view rest = tok.substr(i);
    // The slash part is cut off before the quality is looked up. "Am/G" gives root 9, quality "m"
    // and bass 7; without the cut, "m/G" would match nothing in the table.
    if (auto slash = rest.find('/'); slash != std::string_view::npos) {
        std::string_view b = rest.substr(slash + 1);
        rest = rest.substr(0, slash);
        int bp = pitch_class(b.empty() ? '?' : b[0]);
        if (bp < 0) return false;
        if (b.size() > 1 && b[1] == '#') bp += 1;
        else if (b.size() > 1 && b[1] == 'b') bp -= 1;
        c.bass = (bp + 12) % 12;
    }
    // Built once, on first use. Keys are views of string literals, which last as long as the
    // program, and must match the whole remaining text. Each list starts at 0 and ascends, which
    // voice_chord relies on when it lifts the lowest notes first; an empty list would make it
    // divide by zero.
    static const std::map<std::string_view, std::vector<int>> qualities = {
        {"", {0, 4, 7}},          {"m", {0, 3, 7}},          {"7", {0, 4, 7, 10}},
        {"m7", {0, 3, 7, 10}},    {"maj7", {0, 4, 7, 11}},   {"sus4", {0, 5, 7}},
        {"sus2", {0, 2, 7}},      {"dim", {0, 3, 6}},        {"aug", {0, 4, 8}},
        {"5", {0, 7}},            {"6", {0, 4, 7, 9}},       {"m6", {0, 3, 7, 9}},
        {"add9", {0, 4, 7, 14}},  {"madd9", {0, 3, 7, 14}},  {"9", {0, 4, 7, 10, 14}},
        {"m9", {0, 3, 7, 10, 14}}, {"7sus4", {0, 5, 7, 10}}, {"m7b5", {0, 3, 6, 10}},
        {"maj9", {0, 4, 7, 11, 14}}, {"dim7", {0, 3, 6, 9}},
    };
    auto it = qualities.find(rest);
    if (it == qualities.end()) return false;
    c.intervals = it->second;
    return true;
}

// The chord's notes in the inversion and octave whose middle lies nearest `center`.
std::vector<int> voice_chord(const Chord& c, int center) {
    const int n = static_cast<int>(c.intervals.size());
    std::vector<int> best;
    double best_dist = 1e9;
    for (int inv = 0; inv < n; ++inv) {
        std::vector<int> v;
        // Inversion `inv` lifts the first `inv` chord notes by an octave.
        for (int k = 0; k < n; ++k) v.push_back(c.root + c.intervals[k] + (k < inv ? 12 : 0));
        // Lifting can put a low chord note above a later one, so the notes are sorted again; the
        // arpeggios need them in rising order to run up or down.
        std::sort(v.begin(), v.end());
        for (int oct = 0; oct < 10; ++oct) {
            double mean = 0;
            for (int p : v) mean += p + 12 * oct;
            mean /= n;
            double dist = std::abs(mean - center);
            // The small margin makes a tie keep the voicing found first, so rounding in the
            // averages can't decide between two equally distant ones.
            if (dist < best_dist - 1e-9) {
                best_dist = dist;
                best.clear();
                for (int p : v) best.push_back(p + 12 * oct);
            }
        }
    }
    return best;
}

int place(int pc, int center) {  // the pitch of class pc in [center - 6, center + 6)
    // The remainder of a negative number is negative in C++, hence the second modulo. For class 0
    // around 40 the window starts at 34: -34 % 12 is -10, plus 12 is 2, and the pitch is 36.
    int p = center - 6 + ((pc - (center - 6)) % 12 + 12) % 12;
    return p;
}

// Stress by position: bar start, beat, eighth, then the rest. The tests run from coarse to fine,
// since a bar start also passes the later ones. The tick counts from the section for melodies but
// from the chord segment for bass and arpeggios, so a chord that changes mid-bar gets a full
// accent.
uint8_t metric_velocity(int tick) {
    if (tick % kBar == 0) return 112;
    if (tick % (kBar / 4) == 0) return 98;
    if (tick % (kBar / 8) == 0) return 86;
    return 76;
}

// Gathers the notes of the whole song in ticks while compile_track walks the order. It holds
// references to the track and the error text, so both must outlive it. Problems are appended to
// err and building goes on.
struct Builder {
    const Track& track;
    std::string& err;
    std::vector<std::pair<int64_t, NoteEvent>> ticks;  // start tick, event (length in ticks)
    float level = 1.f;                                 // of the section being built

    void add(int64_t tick, int dur, int note, Channel ch, int vel) {
        // A pad note can come out empty after its gap is taken off; such notes are dropped here.
        if (dur <= 0) return;
        NoteEvent e;
        e.start = tick;
        e.length = dur;
        e.note = static_cast<int16_t>(note);
        e.channel = ch;
        // Clamped before narrowing to eight bits, so an adjusted velocity can't wrap round. The
        // floor of 1 means even a zero would sound, so silent steps have to be filtered out by the
        // caller.
        e.velocity = static_cast<uint8_t>(std::clamp(vel, 1, 127));
        e.gain = level;
        ticks.push_back({tick, e});
    }

    // How long the key is held for a note written `dur` long: the gap never exceeds a 16th.
    static int held(int dur, float gate) {
        int g = static_cast<int>(dur * gate);
        // A quarter of 48 ticks at gate 0.5 would be held for 24, but the floor of 48 - 12 lifts
        // it to 36. A 16th at the same gate is held for 6, because its floor is 0.
        return std::max(g, dur - kBar / 16);
    }

    bool in_scale(int p) const {
        // The scale is a list of semitones above the key. The second modulo keeps pitches below
        // the key within 0 to 11.
        int pc = ((p - track.key) % 12 + 12) % 12;
        return std::find(track.scale.begin(), track.scale.end(), pc) != track.scale.end();
    }
    // The nearest scale note strictly below p. The search stops only at a scale note, so the scale
    // must hold at least one value from 0 to 11; it then ends within twelve steps.
    int scale_below(int p) const {
        int q = p - 1;
        while (!in_scale(q)) --q;
        return q;
    }
    // A note `steps` scale degrees below p. A note outside the scale is nearly always a leading
    // tone over a major chord, where the chord's own third or sixth below is the consonant one.
    int harmony(int p, int steps) const {
        if (!in_scale(p)) {
            // Two steps down is a third and five is a sixth, so these are the major third (4
            // semitones) and major sixth (9) below the chromatic note.
            if (steps == 2) return p - 4;
            if (steps == 5) return p - 9;
            // For other intervals, dropping to the nearest scale note counts as the first step.
            p = scale_below(p);
            --steps;
        }
        // In C major, E (64) with two steps goes 62, then 60, giving the C a third below.
        for (int i = 0; i < steps; ++i) p = scale_below(p);
        return p;
    }

    // Builds one pass through a section starting at tick `base`. Chords come first because the
    // bass, arpeggio and pad are all derived from the segments. Count mismatches are reported but
    // not corrected, and the caller advances by s.bars whatever was written.
    void section(const Section& s, int64_t base) {
        const std::string where = " in section " + s.name;
        const int span = s.bars * kBar;
        // Has to be set before the first add, which stamps it on each note as its gain.
        level = std::max(0.f, s.level);
        const int tr = s.transpose + track.transpose;

        // Chords: one token a bar, "_" splitting a bar evenly.
        struct Seg {
            int64_t start;
            int len;
            Chord chord;
        };
        std::vector<Seg> segs;
        auto bars = expand(s.chords);
        if (static_cast<int>(bars.size()) != s.bars)
            err += std::to_string(bars.size()) + " chord bars for " + std::to_string(s.bars) + where + "; ";
        for (size_t b = 0; b < bars.size(); ++b) {
            auto parts = split(bars[b], '_');
            // "C_G" gives two halves of 96 ticks, three chords give 64 each. A bar holding only
            // underscores has no parts, and the test avoids dividing by zero.
            int plen = parts.empty() ? kBar : kBar / static_cast<int>(parts.size());
            for (size_t k = 0; k < parts.size(); ++k) {
                Chord c;
                if (!parse_chord(parts[k], c)) {
                    err += "bad chord '" + std::string(parts[k]) + "'" + where + "; ";
                    // The slot of an unreadable chord stays empty; the other chords keep their
                    // places because positions come from b and k, not from the number of segments.
                    continue;
                }
                // The 120 is ten octaves, added to keep the sum positive when transposing down:
                // root 0 moved by -3 is 117 % 12 = 9.
                c.root = (c.root + tr + 120) % 12;
                c.bass = (c.bass + tr + 120) % 12;
                segs.push_back({base + static_cast<int64_t>(b) * kBar + static_cast<int64_t>(k) * plen, plen, c});
            }
        }

        // Lead and its second voice.
        if (!s.lead.empty()) {
            int len = 0;
            std::string e;
            auto notes = parse_line(s.lead, len, e);
            if (!e.empty()) err += e + where + "; ";
            if (len != span) err += "lead spans " + std::to_string(len) + " ticks for " + std::to_string(span) + where + "; ";
            for (const auto& n : notes) {
                int p = n.pitch + tr + s.lead_shift;
                add(base + n.tick, held(n.dur, track.lead.gate), p, kLead, metric_velocity(n.tick));
                // The harmony is made only when no counter line is written. It is worked out on
                // the untransposed pitch, with tr added afterwards, because in_scale measures
                // against the track's written key; transposing first would pick the wrong scale
                // notes.
                if (s.counter.empty() && s.harm > 0)
                    add(base + n.tick, held(n.dur, track.second.gate), harmony(n.pitch + s.lead_shift, s.harm) + tr, kSecond,
                        metric_velocity(n.tick) - 10);
            }
        }
        if (!s.counter.empty()) {
            int len = 0;
            std::string e;
            auto notes = parse_line(s.counter, len, e);
            if (!e.empty()) err += e + where + "; ";
            if (len != span) err += "counter spans " + std::to_string(len) + " ticks for " + std::to_string(span) + where + "; ";
            for (const auto& n : notes)
                add(base + n.tick, held(n.dur, track.second.gate), n.pitch + tr + s.lead_shift, kSecond,
                    metric_velocity(n.tick) - 8);
        }

        // Accompaniment from the chords.
        for (size_t si = 0; si < segs.size(); ++si) {
            const Seg& g = segs[si];
            // The bass follows the note after a slash, so C/E puts E under a C chord, while
            // arpeggio and pad are voiced from the root.
            const int root = place(g.chord.bass, track.bass.center);
            bass_figure(s.bass, g.start, g.len, root);
            if (s.arp != Arp::None) arp_figure(s.arp, g.start, g.len, voice_chord(g.chord, track.arp.center));
            if (s.pad) {
                // Hold a chord over the following segments that repeat it.
                size_t sj = si;
                // Root and intervals decide whether a chord repeats; the bass note is ignored, so
                // the pad holds through C followed by C/E.
                int len = g.len;
                while (sj + 1 < segs.size() && segs[sj + 1].chord.root == g.chord.root &&
                       segs[sj + 1].chord.intervals == g.chord.intervals)
                    len += segs[++sj].len;
                // The outer loop still visits each segment, since bass and arpeggio play in all of
                // them. Only the first segment of a run starts the pad, or the held chord would be
                // struck again. Three bars of one chord give a single note of 576 - 6 = 570 ticks,
                // the 6 being a short gap before the next chord.
                bool continues = si > 0 && segs[si - 1].chord.root == g.chord.root &&
                                 segs[si - 1].chord.intervals == g.chord.intervals;
                if (!continues)
                    for (int p : voice_chord(g.chord, track.pad.center))
                        add(g.start, len - kBar / 32, p, kPad, 90);
            }
        }

        // Drums.
        if (!s.drums.empty()) {
            auto names = expand(s.drums);
            if (static_cast<int>(names.size()) != s.bars)
                err += std::to_string(names.size()) + " drum bars for " + std::to_string(s.bars) + where + "; ";
            for (size_t b = 0; b < names.size(); ++b) {
                // A dash is a bar without drums; it still counts as a bar, so later patterns stay
                // in place.
                if (names[b] == "-") continue;
                const DrumPattern* pat = nullptr;
                // The search doesn't stop at a match, so when two patterns share a name the later
                // one is used.
                for (const auto& p : track.patterns)
                    if (names[b] == p.name) pat = &p;
                if (!pat) {
                    err += "no drum pattern '" + std::string(names[b]) + "'" + where + "; ";
                    continue;
                }
                drum_bar(*pat, base + static_cast<int64_t>(b) * kBar, where);
            }
        }
    }

    void bass_figure(Bass style, int64_t start, int len, int root) {
        const float gate = track.bass.gate;
        // Fits a figure to its segment: hits that start past the end are dropped and the last one
        // is cut short. In a half bar of 96 ticks, Sync plays its first hit of 72, trims the
        // second from 48 to 24 and loses the other two.
        auto hit = [&](int off, int dur, int note, int vel) {
            if (off >= len) return;
            dur = std::min(dur, len - off);
            add(start + off, held(dur, gate), note, kBass, vel);
        };
        const int e = kBar / 8, q = kBar / 4, sx = kBar / 16;
        switch (style) {
            case Bass::None: break;
            case Bass::Root8:
                for (int t = 0; t < len; t += e) hit(t, e, root, metric_velocity(t));
                break;
            case Bass::Octave8:
                for (int t = 0, i = 0; t < len; t += e, ++i) hit(t, e, root + (i % 2 ? 12 : 0), metric_velocity(t));
                break;
            case Bass::Pulse16:
                for (int t = 0; t < len; t += sx) hit(t, sx, root, t % q == 0 ? 110 : 80);
                break;
            case Bass::Gallop:
                for (int t = 0; t < len; t += q) {
                    // An eighth and two 16ths, 24 + 12 + 12, fill each beat of 48.
                    hit(t, e, root, 108);
                    hit(t + e, sx, root, 80);
                    hit(t + e + sx, sx, root + 12, 84);
                }
                break;
            case Bass::Sync:
                for (int t = 0; t < len; t += kBar) {
                    // The four hits last 3, 2, 1 and 2 eighths, which together make the bar of
                    // eight.
                    hit(t, 3 * e, root, 112);
                    hit(t + 3 * e, 2 * e, root, 96);
                    hit(t + 5 * e, e, root + 7, 88);
                    hit(t + 6 * e, 2 * e, root + 12, 96);
                }
                break;
            case Bass::Walk: {
                const int steps[4] = {0, 7, 12, 7};
                for (int t = 0, i = 0; t < len; t += q, ++i) hit(t, q, root + steps[i % 4], metric_velocity(t));
                break;
            }
            case Bass::Long:
                for (int t = 0; t < len; t += 2 * q) hit(t, 2 * q, root, 104);
                break;
            case Bass::Offbeat:
                for (int t = 0, i = 0; t < len; t += e, ++i) hit(t, sx, root + (i % 2 ? 12 : 0), i % 2 ? 92 : 108);
                break;
            case Bass::Drive:
                for (int t = 0, i = 0; t < len; t += e, ++i) hit(t, e, root + (i % 4 == 3 ? 12 : 0), metric_velocity(t));
                break;
        }
    }

    // The chord is taken by value because a note may be added to it. Figures step through it from
    // low to high and repeat until the segment is full.
    void arp_figure(Arp style, int64_t start, int len, std::vector<int> v) {
        if (v.empty()) return;
        // A triad gets its lowest note again an octave up, so 55, 60, 64 gains 67 and fills a beat
        // of 16ths. A two-note chord grows to three, the fewest that Tri12 needs for its v[i % 3].
        if (v.size() < 4) v.push_back(v[0] + 12);
        const int n = static_cast<int>(v.size());
        const float gate = track.arp.gate;
        auto hit = [&](int off, int dur, int note, int vel) {
            if (off >= len) return;
            dur = std::min(dur, len - off);
            add(start + off, held(dur, gate), note, kArp, vel);
        };
        const int e = kBar / 8, q = kBar / 4, sx = kBar / 16;
        switch (style) {
            case Arp::None: break;
            case Arp::Up16:
                for (int t = 0, i = 0; t < len; t += sx, ++i) hit(t, sx, v[i % n], metric_velocity(t));
                break;
            case Arp::Down16:
                for (int t = 0, i = 0; t < len; t += sx, ++i) hit(t, sx, v[n - 1 - i % n], metric_velocity(t));
                break;
            case Arp::UpDown16: {
                // The end notes are played once per cycle. Four notes give a cycle of 6 with
                // indexes 0, 1, 2, 3, 2, 1; the last two come from cyc - k.
                const int cyc = 2 * n - 2;
                for (int t = 0, i = 0; t < len; t += sx, ++i) {
                    int k = i % cyc;
                    hit(t, sx, v[k < n ? k : cyc - k], metric_velocity(t));
                }
                break;
            }
            case Arp::Up8:
                for (int t = 0, i = 0; t < len; t += e, ++i) hit(t, e, v[i % n], metric_velocity(t));
                break;
            case Arp::Broken8: {
                const int idx[4] = {0, 2, 1, 2};
                // The index is capped at the top note so the pattern can't run past a short chord.
                for (int t = 0, i = 0; t < len; t += e, ++i) hit(t, e, v[std::min(idx[i % 4], n - 1)], metric_velocity(t));
                break;
            }
            case Arp::Tri12: {
                // Twelve steps a bar are 16 ticks each, three to a beat, and the first of each
                // three is accented.
                const int tr = kBar / 12;
                for (int t = 0, i = 0; t < len; t += tr, ++i) hit(t, tr, v[i % 3], t % q == 0 ? 100 : 80);
                break;
            }
            case Arp::Stab:
                // Chords at eighths 0, 3 and 6 of the bar. The top note is left out, which for a
                // triad is the octave added above.
                for (int t = 0; t < len; t += kBar)
                    for (int off : {0, 3 * e, 6 * e})
                        for (int k = 0; k < n - 1; ++k) hit(t + off, e, v[k], off == 0 ? 104 : 92);
                break;
            case Arp::Off8:
                for (int t = e; t < len; t += q)
                    for (int k = 0; k < n - 1; ++k) hit(t, sx + sx / 2, v[k], 88);
                break;
            case Arp::Bell4: {
                const int idx[4] = {0, 2, 1, 3};
                // With only three notes, index 3 wraps to the lowest one.
                for (int t = 0, i = 0; t < len; t += q, ++i) hit(t, q, v[idx[i % 4] % n] + 12, metric_velocity(t));
                break;
            }
        }
    }

    // Each lane is a drum letter, a colon and one character per step, spread evenly over the bar.
    // A faulty lane is reported and skipped while the others still play.
    void drum_bar(const DrumPattern& p, int64_t base, const std::string& where) {
        for (auto lane : split(p.lanes)) {
            // Requiring three characters guarantees at least one step, so the modulo by n below
            // can't divide by zero.
            if (lane.size() < 3 || lane[1] != ':') {
                err += "bad drum lane" + where + "; ";
                continue;
            }
            Drum d;
            switch (lane[0]) {
                case 'k': d = kKick; break;
                case 's': d = kSnare; break;
                case 'h': d = kHat; break;
                case 'o': d = kOpenHat; break;
                case 'c': d = kCrash; break;
                case 't': d = kTomHi; break;
                case 'm': d = kTomLo; break;
                case 'p': d = kClap; break;
                case 'r': d = kRim; break;
                // This continue belongs to the lane loop, so d is always set by the time the hits
                // are read.
                default: err += "bad drum lane" + where + "; "; continue;
            }
            auto hits = lane.substr(2);
            const int n = static_cast<int>(hits.size());
            // Steps must be whole ticks: 16 steps are 12 ticks each and 12 steps are 16, but 10
            // steps are refused.
            if (kBar % n != 0) {
                err += "drum lane of " + std::to_string(n) + " steps" + where + "; ";
                continue;
            }
            const int step = kBar / n;
            for (int i = 0; i < n; ++i) {
                int vel = hits[i] == 'X' ? 127 : hits[i] == 'x' ? 100 : hits[i] == 'g' ? 52 : 0;
                // Any character other than X, x or g is a silent step. Without the test, add would
                // raise its 0 to velocity 1 and sound it.
                if (vel) add(base + i * step, step, d, kDrums, vel);
            }
        }
    }
};

}  // namespace

// Always returns a song, even when the text has faults: bad parts are left out and described in
// the error text. `error` may be null; otherwise it is overwritten, and ends up empty when nothing
// was found.
Song compile_track(const Track& track, std::string* error) {
    std::string err;
    Song song;
    song.name = track.name;
    song.track = track;
    Builder b{track, err, {}};

    auto order = split(track.order);
    if (order.empty()) err += "empty order; ";
    if (track.loop_from < 0 || track.loop_from >= static_cast<int>(order.size())) err += "loop start outside the order; ";
    int64_t tick = 0, loop_tick = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        const Section* s = nullptr;
        for (const auto& sec : track.sections)
            if (order[i] == sec.name) s = &sec;
        if (!s) {
            // An unknown name takes up no time, so the sections after it close the gap.
            err += "no section '" + std::string(order[i]) + "'; ";
            continue;
        }
        // loop_from counts entries of the order, not of the section list. The tick is noted before
        // this section's bars are added, so the loop starts at its beginning.
        if (static_cast<int>(i) == track.loop_from) loop_tick = tick;
        b.section(*s, tick);
        tick += static_cast<int64_t>(s->bars) * kBar;
        song.bars += s->bars;
    }

    // Ticks to samples: 48 ticks a beat.
    const int64_t bpm = std::max(track.bpm, 1);
    // Converts an absolute tick, multiplying before dividing, so each position is rounded once and
    // errors don't build up along the song. At 120 bpm, 48 ticks come to kRate / 2 samples, half a
    // second.
    auto at = [bpm](int64_t t) { return t * 60 * kRate / (bpm * (kTicksPerWhole / 4)); };
    // The player moves through the events with a single forward index and the loop search below is
    // binary, so both need them in time order. A stable sort keeps notes on the same tick in the
    // order they were added.
    std::stable_sort(b.ticks.begin(), b.ticks.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    song.events.reserve(b.ticks.size());
    for (auto& [t, e] : b.ticks) {
        NoteEvent ev = e;
        ev.start = at(t);
        // Taken as the difference of two converted positions, so a note ends on the sample where
        // its end tick falls. At least one sample is needed because the player releases a key only
        // while its countdown is above zero.
        ev.length = static_cast<int32_t>(std::max<int64_t>(1, at(t + e.length) - at(t)));
        song.events.push_back(ev);
        song.notes_per_channel[ev.channel]++;
    }
    song.end = at(tick);
    song.loop_start = at(loop_tick);
    // The first event at or after the loop start, so notes that fall exactly on the loop point
    // play again on each pass.
    song.loop_event = static_cast<size_t>(
        std::lower_bound(song.events.begin(), song.events.end(), song.loop_start,
                         [](const NoteEvent& e, int64_t s) { return e.start < s; }) -
        song.events.begin());
    // Kept between one sample and one second, the size of the player's echo buffers.
    song.echo_samples = static_cast<int>(std::clamp<int64_t>(
        static_cast<int64_t>(track.echo_beats * 60.f * kRate / static_cast<float>(bpm)), 1, kRate));
    if (song.loop_start >= song.end) err += "nothing to loop; ";
    if (error) *error = err;
    return song;
}

// The first call compiles all the tracks, and later calls return the same list. It is never
// changed afterwards, so pointers into it stay valid while the program runs.
const std::vector<Song>& songs() {
    static const std::vector<Song> all = [] {
        std::vector<Song> v;
        // No error text is asked for, so a faulty track is still listed, without its bad parts.
        for (auto list : {stage_tracks(), other_tracks()})
            for (const auto& track : list) v.push_back(compile_track(track, nullptr));
        return v;
    }();
    return all;
}

// Returns the first match or null. MusicPlayer::start accepts null and then plays nothing.
const Song* find_song(std::string_view name) {
    for (const auto& s : songs())
        if (s.name == name) return &s;
    return nullptr;
}

}  // namespace sw::sound
