#include "sound/sfx.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "sound/dsp.hpp"

namespace sw::sound {

namespace {

enum class Filter : uint8_t { None, Low, Band, High };

struct Buf {
    std::vector<float> s;
    explicit Buf(double seconds) : s(static_cast<size_t>(seconds * kRate), 0.f) {}
};

// One voice of an effect: an oscillator (or noise) with an exponential pitch glide, a filter
// whose cutoff glides too, and an attack / exponential decay envelope. Every voice ends at
// exactly zero: the last 4 ms fade out.
struct Tone {
    Wave wave = Wave::Square;
    double at = 0, len = 0.1;
    double f0 = 440, f1 = 440, glide = 0;  // glide time in seconds; 0: over the whole length
    double attack = 0.001, decay = 0.1;    // decay: seconds to fall 60 dB; 0: hold
    double level = 1;
    double vib_hz = 0, vib_semi = 0;
    Filter filter = Filter::None;
    double cut0 = 20000, cut1 = 20000, q = 0.707;
    double hp = 0;  // extra high-pass to thin the body
    Wave wave2 = Wave::Square;
    double mix2 = 0, semi2 = 0;
    uint32_t seed = 1;
};

Tone tone(Wave w, double at, double len, double f0, double f1 = -1) {
    Tone t;
    t.wave = w;
    t.at = at;
    t.len = len;
    t.f0 = f0;
    t.f1 = f1 < 0 ? f0 : f1;
    return t;
}

void add(Buf& b, const Tone& t) {
    const int start = static_cast<int>(t.at * kRate);
    const int n = static_cast<int>(t.len * kRate);
    const double glide = t.glide > 0 ? t.glide : t.len;
    const float att = static_cast<float>(std::max(t.attack, 0.0003) * kRate);
    const float dc = t.decay > 0 ? decay_coef(static_cast<float>(t.decay)) : 1.f;
    const int fade = std::min(n / 2, kRate / 250);
    Noise noise(t.seed * 2654435761u + 17u);
    Svf filt, hpf;
    if (t.hp > 0) hpf.set(static_cast<float>(t.hp), 0.707f);
    float p1 = 0, p2 = 0.25f, env_decay = 1.f;
    // Pitch and cutoff glide exponentially; both are updated every 16 samples.
    constexpr int kStep = 16;
    const int glide_n = std::max(1, static_cast<int>(glide * kRate));
    const double step = std::pow(t.f1 / t.f0, static_cast<double>(kStep) / glide_n);
    const double cut_step = std::pow(t.cut1 / t.cut0, static_cast<double>(kStep) / std::max(1, n));
    const float ratio2 = static_cast<float>(std::exp2(t.semi2 / 12.0));
    const float mix2 = static_cast<float>(t.mix2), level = static_cast<float>(t.level);
    const int end = std::min(n, static_cast<int>(b.s.size()) - start);
    double fg = t.f0, fc = t.cut0;
    for (int i0 = 0; i0 < end; i0 += kStep) {
        double f = fg;
        if (i0 < glide_n) fg *= step;
        if (t.vib_semi > 0) {
            const double sec = static_cast<double>(i0) / kRate;
            f *= std::exp2(t.vib_semi * std::sin(2 * std::numbers::pi * t.vib_hz * sec) / 12.0);
        }
        if (t.filter != Filter::None) {
            filt.set(static_cast<float>(fc), static_cast<float>(t.q));
            fc *= cut_step;
        }
        const float dt = std::min(static_cast<float>(f / kRate), 0.45f);
        const float dt2 = std::min(dt * ratio2, 0.45f);
        const int i1 = std::min(end, i0 + kStep);
        for (int i = i0; i < i1; ++i) {
            float s = osc_step(t.wave, p1, dt, noise);
            if (mix2 > 0) s += mix2 * osc_step(t.wave2, p2, dt2, noise);
            switch (t.filter) {
                case Filter::None: break;
                case Filter::Low: s = filt.lp(s); break;
                case Filter::Band: s = filt.band(s); break;
                case Filter::High: s = filt.high(s); break;
            }
            if (t.hp > 0) s = hpf.high(s);
            float env = i < att ? i / att : env_decay;
            if (i >= att) env_decay *= dc;
            if (i >= n - fade) env *= static_cast<float>(n - i) / fade;
            b.s[start + i] += s * env * level;
        }
        if (env_decay < 1e-5f) break;  // -100 dB: the rest is silence
    }
}

// Struck metal or glass: sine partials at the given ratios, each with its own decay.
struct Partial {
    double ratio, amp, decay;
};
void add_partials(Buf& b, double at, double base, std::initializer_list<Partial> parts, double level, double len) {
    for (const auto& p : parts) {
        Tone t = tone(Wave::Sine, at, std::min(len, p.decay + 0.01), base * p.ratio);
        t.decay = p.decay;
        t.level = p.amp * level;
        add(b, t);
    }
}

// The body of an explosion: low-passed noise whose cutoff falls, a falling sub thump, and
// crackle. `size` stretches everything (1: a small blast).
void explosion(Buf& b, double at, double size, uint32_t seed, double level) {
    Tone body = tone(Wave::Noise, at, 0.55 * size, 1, 1);
    body.filter = Filter::Low;
    body.cut0 = 5200 / std::sqrt(size);
    body.cut1 = 160;
    body.q = 0.9;
    body.attack = 0.002;
    body.decay = 0.42 * size;
    body.level = 1.0 * level;
    body.seed = seed;
    add(b, body);

    Tone thump = tone(Wave::Sine, at, 0.45 * size, 130 / std::sqrt(size), 34);
    thump.glide = 0.16 * size;
    thump.decay = 0.34 * size;
    thump.level = 0.9 * level;
    add(b, thump);

    Noise pick(seed * 7u + 3u);
    const int crackles = static_cast<int>(22 * size);
    for (int i = 0; i < crackles; ++i) {
        double when = at + 0.35 * size * (0.5 + 0.5 * pick.next()) * (0.5 + 0.5 * pick.next());
        Tone c = tone(Wave::Noise, when, 0.012, 1);
        c.filter = Filter::Band;
        c.cut0 = c.cut1 = 1400 + 1200 * (0.5 + 0.5 * pick.next());
        c.q = 1.2;
        c.decay = 0.01;
        c.level = (0.25 + 0.25 * std::fabs(pick.next())) * level;
        c.seed = seed + 100 + i;
        add(b, c);
    }
}

void normalize(Buf& b, double peak) {
    float m = 0;
    for (float x : b.s) m = std::max(m, std::fabs(x));
    if (m <= 0) return;
    const float g = static_cast<float>(peak / m);
    for (float& x : b.s) x *= g;
}

// Pushes the loud part of a sound up against its peak: a tanh curve after bringing the peak
// to 1. The combat sounds go through it so they carry over the music at the same peak; an odd
// curve adds no DC, and what starts or ends at rest stays at rest.
void saturate(Buf& b, double drive) {
    normalize(b, 1.0);
    const double top = std::tanh(drive);
    for (float& x : b.s) x = static_cast<float>(std::tanh(drive * x) / top);
    // The curve squares off the lopsided first swing of a thump; a 12 Hz high-pass takes the
    // offset that leaves back out.
    const double pole = std::exp(-2 * 3.14159265358979 * 12 / kRate);
    double last_in = 0, last_out = 0;
    for (float& x : b.s) {
        const double y = x - last_in + pole * last_out;
        last_in = x;
        last_out = y;
        x = static_cast<float>(y);
    }
}

// ---------------------------------------------------------------------------------------------
// The effects. Peaks are chosen against the music's level (around -16 dB RMS): the sounds that
// repeat many times a second sit well below the ones that mark events.

// The main gun, heard every 7 frames for as long as fire is held: short, round, no hiss tail.
Buf shot() {
    Buf b(0.08);
    Tone t = tone(Wave::Square, 0, 0.075, 1480, 560);
    t.glide = 0.06;
    t.decay = 0.075;
    t.filter = Filter::Low;
    t.cut0 = 6500;
    t.cut1 = 1800;
    t.q = 0.8;
    add(b, t);
    Tone body = tone(Wave::Triangle, 0, 0.06, 740, 280);
    body.decay = 0.05;
    body.level = 0.6;
    add(b, body);
    Tone click = tone(Wave::Noise, 0, 0.012, 1);
    click.filter = Filter::High;
    click.cut0 = click.cut1 = 3500;
    click.decay = 0.008;
    click.level = 0.15;
    add(b, click);
    normalize(b, 0.3);
    return b;
}

// Homing laser launch: a resonant sweep upward with a fast zap vibrato.
Buf laser() {
    Buf b(0.5);
    Tone t = tone(Wave::Saw, 0, 0.46, 260, 1900);
    t.glide = 0.22;
    t.decay = 0.45;
    t.attack = 0.004;
    t.filter = Filter::Low;
    t.cut0 = 900;
    t.cut1 = 9000;
    t.q = 3.5;
    t.vib_hz = 22;
    t.vib_semi = 0.35;
    t.wave2 = Wave::Square;
    t.mix2 = 0.6;
    t.semi2 = -12.1;
    add(b, t);
    Tone air = tone(Wave::Noise, 0, 0.3, 1);
    air.filter = Filter::Band;
    air.cut0 = 1200;
    air.cut1 = 7000;
    air.q = 2.0;
    air.decay = 0.25;
    air.level = 0.35;
    add(b, air);
    saturate(b, 2.0);
    normalize(b, 0.4);
    return b;
}

// Lock-on blip and menu move: two bright quick notes.
Buf select() {
    Buf b(0.1);
    Tone a = tone(Wave::Pulse25, 0, 0.04, 1568);
    a.decay = 0.12;
    a.filter = Filter::Low;
    a.cut0 = a.cut1 = 7000;
    add(b, a);
    Tone c = tone(Wave::Pulse25, 0.035, 0.06, 2349);
    c.decay = 0.06;
    c.filter = Filter::Low;
    c.cut0 = c.cut1 = 7500;
    c.level = 0.9;
    add(b, c);
    normalize(b, 0.3);
    return b;
}

// Menu confirm: a rising major arpeggio with a sparkle on top.
Buf submit() {
    Buf b(0.45);
    const double notes[4] = {1046.5, 1318.5, 1568.0, 2093.0};
    for (int i = 0; i < 4; ++i) {
        Tone t = tone(Wave::Pulse25, 0.04 * i, i == 3 ? 0.38 : 0.09, notes[i]);
        t.decay = i == 3 ? 0.36 : 0.1;
        t.filter = Filter::Low;
        t.cut0 = 8000;
        t.cut1 = 3000;
        t.wave2 = Wave::Triangle;
        t.mix2 = 0.6;
        t.semi2 = 12;
        add(b, t);
    }
    normalize(b, 0.42);
    return b;
}

// Laser item: a rising bell run (E major), glassy.
Buf item() {
    Buf b(0.75);
    const double notes[5] = {1318.5, 1661.2, 1975.5, 2637.0, 3322.4};
    for (int i = 0; i < 5; ++i)
        add_partials(b, 0.045 * i, notes[i], {{1, 1, 0.35}, {2.0, 0.35, 0.2}, {3.01, 0.15, 0.1}}, i == 4 ? 0.9 : 0.6,
                     0.5);
    normalize(b, 0.42);
    return b;
}

// Crystal: the short-long two-note chime of a coin.
Buf coin() {
    Buf b(0.36);
    Tone a = tone(Wave::Square, 0, 0.055, 1975.5);
    a.filter = Filter::Low;
    a.cut0 = a.cut1 = 6000;
    a.decay = 0;
    add(b, a);
    Tone c = tone(Wave::Square, 0.055, 0.3, 2637.0);
    c.filter = Filter::Low;
    c.cut0 = 6000;
    c.cut1 = 3000;
    c.decay = 0.3;
    c.wave2 = Wave::Sine;
    c.mix2 = 0.8;
    add(b, c);
    normalize(b, 0.28);
    return b;
}

// A heavy gate slamming shut: low boom, a burst of grit, then the ring of the steel.
Buf gate() {
    Buf b(1.0);
    Tone boom = tone(Wave::Sine, 0, 0.6, 95, 38);
    boom.glide = 0.2;
    boom.decay = 0.5;
    add(b, boom);
    Tone grit = tone(Wave::Noise, 0, 0.3, 1);
    grit.filter = Filter::Low;
    grit.cut0 = 2500;
    grit.cut1 = 200;
    grit.decay = 0.2;
    grit.level = 0.9;
    add(b, grit);
    add_partials(b, 0.005, 176, {{1, 0.5, 0.7}, {2.41, 0.4, 0.5}, {3.93, 0.3, 0.4}, {5.27, 0.2, 0.3}, {6.8, 0.12, 0.2}}, 0.6,
                 0.95);
    Tone rattle = tone(Wave::Noise, 0.09, 0.08, 1);
    rattle.filter = Filter::Band;
    rattle.cut0 = rattle.cut1 = 1800;
    rattle.q = 2;
    rattle.decay = 0.06;
    rattle.level = 0.4;
    rattle.seed = 5;
    add(b, rattle);
    normalize(b, 0.72);
    return b;
}

// The ship blowing up: a large blast, a falling whine and a second blast behind it.
Buf dead() {
    Buf b(1.9);
    explosion(b, 0, 2.2, 11, 1.0);
    explosion(b, 0.32, 1.4, 12, 0.6);
    Tone whine = tone(Wave::Square, 0, 1.0, 900, 55);
    whine.glide = 0.9;
    whine.decay = 0.9;
    whine.filter = Filter::Low;
    whine.cut0 = 3000;
    whine.cut1 = 400;
    whine.level = 0.22;
    add(b, whine);
    saturate(b, 3.2);
    normalize(b, 0.66);
    return b;
}

// One typewriter key: a tick and the thock of the key bottoming out.
Buf keybord() {
    Buf b(0.045);
    Tone tick = tone(Wave::Noise, 0, 0.008, 1);
    tick.filter = Filter::Band;
    tick.cut0 = tick.cut1 = 4200;
    tick.q = 1.5;
    tick.decay = 0.006;
    add(b, tick);
    Tone thock = tone(Wave::Triangle, 0.002, 0.03, 620, 380);
    thock.decay = 0.025;
    thock.level = 0.5;
    add(b, thock);
    Tone back = tone(Wave::Noise, 0.018, 0.01, 1);
    back.filter = Filter::Band;
    back.cut0 = back.cut1 = 2600;
    back.q = 1.5;
    back.decay = 0.008;
    back.level = 0.4;
    back.seed = 9;
    add(b, back);
    normalize(b, 0.26);
    return b;
}

// A tally tick: the bonus counts up with one of these a frame, so it is tiny and soft.
Buf pickup() {
    Buf b(0.04);
    Tone t = tone(Wave::Triangle, 0, 0.035, 2637);
    t.decay = 0.03;
    t.wave2 = Wave::Sine;
    t.mix2 = 0.5;
    t.semi2 = 12;
    add(b, t);
    normalize(b, 0.2);
    return b;
}

// Metal struck by metal: inharmonic partials, short, with a hard click.
Buf collision() {
    Buf b(0.28);
    add_partials(b, 0, 1180, {{1, 1, 0.14}, {1.59, 0.7, 0.12}, {2.36, 0.5, 0.1}, {3.15, 0.35, 0.08}, {4.41, 0.25, 0.06}}, 0.5,
                 0.26);
    Tone click = tone(Wave::Noise, 0, 0.015, 1);
    click.filter = Filter::High;
    click.cut0 = click.cut1 = 2500;
    click.decay = 0.012;
    click.level = 0.6;
    add(b, click);
    saturate(b, 2.6);
    normalize(b, 0.4);
    return b;
}

// A shot on a ring enemy: it rings like a small bell, two close partials beating.
Buf ring() {
    Buf b(0.65);
    add_partials(b, 0, 1660, {{1, 1, 0.5}, {1.006, 0.6, 0.5}, {2.0, 0.4, 0.3}, {2.76, 0.35, 0.22}, {5.4, 0.15, 0.1}}, 0.5,
                 0.62);
    Tone click = tone(Wave::Noise, 0, 0.01, 1);
    click.filter = Filter::High;
    click.cut0 = click.cut1 = 4000;
    click.decay = 0.008;
    click.level = 0.3;
    add(b, click);
    normalize(b, 0.38);
    return b;
}

// A shot on a shield: dull and padded, no ring.
Buf tate() {
    Buf b(0.15);
    Tone body = tone(Wave::Sine, 0, 0.13, 170, 105);
    body.decay = 0.09;
    add(b, body);
    Tone pad = tone(Wave::Noise, 0, 0.06, 1);
    pad.filter = Filter::Low;
    pad.cut0 = 900;
    pad.cut1 = 400;
    pad.decay = 0.05;
    pad.level = 0.7;
    add(b, pad);
    normalize(b, 0.46);
    return b;
}

// An enemy popping: short and punchy.
Buf bom() {
    Buf b(0.55);
    explosion(b, 0, 1.0, 21, 1.0);
    Tone punch = tone(Wave::Noise, 0, 0.02, 1);
    punch.filter = Filter::High;
    punch.cut0 = punch.cut1 = 1500;
    punch.decay = 0.02;
    punch.level = 0.5;
    add(b, punch);
    saturate(b, 3.0);
    normalize(b, 0.58);
    return b;
}

// A big wreck going up in a chain: overlapping blasts over a long, deep rumble.
Buf destroy() {
    Buf b(2.4);
    const double when[6] = {0, 0.16, 0.34, 0.55, 0.8, 1.1};
    const double size[6] = {1.6, 1.1, 1.3, 1.0, 1.4, 1.9};
    const double level[6] = {1.0, 0.6, 0.75, 0.55, 0.7, 0.85};
    for (int i = 0; i < 6; ++i) explosion(b, when[i], size[i], 31 + i, level[i]);
    Tone rumble = tone(Wave::Noise, 0, 2.35, 1);
    rumble.filter = Filter::Low;
    rumble.cut0 = 400;
    rumble.cut1 = 90;
    rumble.q = 1.0;
    rumble.attack = 0.05;
    rumble.decay = 2.2;
    rumble.level = 1.2;
    rumble.seed = 77;
    add(b, rumble);
    saturate(b, 3.2);
    normalize(b, 0.66);
    return b;
}

// A missile leaving its rack: a thump, then a hiss that climbs as it gathers speed.
Buf missile() {
    Buf b(0.75);
    Tone thump = tone(Wave::Sine, 0, 0.12, 110, 50);
    thump.decay = 0.1;
    add(b, thump);
    Tone hiss = tone(Wave::Noise, 0, 0.7, 1);
    hiss.filter = Filter::Band;
    hiss.cut0 = 500;
    hiss.cut1 = 3800;
    hiss.q = 1.6;
    hiss.attack = 0.05;
    hiss.decay = 0.55;
    hiss.level = 1.1;
    hiss.seed = 41;
    add(b, hiss);
    Tone burn = tone(Wave::Saw, 0.02, 0.5, 140, 420);
    burn.filter = Filter::Low;
    burn.cut0 = burn.cut1 = 900;
    burn.decay = 0.4;
    burn.level = 0.25;
    add(b, burn);
    saturate(b, 2.2);
    normalize(b, 0.44);
    return b;
}

// The boss alarm: a siren that whoops up an octave four times, each rise ending on a held
// shriek, with a second horn a tritone above for the sour edge of an alarm.
Buf warning() {
    const double cycle = 0.65;
    const int cycles = 4;
    Buf b(cycle * cycles + 0.05);
    for (int i = 0; i < cycles; ++i) {
        for (int h = 0; h < 2; ++h) {
            const double ratio = h ? 1.4142 : 1.0;
            Tone t = tone(Wave::Saw, i * cycle, cycle - 0.04, 520 * ratio, 1100 * ratio);
            t.glide = 0.46;
            t.attack = 0.03;
            t.decay = 0;
            t.filter = Filter::Low;
            t.cut0 = 1400;
            t.cut1 = 3400;
            t.q = 1.4;
            t.wave2 = Wave::Square;
            t.mix2 = 0.35;
            t.semi2 = -12;
            t.vib_hz = 11;
            t.vib_semi = 0.12;
            t.level = h ? 0.4 : 1.0;
            add(b, t);
        }
    }
    normalize(b, 0.4);
    return b;
}

// Extend: a quick run up a C major chord and a held, vibrating top note over a third.
Buf one_up() {
    Buf b(1.15);
    const double run[6] = {783.99, 1046.5, 1318.5, 1568.0, 1318.5, 1568.0};
    for (int i = 0; i < 6; ++i) {
        Tone t = tone(Wave::Pulse25, 0.065 * i, 0.07, run[i]);
        t.decay = 0;
        t.filter = Filter::Low;
        t.cut0 = t.cut1 = 6000;
        add(b, t);
    }
    Tone top = tone(Wave::Pulse25, 0.39, 0.7, 2093.0);
    top.attack = 0.005;
    top.decay = 0.9;
    top.vib_hz = 6;
    top.vib_semi = 0.18;
    top.filter = Filter::Low;
    top.cut0 = 6500;
    top.cut1 = 2500;
    add(b, top);
    Tone third = tone(Wave::Triangle, 0.39, 0.7, 1318.5);
    third.attack = 0.005;
    third.decay = 0.9;
    third.level = 0.7;
    add(b, third);
    normalize(b, 0.5);
    return b;
}

// The ship's afterburner streaking past: a band of noise sweeping up and back down.
Buf jet() {
    Buf b(1.35);
    Tone up = tone(Wave::Noise, 0, 0.7, 1);
    up.filter = Filter::Band;
    up.cut0 = 350;
    up.cut1 = 2600;
    up.q = 1.3;
    up.attack = 0.55;
    up.decay = 2.0;
    up.seed = 61;
    add(b, up);
    Tone down = tone(Wave::Noise, 0.6, 0.72, 1);
    down.filter = Filter::Band;
    down.cut0 = 2600;
    down.cut1 = 500;
    down.q = 1.3;
    down.attack = 0.05;
    down.decay = 0.6;
    down.seed = 62;
    add(b, down);
    Tone roar = tone(Wave::Noise, 0, 1.3, 1);
    roar.filter = Filter::Low;
    roar.cut0 = roar.cut1 = 160;
    roar.attack = 0.5;
    roar.decay = 1.0;
    roar.level = 1.5;
    roar.seed = 63;
    add(b, roar);
    normalize(b, 0.5);
    return b;
}

using Maker = Buf (*)();
const std::vector<std::pair<std::string, Maker>>& makers() {
    static const std::vector<std::pair<std::string, Maker>> list = {
        {"snd_shot", shot},         {"snd_laser", laser},     {"snd_select", select},
        {"snd_submit", submit},     {"snd_item", item},       {"snd_coin", coin},
        {"snd_gate", gate},         {"snd_dead", dead},       {"snd_keybord", keybord},
        {"snd_pickup", pickup},     {"snd_collision", collision}, {"snd_ring", ring},
        {"snd_tate", tate},         {"snd_bom", bom},         {"snd_destroy", destroy},
        {"snd_missile", missile},   {"snd_warning", warning}, {"snd_1up", one_up},
        {"snd_jet", jet},
    };
    return list;
}

}  // namespace

std::vector<float> render_effect(std::string_view name) {
    FlushDenormals ftz;
    for (const auto& [n, make] : makers())
        if (n == name) return make().s;
    return {};
}

const std::vector<std::string>& effect_names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const auto& m : makers()) v.push_back(m.first);
        return v;
    }();
    return names;
}

const std::vector<Effect>& effects() {
    static const std::vector<Effect> all = [] {
        FlushDenormals ftz;
        std::vector<Effect> v;
        for (const auto& [n, make] : makers()) v.push_back({n, make().s});
        return v;
    }();
    return all;
}

const Effect* find_effect(std::string_view name) {
    for (const auto& e : effects())
        if (e.name == name) return &e;
    return nullptr;
}

}  // namespace sw::sound
