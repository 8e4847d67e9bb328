// The fixed palette of the game's art (docs/ART.md). Colours are 0xAARRGGBB, opaque.
#pragma once
#include <cstdint>

namespace sw::art::pal {

// Compile-time colour constants, mostly grouped into short numbered ramps. The helper forces the
// top byte to 255, so op(0x0B0A14) gives 0xFF0B0A14; translucent uses replace that byte later
// through with_alpha.
constexpr uint32_t op(uint32_t rgb) { return 0xFF000000u | rgb; }

// Bypasses op, which would turn zero into opaque black, 0xFF000000.
constexpr uint32_t clear = 0;
constexpr uint32_t ink = op(0x0B0A14);
constexpr uint32_t night = op(0x161629);
constexpr uint32_t white = op(0xFFFFFF);

// Dark to light. The banked ship finds hull pixels by exact match with these four and moves them
// one step, clamped at the ends (steel1 lightens to steel2, steel3 stays), so keep them distinct
// and in order.
constexpr uint32_t steel0 = op(0x26335C), steel1 = op(0x3F5C99), steel2 = op(0x7EA7DA), steel3 = op(0xD6ECFF);
constexpr uint32_t glass0 = op(0x0E6E8C), glass1 = op(0x35C6E8), glass2 = op(0xBFF6FF);
// Runs light to dark, opposite to steel.
constexpr uint32_t flame0 = op(0xFFF4C2), flame1 = op(0xFFC94A), flame2 = op(0xFF7B1C), flame3 = op(0xC2381B);
constexpr uint32_t gun0 = op(0x2A2238), gun1 = op(0x4B4160), gun2 = op(0x7D7396), gun3 = op(0xBDB3D1);
constexpr uint32_t crim0 = op(0x4A1424), crim1 = op(0x8A2536), crim2 = op(0xC9453F), crim3 = op(0xF0876A);
constexpr uint32_t jade0 = op(0x173A2E), jade1 = op(0x2C6B4E), jade2 = op(0x4FA370), jade3 = op(0x9BD98E);
constexpr uint32_t amber0 = op(0xB86A12), amber1 = op(0xFFB13B);
constexpr uint32_t mag_rim = op(0x5C0B4A), mag_core = op(0xFF3CC8), mag_glow = op(0xFF9BEA);
constexpr uint32_t ora_rim = op(0x5A1A00), ora_core = op(0xFF7A12), ora_glow = op(0xFFD08A);
constexpr uint32_t vio_rim = op(0x2E0A5C), vio_core = op(0xB45CFF), vio_glow = op(0xE2C2FF);
constexpr uint32_t hot0 = op(0xFFFFFF), hot1 = op(0xFFF6D8);
constexpr uint32_t laser0 = op(0x00FFFF), laser1 = op(0xA8FFFF);
constexpr uint32_t gem0 = op(0x0F5132), gem1 = op(0x1F9E5A), gem2 = op(0x52E08A), gem3 = op(0xD4FFE6);
constexpr uint32_t gold0 = op(0x5E3A0A), gold1 = op(0xA8680F), gold2 = op(0xE8A93A), gold3 = op(0xFFE79A);
// Brightest first, so reverse the order for functions that take a darkest-first ramp.
constexpr uint32_t fire0 = op(0xFFFFF0), fire1 = op(0xFFE78A), fire2 = op(0xFFA63A), fire3 = op(0xE4502A),
                   fire4 = op(0x8E2A26);
// The lighter tone comes first here too.
constexpr uint32_t smoke0 = op(0x4A3A44), smoke1 = op(0x2A2230);
constexpr uint32_t space0 = op(0x03040B), space1 = op(0x0A0D24), space2 = op(0x141A3C);

}  // namespace sw::art::pal
