/*
 * Compiles tracks written as text into lists of timed notes, and synthesises those lists block by
 * block. compile_track() walks a track's order of sections, lets Builder write each one as notes
 * in ticks, then sorts them and converts ticks to samples; problems in the text are gathered in a
 * string while the rest still compiles. songs() keeps the results for the whole run, and a
 * MusicPlayer borrows a Song by pointer. Its render() starts the events that are due and cuts
 * blocks at the next one, so that notes begin on their exact sample, while render_block() runs
 * oscillators, filters, envelopes and echo in that order.
 */
#include "sound/music.hpp"

#include <algorithm>
#include <cstring>
#include <map>
#include <sstream>

namespace sw::sound {

namespace {

// At 48 ticks a beat a bar is 192 ticks, a 16th 12 and a 32nd 6.
constexpr int kBar = kTicksPerWhole;  // every track is in 4/4

// Runs of separators yield no empty tokens, which lets parse_line() read tok[0] unchecked.
// Newlines and tabs separate whatever sep is. The results are views into s, so the text must
// outlive them.
std::vector<std::string_view> split(std::string_view s, char sep = ' ') {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == sep || s[i] == '\n' || s[i] == '\t')) ++i;
        size_t j = i;
        while (j < s.size() && s[j] != sep && s[j] != '\n' && s[j] != '\t') ++j;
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
            // A count that is missing, zero or unreadable becomes 1, so a token is not lost:
            // "Am*0" still gives one "Am".
            times = std::max(1, std::atoi(std::string(tok.substr(star + 1)).c_str()));
            tok = tok.substr(0, star);
        }
        for (int i = 0; i < times; ++i) out.push_back(tok);
    }
    return out;
}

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

struct Note {
    int tick;  // from the start of the line
    int dur;
    int pitch;  // MIDI
};

