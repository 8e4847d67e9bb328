// The world's one random stream. Seeded, so the same seed and input give the same run.
#pragma once
#include <array>
#include <utility>
#include <cstdint>

namespace sw {

class Rng {
public:
    explicit Rng(uint64_t seed = 1) { reseed(seed); }

    void reseed(uint64_t seed) {
        uint64_t z = seed;
        for (uint64_t& s : s_) {
            z += 0x9E3779B97F4A7C15ull;
            uint64_t v = z;
            v = (v ^ (v >> 30)) * 0xBF58476D1CE4E5B9ull;
            v = (v ^ (v >> 27)) * 0x94D049BB133111EBull;
            s = v ^ (v >> 31);
        }
    }

    uint64_t next() {
        const uint64_t result = rotl(s_[1] * 5, 7) * 9;
        const uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = rotl(s_[3], 45);
        return result;
    }

    // A whole number from lo to hi, both included (the bounds may come in either order).
    int64_t range_int(int64_t lo, int64_t hi) {
        if (hi < lo) std::swap(lo, hi);
        const uint64_t span = uint64_t(hi - lo) + 1;
        if (span == 0) return int64_t(next());
        const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
        uint64_t r;
        do r = next();
        while (r >= limit);
        return lo + int64_t(r % span);
    }

    // A real in [lo, hi).
    double range_real(double lo, double hi) { return lo + (hi - lo) * unit(); }
    // A real in [0, 1).
    double unit() { return double(next() >> 11) * 0x1.0p-53; }

    // The generator's whole state, for hashing a world's state (replays check it).
    std::array<uint64_t, 4> state() const { return {s_[0], s_[1], s_[2], s_[3]}; }

private:
    static uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    uint64_t s_[4]{};
};

}  // namespace sw
