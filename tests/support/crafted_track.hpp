// Replay tracks made by hand, bit by bit, as a hostile file would make them.
#pragma once
#include <cstdint>
#include <vector>

namespace sw::test {

// A track of `steps` idle steps, as one record: what a crafted file uses to claim a run of any
// length in a few bytes.
inline std::vector<uint8_t> idle_track(uint64_t steps) {
    std::vector<uint8_t> out;
    size_t n = 0;
    auto bit = [&](bool b) {
        if (n % 8 == 0) out.push_back(0);
        if (b) out.back() = uint8_t(out.back() | (1u << (n % 8)));
        ++n;
    };
    auto golomb = [&](uint64_t v) {  // v + 1 in as many bits as it needs, after one zero per bit past the first
        const uint64_t w = v + 1;
        int width = 0;
        for (uint64_t x = w; x; x >>= 1) ++width;
        for (int i = 0; i < width - 1; ++i) bit(false);
        for (int i = width - 1; i >= 0; --i) bit((w >> i) & 1);
    };
    golomb(steps);  // the steps skipped
    bit(false);     // fields listed ...
    golomb(0);      // ... none: the end
    return out;
}

}  // namespace sw::test