// One line of the lead language. Returns the notes; `length` gets the ticks it spans.
std::vector<Note> parse_line(std::string_view text, int& length, std::string& err) {
    std::vector<Note> notes;
    // Octave and length carry over from note to note until changed: in "c5:8 d e" all three notes
    // are eighths in octave 5.
    int tick = 0, octave = 5, dur = kBar / 4;
    for (auto tok : split(text)) {
        if (tok == "|") {
            // A bar line takes no time; it only checks that the notes so far fill whole bars.
            if (tick % kBar != 0) err += "bar line at tick " + std::to_string(tick) + " off the bar; ";
            continue;
        }
        size_t i = 0;
        int pitch = -1;
        bool rest = false;
        if (tok[0] == 'r') {
            rest = true;
            i = 1;
        } else {
            int pc = pitch_class(tok[0]);
            if (pc < 0) {
                err += "bad token '" + std::string(tok) + "'; ";
                // A bad token adds no ticks, so the section's span check usually reports the line
                // as well.
                continue;
            }
            i = 1;
            // The first letter is the note and a following 'b' is a flat, so "bb" is B flat. "cb5"
            // gives -1 here and 12 * 6 - 1 = 71 below, the B under c5, with no wrapping needed.
            if (i < tok.size() && tok[i] == '#') pc += 1, ++i;
            else if (i < tok.size() && tok[i] == 'b') pc -= 1, ++i;
            if (i < tok.size() && tok[i] >= '0' && tok[i] <= '9') octave = tok[i++] - '0';
            pitch = 12 * (octave + 1) + pc;
        }
        if (i < tok.size()) {
            if (tok[i] != ':') {
                err += "bad token '" + std::string(tok) + "'; ";
                continue;
            }
            ++i;
            // Tied lengths add up: "c:4.+8" is 48 + 24 for the dotted quarter plus 24 for the
            // eighth, 96 ticks.
            int total = 0;
            while (i < tok.size()) {
                size_t j = i;
                while (j < tok.size() && tok[j] >= '0' && tok[j] <= '9') ++j;
                int n = std::atoi(std::string(tok.substr(i, j - i)).c_str());
                // Only lengths that divide the bar exactly are accepted, so ticks stay whole: 12
                // gives a triplet eighth of 16 ticks, 5 is an error. The n <= 0 test must come
                // first, as it guards the division.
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
            // With nothing usable after the colon the previous length stays in force.
            if (total > 0) dur = total;
        }
        // A rest moves time on and changes the carried length, but writes no note.
        if (!rest) notes.push_back({tick, dur, pitch});
        tick += dur;
    }
    length = tick;
    return notes;
}

struct Chord {
    int root = 0;                  // pitch class
    int bass = 0;                  // pitch class of the bass note
    std::vector<int> intervals;    // above the root
};

// Reads a root, an accidental, a quality and an optional slash bass. "F#m7/C#" gives root 6, bass
// 1 and the intervals 0, 3, 7, 10. On false, c may be half filled and must be dropped.
bool parse_chord(std::string_view tok, Chord& c) {
    int pc = pitch_class(tok.empty() ? '?' : tok[0]);
    if (pc < 0 || !(tok[0] >= 'A' && tok[0] <= 'G')) return false;
    size_t i = 1;
    if (i < tok.size() && tok[i] == '#') pc += 1, ++i;
    else if (i < tok.size() && tok[i] == 'b') pc -= 1, ++i;
    // Adding 12 first keeps the remainder from going negative: Cb is -1 and becomes 11.
    c.root = (pc + 12) % 12;
    c.bass = c.root;
    std::string_view rest = tok.substr(i);
    if (auto slash = rest.find('/'); slash != std::string_view::npos) {
        std::string_view b = rest.substr(slash + 1);
        // The slash part is cut off before the lookup, since the table below knows bare qualities
        // only.
        rest = rest.substr(0, slash);
        int bp = pitch_class(b.empty() ? '?' : b[0]);
        if (bp < 0) return false;
        if (b.size() > 1 && b[1] == '#') bp += 1;
        else if (b.size() > 1 && b[1] == 'b') bp -= 1;
        c.bass = (bp + 12) % 12;
    }
    // Semitones above the root, in rising order; 14 is the ninth, an octave above the second.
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
    // Tries every inversion in ten octaves and keeps the one whose mean pitch is nearest. For C
    // major around 60 the second inversion wins: 55, 60, 64 has a mean of 59.67, while root
    // position 60, 64, 67 has 63.67. Successive chords thus stay in one register.
    const int n = static_cast<int>(c.intervals.size());
    std::vector<int> best;
    double best_dist = 1e9;
    for (int inv = 0; inv < n; ++inv) {
        std::vector<int> v;
        // Inversion inv lifts the chord's first inv notes by an octave, so the result needs
        // sorting again.
        for (int k = 0; k < n; ++k) v.push_back(c.root + c.intervals[k] + (k < inv ? 12 : 0));
        std::sort(v.begin(), v.end());
        for (int oct = 0; oct < 10; ++oct) {
            double mean = 0;
            for (int p : v) mean += p + 12 * oct;
            mean /= n;
            double dist = std::abs(mean - center);
            // The small margin lets the first candidate win a tie, rather than leaving it to
            // rounding.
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
    // C++ remainders take the sign of the dividend, hence the second + 12 and % 12. For pc 0 and
    // center 40: -34 % 12 is -10, which becomes 2, and 34 + 2 = 36.
    int p = center - 6 + ((pc - (center - 6)) % 12 + 12) % 12;
    return p;
}

uint8_t metric_velocity(int tick) {
    // Tested from the coarsest grid to the finest, because a bar start is also a beat and an
    // eighth.
    if (tick % kBar == 0) return 112;
    if (tick % (kBar / 4) == 0) return 98;
    if (tick % (kBar / 8) == 0) return 86;
    return 76;
}

// Collects the notes of all sections in ticks. It holds references to the track and to the error
// text, so both must outlive it.
struct Builder {
    const Track& track;
    std::string& err;
    std::vector<std::pair<int64_t, NoteEvent>> ticks;  // start tick, event (length in ticks)

    // At this stage start and length are still ticks; compile_track() turns them into samples. The
    // clamp keeps a velocity of at least 1 after callers have subtracted from it.
    void add(int64_t tick, int dur, int note, Channel ch, int vel) {
        if (dur <= 0) return;
        NoteEvent e;
        e.start = tick;
        e.length = dur;
        e.note = static_cast<int16_t>(note);
        e.channel = ch;
        e.velocity = static_cast<uint8_t>(std::clamp(vel, 1, 127));
        ticks.push_back({tick, e});
    }

    // How long the key is held for a note written `dur` long: the gap never exceeds a 16th.
    static int held(int dur, float gate) {
        // With a gate of 0.5 a quarter of 48 ticks would be held for 24, but the gap may be 12 at
        // most, so it is held for 36. A 16th is held for 6, the plain gate.
        int g = static_cast<int>(dur * gate);
        return std::max(g, dur - kBar / 16);
    }

    // The scale lists semitones above the key, so the key is taken off and the result folded into
    // 0 to 11, for negative differences too.
    bool in_scale(int p) const {
        int pc = ((p - track.key) % 12 + 12) % 12;
        return std::find(track.scale.begin(), track.scale.end(), pc) != track.scale.end();
    }
    // The search ends only if the scale has at least one degree from 0 to 11.
    int scale_below(int p) const {
        int q = p - 1;
        while (!in_scale(q)) --q;
        return q;
    }
    // A note `steps` scale degrees below p. A note outside the scale is nearly always a leading
    // tone over a major chord, where the chord's own third or sixth below is the consonant one.
    int harmony(int p, int steps) const {
        // Two steps down is a third and five a sixth. In a scale without G sharp, 68 with two
        // steps gives 64, the E below it, and with five steps 59, the B: both belong to E major.
        if (!in_scale(p)) {
            if (steps == 2) return p - 4;
            if (steps == 5) return p - 9;
            // Other intervals first drop to the nearest scale note, which uses up one step.
            p = scale_below(p);
            --steps;
        }
        for (int i = 0; i < steps; ++i) p = scale_below(p);
        return p;
    }

    // Writes one section starting at tick base: chords first, since the accompaniment is built
    // from them, then melody, accompaniment and drums. Errors are noted and the rest of the
    // section still goes in.
    void section(const Section& s, int64_t base) {
        const std::string where = " in section " + s.name;
        const int span = s.bars * kBar;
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
            // "C_G" gives two halves of 96 ticks. A count that does not divide 192 rounds down:
            // five parts take 38 ticks each and leave 2 silent.
            int plen = parts.empty() ? kBar : kBar / static_cast<int>(parts.size());
            for (size_t k = 0; k < parts.size(); ++k) {
                Chord c;
                if (!parse_chord(parts[k], c)) {
                    err += "bad chord '" + std::string(parts[k]) + "'" + where + "; ";
                    // A bad chord leaves its place in the bar without accompaniment; later chords
                    // keep their position, as it is worked out from b and k.
                    continue;
                }
                // The 120 keeps the sum positive for downward transposition: root 0 moved by -3 is
                // 117, and 117 % 12 is 9.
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
                // The harmony is found among the written pitches and transposed afterwards, so
                // in_scale() compares like with like. A written counter line replaces it, as both
                // use the kSecond channel.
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
            // The bass follows the slash note if there is one, while arpeggio and pad are voiced
            // from the root.
            const int root = place(g.chord.bass, track.bass.center);
            bass_figure(s.bass, g.start, g.len, root);
            if (s.arp != Arp::None) arp_figure(s.arp, g.start, g.len, voice_chord(g.chord, track.arp.center));
            if (s.pad) {
                // Hold a chord over the following segments that repeat it.
                size_t sj = si;
                int len = g.len;
                // C, C, F gives one pad chord of two bars, then F. The bass is not compared, so C
                // and C/E also merge.
                while (sj + 1 < segs.size() && segs[sj + 1].chord.root == g.chord.root &&
                       segs[sj + 1].chord.intervals == g.chord.intervals)
                    len += segs[++sj].len;
                bool continues = si > 0 && segs[si - 1].chord.root == g.chord.root &&
                                 segs[si - 1].chord.intervals == g.chord.intervals;
                // A segment that repeats the one before is already covered by the earlier, longer
                // note. The pad lets go a 32nd before the harmony changes.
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
                // "-" stands for a bar without drums.
                if (names[b] == "-") continue;
                const DrumPattern* pat = nullptr;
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
        // Figures are written for whole bars and trimmed here to the chord's segment. Bass::Sync
        // over a half bar of 96 ticks keeps its first note of 72, cuts the second from 48 to 24
        // and drops the other two.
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
                    // An eighth and two 16ths fill the beat, the last one an octave up.
                    hit(t, e, root, 108);
                    hit(t + e, sx, root, 80);
                    hit(t + e + sx, sx, root + 12, 84);
                }
                break;
            case Bass::Sync:
                for (int t = 0; t < len; t += kBar) {
                    // Lengths of 3, 2, 1 and 2 eighths add up to the bar's eight.
                    hit(t, 3 * e, root, 112);
                    hit(t + 3 * e, 2 * e, root, 96);
                    hit(t + 5 * e, e, root + 7, 88);
                    hit(t + 6 * e, 2 * e, root + 12, 96);
                }
                break;
            case Bass::Walk: {
                // Root, fifth, octave, fifth, one to a beat.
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

    void arp_figure(Arp style, int64_t start, int len, std::vector<int> v) {
        if (v.empty()) return;
        // A triad gets its lowest note again an octave up: 55, 60, 64 gains 67. A two-note chord
        // grows to three, which Tri12 and Broken8 rely on. v is taken by value because of this
        // change.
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
                // Up and back without repeating either end: four notes make a cycle of 6, with
                // indices 0 1 2 3 2 1.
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
                for (int t = 0, i = 0; t < len; t += e, ++i) hit(t, e, v[std::min(idx[i % 4], n - 1)], metric_velocity(t));
                break;
            }
            case Arp::Tri12: {
                // 16 ticks, so three notes to a beat, the first of them accented.
                const int tr = kBar / 12;
                for (int t = 0, i = 0; t < len; t += tr, ++i) hit(t, tr, v[i % 3], t % q == 0 ? 100 : 80);
                break;
            }
            case Arp::Stab:
                // Chords fall at ticks 0, 72 and 144 of the bar. The loop to n - 1 leaves out the
                // top note, which for a triad is the octave added above.
                for (int t = 0; t < len; t += kBar)
                    for (int off : {0, 3 * e, 6 * e})
                        for (int k = 0; k < n - 1; ++k) hit(t + off, e, v[k], off == 0 ? 104 : 92);
                break;
            case Arp::Off8:
                // Starts an eighth in and moves by beats, so the chords land between the beats at
                // 24, 72, 120 and 168.
                for (int t = e; t < len; t += q)
                    for (int k = 0; k < n - 1; ++k) hit(t, sx + sx / 2, v[k], 88);
                break;
            case Arp::Bell4: {
                const int idx[4] = {0, 2, 1, 3};
                // Played an octave up; with three notes in v the index 3 wraps round to the
                // lowest.
                for (int t = 0, i = 0; t < len; t += q, ++i) hit(t, q, v[idx[i % 4] % n] + 12, metric_velocity(t));
                break;
            }
        }
    }

    void drum_bar(const DrumPattern& p, int64_t base, const std::string& where) {
        for (auto lane : split(p.lanes)) {
            // A lane is a letter, a colon and at least one step. Refusing shorter ones also keeps
            // n below from being 0.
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
                default: err += "bad drum lane" + where + "; "; continue;
            }
            auto hits = lane.substr(2);
            // The number of characters sets the grid: 16 steps are 12 ticks apart, 12 steps are 16
            // apart. Lanes of one pattern may use different grids.
            const int n = static_cast<int>(hits.size());
            if (kBar % n != 0) {
                err += "drum lane of " + std::to_string(n) + " steps" + where + "; ";
                continue;
            }
            const int step = kBar / n;
            for (int i = 0; i < n; ++i) {
                // X is an accent, x a normal hit, g a soft one; other characters are silent steps.
                int vel = hits[i] == 'X' ? 127 : hits[i] == 'x' ? 100 : hits[i] == 'g' ? 52 : 0;
                if (vel) add(base + i * step, step, d, kDrums, vel);
            }
        }
    }
};

}  // namespace

// Returns a Song even when the text has errors, with the faulty parts left out; a caller that
// wants to know passes error, which is then overwritten.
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
            // An unknown section takes no time, so the sections after it move earlier.
            err += "no section '" + std::string(order[i]) + "'; ";
            continue;
        }
        // Taken before tick moves on, so the loop returns to the beginning of that section.
        if (static_cast<int>(i) == track.loop_from) loop_tick = tick;
        b.section(*s, tick);
        tick += static_cast<int64_t>(s->bars) * kBar;
        song.bars += s->bars;
    }

    // Ticks to samples: 48 ticks a beat.
    const int64_t bpm = std::max(track.bpm, 1);
    // Multiplies before dividing to keep precision: 48 ticks at 120 bpm are 48 * 60 * 48000 / (120
    // * 48) = 24000 samples. Each position is worked out from tick 0, so rounding does not pile up
    // over a long track.
    auto at = [bpm](int64_t t) { return t * 60 * kRate / (bpm * (kTicksPerWhole / 4)); };
    // Sections write channel after channel, so the events need sorting by time; a stable sort
    // keeps notes of the same tick in the order they were added.
    std::stable_sort(b.ticks.begin(), b.ticks.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    song.events.reserve(b.ticks.size());
    for (auto& [t, e] : b.ticks) {
        NoteEvent ev = e;
        ev.start = at(t);
        // The difference of two rounded positions, so the end lands where a note starting on that
        // tick would. At least 1, because voice_out() releases the key only if gate_left was above
        // 0.
        ev.length = static_cast<int32_t>(std::max<int64_t>(1, at(t + e.length) - at(t)));
        song.events.push_back(ev);
        song.notes_per_channel[ev.channel]++;
    }
    song.end = at(tick);
    song.loop_start = at(loop_tick);
    // The first event at or after the loop point. The search relies on the events being sorted by
    // start.
    song.loop_event = static_cast<size_t>(
        std::lower_bound(song.events.begin(), song.events.end(), song.loop_start,
                         [](const NoteEvent& e, int64_t s) { return e.start < s; }) -
        song.events.begin());
    // 0.75 beats at 120 bpm are 18000 samples. The upper bound matches the kRate samples
    // MusicPlayer allocates for each echo line.
    song.echo_samples = static_cast<int>(std::clamp<int64_t>(
        static_cast<int64_t>(track.echo_beats * 60.f * kRate / static_cast<float>(bpm)), 1, kRate));
    if (song.loop_start >= song.end) err += "nothing to loop; ";
    if (error) *error = err;
    return song;
}

