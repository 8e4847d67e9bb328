// Instrument presets and scales shared by the track files. Each track starts from these and
// changes what gives it its own colour.
#pragma once
#include <array>
#include <string>

#include "sound/music.hpp"

namespace sw::sound::presets {

inline constexpr std::array<int, 7> kMajor{0, 2, 4, 5, 7, 9, 11};
inline constexpr std::array<int, 7> kMinor{0, 2, 3, 5, 7, 8, 10};
inline constexpr std::array<int, 7> kDorian{0, 2, 3, 5, 7, 9, 10};
inline constexpr std::array<int, 7> kHarmonicMinor{0, 2, 3, 5, 7, 8, 11};
inline constexpr std::array<int, 7> kLydian{0, 2, 4, 6, 7, 9, 11};
inline constexpr std::array<int, 7> kPhrygianDominant{0, 1, 4, 5, 7, 8, 10};

// A singing two-saw lead with delayed vibrato and a little glide between notes.
inline Instrument lead_saw() {
    Instrument i;
    i.w1 = Wave::Saw;
    i.w2 = Wave::Saw;
    i.mix2 = 0.7f;
    i.detune = 9;
    i.a = 0.008f, i.d = 0.35f, i.s = 0.75f, i.r = 0.16f;
    i.cutoff = 1500, i.keytrack = 0.7f, i.env_oct = 1.4f, i.fdecay = 0.4f, i.res = 0.9f;
    i.vib_cents = 18, i.vib_hz = 5.6f, i.vib_delay = 0.22f;
    i.glide = 0.025f;
    i.volume = 0.13f;
    i.send = 0.28f;
    i.poly = 1;
    i.gate = 0.92f;
    return i;
}

// A hollow square lead, the chiptune voice.
inline Instrument lead_square() {
    Instrument i;
    i.w1 = Wave::Square;
    i.w2 = Wave::Pulse25;
    i.mix2 = 0.45f;
    i.detune = 6;
    i.a = 0.004f, i.d = 0.25f, i.s = 0.7f, i.r = 0.12f;
    i.cutoff = 2400, i.keytrack = 0.6f, i.env_oct = 1.0f, i.fdecay = 0.25f, i.res = 0.8f;
    i.vib_cents = 15, i.vib_hz = 6.0f, i.vib_delay = 0.25f;
    i.volume = 0.11f;
    i.send = 0.25f;
    i.poly = 1;
    i.gate = 0.85f;
    return i;
}

// Brass: slow filter swell, a wide pair of saws.
inline Instrument lead_brass() {
    Instrument i = lead_saw();
    i.detune = 12;
    i.a = 0.03f, i.d = 0.6f, i.s = 0.8f, i.r = 0.2f;
    i.cutoff = 900, i.env_oct = 1.8f, i.fdecay = 0.5f, i.res = 0.7f;
    i.vib_cents = 12;
    i.glide = 0;
    return i;
}

// Quieter partner for the lead: thirds, sixths or a written counter line.
inline Instrument second_voice() {
    Instrument i;
    i.w1 = Wave::Pulse25;
    i.w2 = Wave::Triangle;
    i.mix2 = 0.6f;
    i.a = 0.01f, i.d = 0.3f, i.s = 0.65f, i.r = 0.15f;
    i.cutoff = 1800, i.keytrack = 0.5f, i.env_oct = 0.8f, i.fdecay = 0.3f;
    i.vib_cents = 10, i.vib_delay = 0.3f;
    i.volume = 0.07f;
    i.pan = -0.55f;
    i.send = 0.35f;
    i.poly = 1;
    i.gate = 0.9f;
    return i;
}

// Short plucked arpeggio.
inline Instrument arp_pluck() {
    Instrument i;
    i.w1 = Wave::Saw;
    i.w2 = Wave::Pulse25;
    i.mix2 = 0.5f;
    i.detune = 7;
    i.a = 0.001f, i.d = 0.18f, i.s = 0.f, i.r = 0.08f;
    i.cutoff = 1100, i.keytrack = 0.5f, i.env_oct = 2.4f, i.fdecay = 0.13f, i.res = 1.1f;
    i.volume = 0.07f;
    i.spread = 0.8f;  // the run steps from one side to the other
    i.send = 0.35f;
    i.poly = 6;
    i.gate = 0.6f;
    i.center = 69;
    return i;
}

// Saw bass with a square sub an octave down.
inline Instrument bass_synth() {
    Instrument i;
    i.w1 = Wave::Saw;
    i.w2 = Wave::Square;
    i.semis2 = -12;
    i.mix2 = 0.55f;
    i.a = 0.002f, i.d = 0.25f, i.s = 0.6f, i.r = 0.06f;
    i.cutoff = 320, i.keytrack = 0.3f, i.env_oct = 2.2f, i.fdecay = 0.14f, i.res = 1.2f;
    i.volume = 0.2f;
    i.poly = 1;
    i.gate = 0.85f;
    i.center = 40;
    return i;
}

// Round sine-and-triangle bass for the quiet tracks.
inline Instrument bass_round() {
    Instrument i;
    i.w1 = Wave::Triangle;
    i.w2 = Wave::Sine;
    i.semis2 = -12;
    i.mix2 = 0.6f;
    i.a = 0.01f, i.d = 0.6f, i.s = 0.7f, i.r = 0.2f;
    i.cutoff = 600, i.keytrack = 0.2f, i.env_oct = 0.5f, i.fdecay = 0.3f;
    i.volume = 0.26f;
    i.poly = 1;
    i.gate = 0.95f;
    i.center = 40;
    return i;
}

// Slow string pad.
inline Instrument pad_soft() {
    Instrument i;
    i.w1 = Wave::Saw;
    i.w2 = Wave::Saw;
    i.mix2 = 1.f;
    i.detune = 14;
    i.a = 0.35f, i.d = 1.2f, i.s = 0.8f, i.r = 0.6f;
    i.cutoff = 800, i.keytrack = 0.3f, i.env_oct = 0.6f, i.fdecay = 1.2f, i.res = 0.7f;
    i.volume = 0.04f;
    i.spread = 0.8f;  // the chord's notes fan out across the field
    i.poly = 5;
    i.send = 0.2f;
    i.gate = 0.98f;
    i.center = 62;
    return i;
}

// Two-operator electric piano: a bright tine that mellows.
inline Instrument epiano() {
    Instrument i;
    i.fm_ratio = 1.f, i.fm_index = 0.9f, i.fm_decay = 1.2f;
    i.a = 0.002f, i.d = 2.2f, i.s = 0.f, i.r = 0.5f;
    i.cutoff = 20000, i.keytrack = 0.f, i.env_oct = 0.f;
    i.volume = 0.16f;
    i.poly = 6;
    i.send = 0.3f;
    i.gate = 0.95f;
    return i;
}

// Glassy FM bell.
inline Instrument bell() {
    Instrument i;
    i.fm_ratio = 3.5f, i.fm_index = 0.8f, i.fm_decay = 0.6f;
    i.a = 0.001f, i.d = 1.4f, i.s = 0.f, i.r = 0.9f;
    i.cutoff = 20000, i.keytrack = 0.f, i.env_oct = 0.f;
    i.volume = 0.09f;
    i.poly = 6;
    i.send = 0.45f;
    i.gate = 0.9f;
    i.center = 76;
    return i;
}

// ---- the shape of a loop --------------------------------------------------------------------

// A breakdown on the chords of the bridge `from`: the lead and the beat drop out, the bass holds
// its roots, slow bells and the pad carry the harmony; over the second half the intro's beat
// comes back and the last bar is the fill into what follows. In a fight the pulse never
// stops: the intro's beat and a sixteenth bass run under it all through, a little louder.
inline Section breakdown(const Section& from, bool fight) {
    Section d;
    d.name = "BD";
    d.bars = from.bars;
    d.chords = from.chords;
    d.bass = fight ? Bass::Pulse16 : Bass::Long;
    d.arp = Arp::Bell4;
    d.pad = true;
    d.transpose = from.transpose;
    const int quiet = fight ? 0 : from.bars / 2;
    for (int b = 0; b < from.bars; ++b) d.drums += b < quiet ? "- " : b + 1 < from.bars ? "i " : "f ";
    d.level = fight ? 0.68f : 0.55f;
    return d;
}

// Every looping track rises and falls the same way: the intro and the bridge held back, the
// first theme under the later ones, the chorus and the riffs at full strength, and the
// breakdown (inserted after the bridge "C") the quietest, so the band's return lands. A fight
// (the boss themes) stays near full strength throughout.
inline void shape_loop(Track& t, bool fight = false) {
    for (Section& s : t.sections) {
        if (s.name == "intro") s.level = fight ? 0.9f : 0.72f;
        else if (s.name == "A") s.level = fight ? 1.f : 0.85f;
        else if (s.name == "C") s.level = fight ? 0.92f : 0.8f;
        else if (s.name.starts_with("A")) s.level = fight ? 1.f : 0.93f;
    }
    for (const Section& s : t.sections)
        if (s.name == "C") {
            t.sections.push_back(breakdown(s, fight));
            break;
        }
    const std::string padded = " " + t.order + " ";
    const size_t at = padded.find(" C ");
    if (at != std::string::npos) t.order = (padded.substr(1, at + 2) + " BD" + padded.substr(at + 2));
    while (!t.order.empty() && t.order.back() == ' ') t.order.pop_back();
}

}  // namespace sw::sound::presets
