// The small signal-processing kit every sound of the game is built from: band-limited
// oscillators, a noise source, envelopes and a state-variable filter. Everything here is
// deterministic (no clocks, no global random state) so the same calls give the same samples.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace sw::sound {

// Decaying tails end in denormal floats, which are a hundred times slower to multiply; while
// one of these lives, the CPU treats them as zero. The previous mode comes back afterwards.
struct FlushDenormals {
#if defined(__SSE__) || defined(__x86_64__)
    unsigned old = _mm_getcsr();
    FlushDenormals() { _mm_setcsr(old | 0x8040u); }
    ~FlushDenormals() { _mm_setcsr(old); }
#else
    FlushDenormals() {}  // elsewhere (WebAssembly) the numbers stay as they are
#endif
    FlushDenormals(const FlushDenormals&) = delete;
    FlushDenormals& operator=(const FlushDenormals&) = delete;
};

inline constexpr int kRate = 48000;
inline constexpr float kPi = 3.14159265358979f;

inline float midi_hz(float note) { return 440.f * std::exp2((note - 69.f) / 12.f); }

// Coefficient of a one-pole decay that falls by 60 dB in `seconds`.
inline float decay_coef(float seconds) {
    if (seconds <= 0) return 0.f;
    return std::exp(-6.9077553f / (seconds * kRate));
}

// sin(2*pi*p) for p in [0, 1); about 60 dB cleaner than a parabola, plenty for synth voices.
inline float sin_turns(float p) {
    float x = p - 0.5f;
    float y = 8.f * x - 16.f * x * std::fabs(x);
    y = 0.225f * (y * std::fabs(y) - y) + y;
    return -y;
}

inline float wrap01(float p) { return p - std::floor(p); }

// xorshift32: white noise in [-1, 1).
struct Noise {
    uint32_t s = 0x9E3779B9u;
    Noise() = default;
    explicit Noise(uint32_t seed) : s(seed ? seed : 1u) {}
    float next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return static_cast<float>(static_cast<int32_t>(s)) * (1.0f / 2147483648.0f);
    }
};

inline float poly_blep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.f;
    }
    if (t > 1.f - dt) {
        t = (t - 1.f) / dt;
        return t * t + t + t + 1.f;
    }
    return 0.f;
}

enum class Wave : uint8_t { Sine, Triangle, Saw, Square, Pulse25, Pulse12, Noise };

// One oscillator step: returns the sample at `phase`, then advances it by dt (cycles/sample).
[[gnu::always_inline]] inline float osc_step(Wave w, float& phase, float dt, Noise& noise) {
    float p = phase;
    phase += dt;
    if (phase >= 1.f) phase -= 1.f;
    switch (w) {
        case Wave::Sine: return sin_turns(p);
        case Wave::Triangle: return 4.f * std::fabs(p - 0.5f) - 1.f;
        case Wave::Saw: return 2.f * p - 1.f - poly_blep(p, dt);
        case Wave::Square: {
            float v = p < 0.5f ? 1.f : -1.f;
            float q = p + 0.5f;
            if (q >= 1.f) q -= 1.f;
            return v + poly_blep(p, dt) - poly_blep(q, dt);
        }
        case Wave::Pulse25:
        case Wave::Pulse12: {
            const float pw = w == Wave::Pulse25 ? 0.25f : 0.125f;
            float v = p < pw ? 1.f : -1.f;
            float q = p + (1.f - pw);
            if (q >= 1.f) q -= 1.f;
            // Centre the pulse so a narrow duty cycle does not carry a DC offset.
            return v + poly_blep(p, dt) - poly_blep(q, dt) + (1.f - 2.f * pw);
        }
        case Wave::Noise: return noise.next();
    }
    return 0.f;
}

// Adds n samples of one oscillator, times gain, into out. The wave is chosen once per block
// so the inner loops carry no switch.
inline void osc_block(Wave w, float* out, int n, float& phase, float dt, float gain, Noise& noise) {
    float p = phase;
    auto advance = [&] {
        p += dt;
        if (p >= 1.f) p -= 1.f;
    };
    switch (w) {
        case Wave::Sine:
            for (int i = 0; i < n; ++i, advance()) out[i] += gain * sin_turns(p);
            break;
        case Wave::Triangle:
            for (int i = 0; i < n; ++i, advance()) out[i] += gain * (4.f * std::fabs(p - 0.5f) - 1.f);
            break;
        case Wave::Saw:
            for (int i = 0; i < n; ++i, advance()) out[i] += gain * (2.f * p - 1.f - poly_blep(p, dt));
            break;
        case Wave::Square:
            for (int i = 0; i < n; ++i, advance()) {
                float q = p + 0.5f;
                if (q >= 1.f) q -= 1.f;
                out[i] += gain * ((p < 0.5f ? 1.f : -1.f) + poly_blep(p, dt) - poly_blep(q, dt));
            }
            break;
        case Wave::Pulse25:
        case Wave::Pulse12: {
            const float pw = w == Wave::Pulse25 ? 0.25f : 0.125f;
            for (int i = 0; i < n; ++i, advance()) {
                float q = p + (1.f - pw);
                if (q >= 1.f) q -= 1.f;
                out[i] += gain * ((p < pw ? 1.f : -1.f) + poly_blep(p, dt) - poly_blep(q, dt) + (1.f - 2.f * pw));
            }
            break;
        }
        case Wave::Noise:
            for (int i = 0; i < n; ++i) out[i] += gain * noise.next();
            break;
    }
    phase = p;
}