// Compiled once, on the first call, which therefore takes longer. The vector is not changed
// afterwards, so the pointers find_song() gives out stay valid.
const std::vector<Song>& songs() {
    static const std::vector<Song> all = [] {
        std::vector<Song> v;
        for (auto list : {stage_tracks(), other_tracks()})
            for (const auto& track : list) v.push_back(compile_track(track, nullptr));
        return v;
    }();
    return all;
}

const Song* find_song(std::string_view name) {
    for (const auto& s : songs())
        if (s.name == name) return &s;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// The real-time synthesiser.

namespace {

// One sounding note. freq slides towards target when the instrument glides; p1, p2 and pm are the
// phases, in cycles, of the two oscillators and the modulator; fenv is the filter envelope,
// falling from 1.
struct SynthVoice {
    bool on = false;
    uint8_t channel = 0;
    int note = 60;
    float freq = 440, target = 440;
    float ratio2 = 1;
    float p1 = 0, p2 = 0, pm = 0;
    Adsr env;
    float fenv = 0;
    float fm_idx = 0;
    float amp = 0;
    float gl = 1, gr = 1;
    // Samples until the key is released; 0 once it has been.
    int32_t gate_left = 0;
    // Stamped from a rising counter, so the smallest value is the oldest note.
    uint32_t age = 0;
    int64_t t = 0;
    float vib_phase = 0;
    Svf filter;
    Noise noise;
};

// One drum hit: a sine whose pitch slides from f towards fe, plus filtered noise. tone and nz are
// their present levels, and nz0 the noise level that a clap's repeats return to.
struct DrumVoice {
    bool on = false;
    uint8_t kind = 0;
    float f = 0, fe = 0, sweep = 0;
    float phase = 0;
    float tone = 0, tone_coef = 0;
    float nz = 0, nz0 = 0, nz_coef = 0;
    int filter_mode = 0;  // 0 low, 1 band, 2 high
    int bursts = 0;
    int32_t t = 0;
    uint32_t age = 0;
    float gl = 1, gr = 1;
    Svf filter;
    Noise noise;
};

// Low-passes up to four buffers at once, each through its own filter. One filter is a chain
// from sample to sample; four independent chains keep the CPU busy while each waits.
void svf_lp4(Svf* const* f, float* const* buf, int count, int n) {
    // The same arithmetic as the low pass in Svf::tick(), so a change to one belongs in the other.
    // State is worked on in local arrays and written back at the end for the real filters.
    float ic1[4] = {}, ic2[4] = {}, a1[4] = {}, a2[4] = {}, a3[4] = {};
    float spare[MusicPlayer::kBlock] = {};
    float* b[4];
    for (int l = 0; l < 4; ++l) {
        // Unused lanes run on a silent buffer with zero coefficients, so the inner loop keeps its
        // fixed count of four.
        b[l] = l < count ? buf[l] : spare;
        if (l < count) ic1[l] = f[l]->ic1, ic2[l] = f[l]->ic2, a1[l] = f[l]->a1, a2[l] = f[l]->a2, a3[l] = f[l]->a3;
    }
    for (int i = 0; i < n; ++i)
        for (int l = 0; l < 4; ++l) {
            const float v3 = b[l][i] - ic2[l];
            const float v1 = a1[l] * ic1[l] + a2[l] * v3;
            const float v2 = ic2[l] + a2[l] * ic1[l] + a3[l] * v3;
            ic1[l] = 2.f * v1 - ic1[l];
            ic2[l] = 2.f * v2 - ic2[l];
            b[l][i] = v2;
        }
    for (int l = 0; l < count; ++l) f[l]->ic1 = ic1[l], f[l]->ic2 = ic2[l];
}

}  // namespace

struct MusicPlayer::Impl {
    const Song* song = nullptr;
    bool loop = false;
    // Index of the first event that has not been started yet.
    size_t next = 0;
    bool tail = false;
    int64_t tail_left = 0;
    uint32_t age = 0;
    static constexpr int kMaxVoices = 28;
    std::array<SynthVoice, kMaxVoices> v;
    float vbuf[kMaxVoices][kBlock];
    SynthVoice* order[kMaxVoices];
    std::array<DrumVoice, 10> d;
    // For each channel, the index in v of the voice started last, or -1; start() must set the -1,
    // as 0 is a real voice.
    std::array<int, kChannels> mono{};
    std::array<uint32_t, kChannels> count{};
    std::vector<float> echo_l, echo_r;
    int echo_len = 1, echo_idx = 0;
    float echo_lp_l = 0, echo_lp_r = 0;
    float bl[kBlock], br[kBlock], bs[kBlock];

    const Instrument& inst(int ch) const {
        const Track& s = song->track;
        switch (ch) {
            case kLead: return s.lead;
            case kSecond: return s.second;
            case kArp: return s.arp;
            case kBass: return s.bass;
            default: return s.pad;
        }
    }

    // Looks for a voice in this order: the channel's own if it plays one note at a time, the
    // channel's oldest if it is at its limit, a free one, the quietest in release, and finally the
    // oldest of all.
    void trigger(const NoteEvent& e) {
        if (e.channel == kDrums) return drum(e);
        const Instrument& in = inst(e.channel);
        SynthVoice* sv = nullptr;
        bool legato = false;
        // The remembered voice may have ended or been taken by another channel since, so both are
        // checked.
        if (in.poly <= 1 && mono[e.channel] >= 0 && v[mono[e.channel]].on && v[mono[e.channel]].channel == e.channel) {
            sv = &v[mono[e.channel]];
            // With glide, a note that takes over a sounding voice slides from the old pitch and
            // keeps its vibrato running.
            legato = in.glide > 0;
        }
        if (!sv) {
            int used = 0;
            SynthVoice* oldest_same = nullptr;
            for (auto& x : v)
                if (x.on && x.channel == e.channel) {
                    ++used;
                    if (!oldest_same || x.age < oldest_same->age) oldest_same = &x;
                }
            // Voices in release still count, so an instrument with poly 4 does not spread over
            // more than four voices.
            if (used >= std::max(in.poly, 1)) sv = oldest_same;
        }
        if (!sv)
            for (auto& x : v)
                if (!x.on) {
                    sv = &x;
                    break;
                }
        if (!sv) {  // every voice busy: take the quietest released one, else the oldest
            for (auto& x : v)
                if (x.env.stage == Adsr::Release && (!sv || x.env.level < sv->env.level)) sv = &x;
            if (!sv)
                for (auto& x : v)
                    if (!sv || x.age < sv->age) sv = &x;
        }
        // Read before on is set. A voice taken over while sounding keeps its phases and filter
        // state, since resetting them would make the wave jump.
        const bool fresh = !sv->on;
        sv->on = true;
        sv->channel = e.channel;
        sv->note = e.note;
        sv->target = midi_hz(static_cast<float>(e.note));
        if (!legato) sv->freq = sv->target;
        // Semitones and cents together: 12 semitones and 7 cents give 2^(1207 / 1200), about 2.008
        // times the first oscillator.
        sv->ratio2 = std::exp2((in.semis2 * 100.f + in.detune) / 1200.f);
        if (fresh) {
            sv->p1 = 0;
            sv->p2 = 0.37f;  // a fixed offset so stacked oscillators don't start phase-locked
            sv->pm = 0;
            sv->filter.reset();
            sv->noise = Noise(0x1234567u + e.note * 7919u);
        }
        sv->env.setup(in.a, in.d, in.s, in.r);
        sv->env.gate_on();
        if (!legato) sv->t = 0;
        sv->fenv = 1.f;
        sv->fm_idx = in.fm_index;
        const float vel = e.velocity / 127.f;
        // Velocity 127 gives the full volume, and the softest notes still about 35% of it.
        sv->amp = in.volume * (0.35f + 0.65f * vel);
        float pan = in.pan;
        // Every second arpeggio note swaps sides, so the figure moves between left and right.
        if (e.channel == kArp && (count[kArp] & 1)) pan = -pan;
        sv->gl = std::min(1.f, 1.f - pan);
        sv->gr = std::min(1.f, 1.f + pan);
        sv->gate_left = e.length;
        sv->age = ++age;
        count[e.channel]++;
        mono[e.channel] = static_cast<int>(sv - v.data());
    }

    void drum(const NoteEvent& e) {
        const DrumKit& k = song->track.kit;
        DrumVoice* dv = nullptr;
        for (auto& x : d)
            if (!x.on) {
                dv = &x;
                break;
            }
        // All ten busy: the oldest hit gives way.
        if (!dv)
            for (auto& x : d)
                if (!dv || x.age < dv->age) dv = &x;
        *dv = DrumVoice{};
        dv->on = true;
        dv->kind = static_cast<uint8_t>(e.note);
        dv->age = ++age;
        // age makes repeated hits differ, and because start() sets it back to 0 a track still
        // renders the same each time.
        dv->noise = Noise(0xC0FFEEu + static_cast<uint32_t>(e.note) * 104729u + age * 13u);
        const float vel = e.velocity / 127.f * k.volume;
        // Starts at f0 and approaches f1 exponentially. sweep_s is a time constant, while decay_s
        // is the time to fall by 60 dB.
        auto tone = [&](float f0, float f1, float sweep_s, float decay_s, float level) {
            dv->f = f0;
            dv->fe = f1;
            dv->sweep = std::exp(-1.f / (sweep_s * kRate));
            dv->tone = level * vel;
            dv->tone_coef = decay_coef(decay_s);
        };
        auto noise = [&](int mode, float hz, float q, float decay_s, float level) {
            dv->filter_mode = mode;
            dv->filter.set(hz, q);
            dv->nz = dv->nz0 = level * vel;
            dv->nz_coef = decay_coef(decay_s);
        };
        float pan = 0;
        switch (e.note) {
            case kKick:
                // The body drops from kick_punch to kick_hz; a 12 ms burst of high-passed noise
                // adds the click.
                tone(k.kick_punch, k.kick_hz, 0.028f, k.kick_decay, 1.1f * k.kick_level);
                noise(2, 1800.f, 0.7f, 0.012f, 0.35f * k.kick_level);
                break;
            case kSnare:
                tone(k.snare_hz * 1.25f, k.snare_hz, 0.02f, 0.12f, k.snare_tone * k.snare_level);
                // More tone means less noise: a snare_tone of 0.5 leaves 0.75 of the noise.
                noise(1, k.snare_cut, 0.6f, k.snare_decay, (1.f - 0.5f * k.snare_tone) * k.snare_level);
                break;
            case kHat:
                noise(2, 7500.f, 0.8f, k.hat_decay, k.hat_level);
                pan = 0.3f;
                break;
            case kOpenHat:
                noise(2, 6500.f, 0.8f, k.open_decay, k.hat_level * 0.9f);
                pan = 0.3f;
                break;
            case kCrash:
                noise(2, 4200.f, 0.6f, 1.8f, k.crash_level);
                pan = -0.25f;
                break;
            case kTomHi:
                tone(k.tom_hz * 1.6f, k.tom_hz * 1.25f, 0.06f, 0.35f, k.tom_level);
                noise(0, 2500.f, 0.7f, 0.05f, 0.15f * k.tom_level);
                pan = -0.35f;
                break;
            case kTomLo:
                tone(k.tom_hz * 1.1f, k.tom_hz * 0.8f, 0.07f, 0.45f, k.tom_level);
                noise(0, 2000.f, 0.7f, 0.05f, 0.15f * k.tom_level);
                pan = 0.35f;
                break;
            case kClap:
                noise(1, 1300.f, 1.1f, 0.16f, k.clap_level);
                dv->bursts = 2;
                break;
            case kRim:
                tone(820.f, 800.f, 0.01f, 0.035f, 0.5f);
                noise(1, 3200.f, 1.5f, 0.015f, 0.4f);
                pan = -0.2f;
                break;
            // The voice was switched on above, so an unknown drum has to switch it off again.
            default: dv->on = false; return;
        }
        dv->gl = std::min(1.f, 1.f - pan);
        dv->gr = std::min(1.f, 1.f + pan);
    }

    // Pitch, filter tuning and oscillators of one voice into osc; true when it is filtered.
    bool voice_osc(SynthVoice& sv, float* osc, int n) {
        const Instrument& in = inst(sv.channel);
        if (in.glide > 0 && sv.freq != sv.target) {
            // Takes the block length into account, so the slide does not depend on how time is cut
            // up. After in.glide seconds about 6% of the distance is left, exp(-1 / 0.35).
            float g = std::exp(-static_cast<float>(n) / (in.glide * 0.35f * kRate));
            sv.freq = sv.target + (sv.freq - sv.target) * g;
            if (std::fabs(sv.freq - sv.target) < 0.01f) sv.freq = sv.target;
        }
        float f = sv.freq;
        if (in.vib_cents > 0) {
            const float start = in.vib_delay * kRate;
            if (sv.t > start) {
                // Once the delay is over the vibrato grows to full depth over a quarter of a
                // second.
                float depth = std::min(1.f, (sv.t - start) / (0.25f * kRate)) * in.vib_cents;
                f *= std::exp2(depth * sin_turns(sv.vib_phase) / 1200.f);
                sv.vib_phase = wrap01(sv.vib_phase + in.vib_hz * n / kRate);
            }
        }
        // Kept under half the sample rate; a step below 1 also means that one subtraction is
        // enough to wrap the phase.
        const float dt1 = std::min(f / kRate, 0.45f);
        const float dt2 = std::min(dt1 * sv.ratio2, 0.45f);
        // Divides the volume back out, leaving the velocity factor of 0.35 to 1, so softer notes
        // open the filter less.
        const float vel = sv.amp / std::max(in.volume, 1e-6f);
        // Everything is in octaves: with keytrack 1, note 72 doubles the cutoff, and env_oct 2 at
        // full envelope and velocity multiplies it by 4.
        const float cutoff = in.cutoff * std::exp2(in.keytrack * (sv.note - 60) / 12.f + in.env_oct * sv.fenv * vel);
        const bool filtered = in.cutoff < 16000.f;  // the FM voices run unfiltered
        if (filtered) sv.filter.set(cutoff, in.res);
        // The per-sample coefficient to the power n gives the same decay for one block of 64 as
        // for two of 32.
        sv.fenv *= std::pow(decay_coef(in.fdecay), static_cast<float>(n));
        std::fill(osc, osc + n, 0.f);
        if (in.fm_ratio > 0) {
            const float dtm = dt1 * in.fm_ratio;
            const float idx_coef = decay_coef(in.fm_decay);
            float idx = sv.fm_idx;
            for (int i = 0; i < n; ++i) {
                const float m = sin_turns(sv.pm) * idx;
                sv.pm += dtm;
                // With a high ratio the modulator can move more than one cycle per sample, so all
                // whole cycles are removed.
                if (sv.pm >= 1.f) sv.pm -= static_cast<float>(static_cast<int>(sv.pm));
                float q = sv.p1 + m;  // within (-2, 3): the index never passes 2
                // The cast truncates towards zero: 2.4 becomes 0.4, but -0.3 stays and needs the +
                // 1 below to become 0.7. sin_turns() expects 0 to 1.
                q -= static_cast<float>(static_cast<int>(q));
                if (q < 0.f) q += 1.f;
                osc[i] = sin_turns(q);
                sv.p1 += dt1;
                if (sv.p1 >= 1.f) sv.p1 -= 1.f;
                idx *= idx_coef;
            }
            sv.fm_idx = idx;
        } else {
            osc_block(in.w1, osc, n, sv.p1, dt1, 1.f, sv.noise);
            if (in.mix2 > 0) osc_block(in.w2, osc, n, sv.p2, dt2, in.mix2, sv.noise);
        }
        // osc_block() leaves the phase as it was for noise, so handing it p2 does not disturb the
        // second oscillator.
        if (in.noise > 0) osc_block(Wave::Noise, osc, n, sv.p2, 0.f, in.noise, sv.noise);
        return filtered;
    }

    // Envelope and panning of one voice, its filtered oscillators in osc, into the bus.
    void voice_out(SynthVoice& sv, const float* osc, int n) {
        const Instrument& in = inst(sv.channel);
        float env[kBlock];
        // The key is released partway through the block, exactly where the note ends.
        if (sv.gate_left > 0 && sv.gate_left <= n) {
            // With 20 samples left in a block of 64, the envelope runs 20 held and 44 released.
            const int k = sv.gate_left;
            sv.env.block(env, k);
            sv.env.gate_off();
            sv.env.block(env + k, n - k);
            sv.gate_left = 0;
        } else {
            sv.env.block(env, n);
            if (sv.gate_left > 0) sv.gate_left -= n;
        }
        // The echo send is mono and skips the pan.
        const float gl = sv.amp * sv.gl, gr = sv.amp * sv.gr, send = sv.amp * in.send;
        for (int i = 0; i < n; ++i) {
            const float out = osc[i] * env[i];
            bl[i] += out * gl;
            br[i] += out * gr;
            bs[i] += out * send;
        }
        sv.t += n;
        // The voice is freed when its envelope has died away, not when the key is released.
        if (!sv.env.active()) sv.on = false;
    }

    void render_drum(DrumVoice& dv, int n) {
        const float lvl = 0.5f;
        for (int i = 0; i < n; ++i) {
            float s = 0;
            // Parts below 1e-5, 100 dB under full scale, are skipped, which also lets the hit end.
            if (dv.tone > 1e-5f) {
                s += dv.tone * sin_turns(dv.phase);
                dv.phase += dv.f / kRate;
                if (dv.phase >= 1.f) dv.phase -= 1.f;
                dv.f = dv.fe + (dv.f - dv.fe) * dv.sweep;
                dv.tone *= dv.tone_coef;
            }
            if (dv.nz > 1e-5f) {
                float b, h;
                float lo = dv.filter.tick(dv.noise.next(), b, h);
                s += dv.nz * (dv.filter_mode == 0 ? lo : dv.filter_mode == 1 ? b : h);
                dv.nz *= dv.nz_coef;
            }
            ++dv.t;
            // 420 samples are 8.75 ms, so the noise returns to full level at 8.75 and 17.5 ms.
            if (dv.bursts > 0 && dv.t % 420 == 0) {  // a clap is three quick slaps
                dv.nz = dv.nz0;
                --dv.bursts;
            }
            bl[i] += s * lvl * dv.gl;
            br[i] += s * lvl * dv.gr;
        }
        // Repeats still to come keep the voice alive even if the noise has faded in between.
        if (dv.tone <= 1e-5f && dv.nz <= 1e-5f && dv.bursts == 0) dv.on = false;
    }

    // Adds n samples to l and r, so the caller clears them. All events due must have been
    // triggered already, as nothing starts within a block.
    void render_block(float* l, float* r, int n) {
        std::fill(bl, bl + n, 0.f);
        std::fill(br, br + n, 0.f);
        std::fill(bs, bs + n, 0.f);
        // Each voice's oscillators into its own buffer; then the filters, four voices side by
        // side so their sample-to-sample chains overlap; then envelopes into the bus.
        int count = 0;
        int filtered[kMaxVoices];
        int nf = 0;
        for (auto& x : v)
            if (x.on) {
                float* buf = vbuf[count];
                order[count] = &x;
                if (voice_osc(x, buf, n)) filtered[nf++] = count;
                ++count;
            }
        for (int k = 0; k < nf; k += 4) {
            Svf* f[4];
            float* b[4];
            const int m = std::min(4, nf - k);
            // filtered holds positions that serve both order and vbuf, so filter and buffer stay
            // paired. Six filtered voices go through as four and then two.
            for (int j = 0; j < m; ++j) f[j] = &order[filtered[k + j]]->filter, b[j] = vbuf[filtered[k + j]];
            svf_lp4(f, b, m, n);
        }
        for (int k = 0; k < count; ++k) voice_out(*order[k], vbuf[k], n);
        for (auto& x : d)
            if (x.on) render_drum(x, n);
        const Track& s = song->track;
        const float fb = s.echo_feedback, wet = s.echo_level, g = s.gain;
        for (int i = 0; i < n; ++i) {
            // Read before being overwritten below, so this is the sample from echo_len samples
            // ago. Drums do not write to bs and so have no echo.
            float el = echo_l[echo_idx], er = echo_r[echo_idx];
            // Ping-pong: the left tap feeds the right; a gentle low-pass darkens each repeat.
            echo_lp_l += 0.45f * (bs[i] + er * fb - echo_lp_l);
            // New sound enters the left line alone and crosses over on each pass: with echo_len
            // 18000 it is heard left after 0.375 s and right after 0.75 s.
            echo_lp_r += 0.45f * (el * fb - echo_lp_r);
            echo_l[echo_idx] = echo_lp_l;
            echo_r[echo_idx] = echo_lp_r;
            if (++echo_idx >= echo_len) echo_idx = 0;
            l[i] += (bl[i] + el * wet) * g;
            r[i] += (br[i] + er * wet) * g;
        }
    }
};

MusicPlayer::MusicPlayer() : impl_(std::make_unique<Impl>()) {
    // The longest echo is allocated once here, so that start() and render() need no memory of
    // their own.
    impl_->echo_l.assign(kRate, 0.f);
    impl_->echo_r.assign(kRate, 0.f);
}

MusicPlayer::~MusicPlayer() = default;

// Puts the player back to its first state, so the same song gives the same samples each time. The
// song is borrowed and must stay alive while it plays; with null, render() returns false at once.
void MusicPlayer::start(const Song* song, bool loop) {
    Impl& m = *impl_;
    m.song = song;
    m.loop = loop;
    m.next = 0;
    m.tail = false;
    m.tail_left = 0;
    m.age = 0;
    for (auto& x : m.v) x = SynthVoice{};
    for (auto& x : m.d) x = DrumVoice{};
    m.mono.fill(-1);
    m.count.fill(0);
    m.echo_len = song ? std::clamp(song->echo_samples, 1, kRate) : 1;
    // Clearing the part in use is enough, as echo_idx wraps at echo_len.
    std::fill(m.echo_l.begin(), m.echo_l.begin() + m.echo_len, 0.f);
    std::fill(m.echo_r.begin(), m.echo_r.begin() + m.echo_len, 0.f);
    m.echo_idx = 0;
    m.echo_lp_l = m.echo_lp_r = 0;
    pos_ = 0;
}

// Counts notes and drum hits that still sound, those in release included.
int MusicPlayer::active_voices() const {
    int n = 0;
    for (const auto& x : impl_->v) n += x.on;
    for (const auto& x : impl_->d) n += x.on;
    return n;
}

// Adds up to kBlock samples and returns false once the track is over; the samples of that last
// call still count.
bool MusicPlayer::render(float* l, float* r, int n) {
    Impl& m = *impl_;
    if (!m.song) return false;
    const auto& ev = m.song->events;
    int done = 0;
    n = std::min(n, kBlock);
    while (done < n) {
        if (!m.tail) {
            if (pos_ >= m.song->end) {
                if (m.loop) {
                    // Voices and echo are left alone here, so notes ring on across the loop point.
                    pos_ = m.song->loop_start;
                    m.next = m.song->loop_event;
                } else {
                    m.tail = true;
                    m.tail_left = 5 * kRate / 2;  // release and echo die away
                }
            }
            while (!m.tail && m.next < ev.size() && ev[m.next].start <= pos_) m.trigger(ev[m.next++]);
        }
        int64_t k = n - done;
        if (!m.tail) {
            // The block ends at the next event or at the song's end: at position 100 with an event
            // at 130, a request for 64 becomes 30 and then 34 samples.
            int64_t limit = (m.next < ev.size() ? ev[m.next].start : m.song->end) - pos_;
            // At least one sample, so that the loop always moves forward.
            k = std::min(k, std::max<int64_t>(limit, 1));
        } else {
            if (m.tail_left <= 0) return false;
            k = std::min(k, m.tail_left);
            m.tail_left -= k;
        }
        m.render_block(l + done, r + done, static_cast<int>(k));
        pos_ += k;
        done += static_cast<int>(k);
    }
    // False already in the call that uses up the tail, so the mixer can free the player without
    // another round.
    return !(m.tail && m.tail_left <= 0);
}

}  // namespace sw::sound