// Topology-preserving state-variable filter: stable at any cutoff, cheap to retune per block.
struct Svf {
    float ic1 = 0, ic2 = 0;
    float k = 1.4142f, a1 = 0, a2 = 0, a3 = 0;

    void set(float hz, float q) {
        hz = std::clamp(hz, 20.f, 0.45f * kRate);
        const float g = std::tan(kPi * hz / kRate);
        k = 1.f / std::max(q, 0.3f);
        a1 = 1.f / (1.f + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    void reset() { ic1 = ic2 = 0; }
    // Returns the low-pass output; band and high pass through the references.
    float tick(float v0, float& bp, float& hp) {
        const float v3 = v0 - ic2;
        const float v1 = a1 * ic1 + a2 * v3;
        const float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.f * v1 - ic1;
        ic2 = 2.f * v2 - ic2;
        bp = v1;
        hp = v0 - k * v1 - v2;
        return v2;
    }
    float lp(float v0) {
        float b, h;
        return tick(v0, b, h);
    }
    float band(float v0) {
        float b, h;
        tick(v0, b, h);
        return b;
    }
    float high(float v0) {
        float b, h;
        tick(v0, b, h);
        return h;
    }
};

// Attack-decay-sustain-release. The attack climbs from wherever the level is, so a retriggered
// voice never jumps; decay and release fall exponentially.
struct Adsr {
    enum Stage : uint8_t { Idle, Attack, Decay, Sustain, Release };
    static constexpr int kMaxBlock = 64;
    Stage stage = Idle;
    float level = 0;
    float att_inc = 1, dec_coef = 0, sus = 1, rel_coef = 0;
    // Powers of the decay and release coefficients, so a block of either is one multiply a
    // sample with no chain from one sample to the next.
    float dec_pow[kMaxBlock] = {}, rel_pow[kMaxBlock] = {};

    void setup(float a, float d, float s, float r) {
        att_inc = a <= 0.0005f ? 1.f : 1.f / (a * kRate);
        const float dc = decay_coef(d), rc = decay_coef(r);
        if (dc != dec_coef || rc != rel_coef || dec_pow[0] == 0.f) {
            dec_coef = dc;
            rel_coef = rc;
            float pd = 1.f, pr = 1.f;
            for (int i = 0; i < kMaxBlock; ++i) dec_pow[i] = pd *= dc, rel_pow[i] = pr *= rc;
        }
        sus = s;
    }
    void gate_on() { stage = Attack; }
    void gate_off() {
        if (stage != Idle) stage = Release;
    }
    bool active() const { return stage != Idle; }

    // n (at most kMaxBlock) levels into out.
    void block(float* out, int n) {
        int i = 0;
        while (i < n) {
            const int m = n - i;
            switch (stage) {
                case Idle:
                    std::fill(out + i, out + n, 0.f);
                    return;
                case Attack: {
                    const int k = std::min(m, static_cast<int>(std::ceil((1.f - level) / att_inc)));
                    for (int j = 0; j < k; ++j) out[i + j] = std::min(1.f, level + att_inc * static_cast<float>(j + 1));
                    level = k > 0 ? out[i + k - 1] : level;
                    i += k;
                    if (level >= 1.f || k <= 0) level = 1.f, stage = Decay;
                    break;
                }
                case Decay: {
                    const float d = level - sus;
                    for (int j = 0; j < m; ++j) out[i + j] = sus + d * dec_pow[j];
                    level = out[n - 1];
                    if (level - sus < 1e-4f) level = sus, stage = Sustain;
                    return;
                }
                case Sustain:
                    if (sus <= 0.f) {
                        level = 0, stage = Idle;
                        break;
                    }
                    std::fill(out + i, out + n, level);
                    return;
                case Release: {
                    const float l0 = level;
                    for (int j = 0; j < m; ++j) out[i + j] = l0 * rel_pow[j];
                    level = out[n - 1];
                    if (level < 1e-4f) level = 0, stage = Idle;
                    return;
                }
            }
        }
    }
};

}  // namespace sw::sound
