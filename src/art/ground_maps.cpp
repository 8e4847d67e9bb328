// The ground maps of the areas that scroll a ground layer: ground_stage02 (the ancient planet's
// stone causeways and the fortress plaza), ground_stage04 (the moon base: the installation's
// apron and the rover road up to it), ground_stage05 (the colony's plated roads, gun pads and
// the battleship docks) and ground_stage_bonus (glowing pads under the item crates).
//
// A map is painted as the whole room, 240 x 8000: a pixel at map y lies under whatever the
// area's table places at that map y, and the ground layer is shifted down with the scroll, so a
// unit made at (x, view top) on its step sits on the map at (x, its map y) and rides with it.
// Only the ground itself is drawn; elsewhere the map is clear and the area's own picture shows
// through. The tracks below follow the tables: a driving unit's road runs from its place the
// way it drives, as far as it gets before it leaves the view. The set keeps each map as tiles
// cut from the painted picture, not the picture itself.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "art/art.hpp"
#include "art/builders.hpp"
#include "art/paint.hpp"
#include "art/palette.hpp"

namespace sw::art {

namespace {

constexpr int W = 240;
constexpr int H = 8000;  // the room's height

// A small fixed hash for the grain of the surfaces: the same map on every build.
uint32_t hash(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// The materials of one area, darkest first; every step stays dark so the units read on top.
struct Ground {
    Argb edge, base, grain, mark;
};

constexpr Ground kStone{pal::op(0x1E1810), pal::op(0x3A2F22), pal::op(0x45382A), pal::op(0x564633)};
constexpr Ground kRegolith{pal::op(0x1C1C22), pal::op(0x36363E), pal::op(0x404048), pal::op(0x54545C)};
constexpr Ground kPlate{pal::op(0x141E1C), pal::op(0x2A3834), pal::op(0x32423D), pal::op(0x44584F)};
constexpr Ground kCrystal{pal::op(0x140E22), pal::op(0x2A2040), pal::op(0x342850), pal::op(0x4A3A70)};

// Paints every pixel within `half` of the segment a-b: its rim in the edge colour, its body in
// the base colour with a grain, and a worn middle line where wheels and tracks run.
void road(Image& img, const Ground& g, float ax, float ay, float bx, float by, float half, uint32_t seed) {
    const float dx = bx - ax, dy = by - ay, len2 = std::max(1e-3f, dx * dx + dy * dy);
    const int x0 = std::max(0, int(std::min(ax, bx) - half - 1)), x1 = std::min(W - 1, int(std::max(ax, bx) + half + 1));
    const int y0 = std::max(0, int(std::min(ay, by) - half - 1)), y1 = std::min(H - 1, int(std::max(ay, by) + half + 1));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float px = float(x) + 0.5f - ax, py = float(y) + 0.5f - ay;
            const float t = std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f);
            const float ex = px - t * dx, ey = py - t * dy, d = std::sqrt(ex * ex + ey * ey);
            if (d > half) continue;
            Argb c = g.base;
            if (d > half - 2) c = g.edge;
            else if ((hash(x, y, seed) & 15) == 0) c = g.grain;
            else if (std::abs(d - half * 0.45f) < 1.0f && (hash(x, y, seed + 1) & 3) != 0) c = g.grain;
            img.set(x, y, c);
        }
}

// A round pad: an edge ring, a plain floor and a ring of marks.
void pad(Image& img, const Ground& g, float cx, float cy, float r, uint32_t seed) {
    disc(img, cx, cy, r, g.edge);
    disc(img, cx, cy, r - 2, g.base);
    for (int k = 0; k < 200; ++k) {
        const uint32_t h = hash(k, int(cy), seed);
        const float a = float(h & 0xFFFF) / 65535.0f * 6.283f, rr = float((h >> 16) & 0xFF) / 255.0f * (r - 3);
        img.set(int(cx + std::cos(a) * rr), int(cy + std::sin(a) * rr), g.grain);
    }
    ring(img, cx, cy, r * 0.62f, r * 0.62f + 1, g.mark);
}

// A square pad, for the crates and the gun emplacements.
void slab(Image& img, const Ground& g, float cx, float cy, int half) {
    const int x = int(cx), y = int(cy);
    fill_rect(img, x - half, y - half, x + half, y + half, g.edge);
    fill_rect(img, x - half + 2, y - half + 2, x + half - 2, y + half - 2, g.base);
    for (int k = -half + 4; k < half - 4; k += 4) {
        img.set(x + k, y - half + 3, g.mark);
        img.set(x - half + 3, y + k, g.grain);
    }
    fill_rect(img, x - 2, y - 2, x + 2, y + 2, g.grain);
}

// A driving unit's road: from a little behind its place to where it drives, `reach` pixels on.
struct Track {
    float x, y;    // its place on the map
    float dx, dy;  // the way it drives (y down the map), 0 0 for a unit that stands
    float reach;
};

void lay_tracks(Image& img, const Ground& g, const std::vector<Track>& tracks, float half, uint32_t seed) {
    for (const Track& t : tracks) {
        const float n = std::hypot(t.dx, t.dy);
        if (n == 0) {
            pad(img, g, t.x, t.y, half + 4, seed);
            continue;
        }
        const float ux = t.dx / n, uy = t.dy / n;
        road(img, g, t.x - ux * 16, t.y - uy * 16, t.x + ux * t.reach, t.y + uy * t.reach, half, seed);
    }
}

// --- area 2: the ancient planet ---------------------------------------------------------------

// The hatch tanks roll 107 pixels once they open fire; a little more road either way.
constexpr float tank_roll = 120;
constexpr float up = -1, down = 1, left = -1, right = 1;

Image stage02() {
    Image img(W, H);
    const std::vector<Track> tanks = {
        {96, 7404, left, up, tank_roll},   {228, 7404, left, 0, tank_roll}, {132, 7344, left, up, tank_roll},
        {36, 7236, 0, up, tank_roll},      {204, 7008, 0, down, tank_roll}, {132, 6948, left, 0, tank_roll},
        {36, 6636, 0, up, tank_roll},      {84, 6624, 0, up, tank_roll},    {60, 6516, 0, down, tank_roll},
        {96, 6492, right, up, tank_roll},  {180, 6384, 0, up, tank_roll},   {204, 6120, 0, up, tank_roll},
        {84, 6072, right, up, tank_roll},  {132, 5940, 0, up, tank_roll},   {228, 5832, 0, up, tank_roll},
        {180, 5652, 0, down, tank_roll},   {108, 5592, left, up, tank_roll}, {84, 5520, left, up, tank_roll},
        {144, 5220, right, up, tank_roll}, {96, 4980, right, 0, tank_roll}, {36, 4908, 0, up, tank_roll},
        {180, 4848, 0, up, tank_roll},     {132, 4824, 0, up, tank_roll},   {84, 4728, 0, down, tank_roll},
        {96, 4692, right, up, tank_roll},  {204, 4572, 0, up, tank_roll},   {12, 4332, right, 0, tank_roll},
    };
    // An old causeway the length of the area, joining the tank roads, up to the fortress.
    road(img, kStone, 120, 8000, 120, 4100, 9, 21);
    for (int y = 7900; y > 4200; y -= 260) road(img, kStone, 120, float(y), (y / 260) % 2 ? 20.0f : 220.0f, float(y - 90), 6, 22);
    lay_tracks(img, kStone, tanks, 11, 23);
    for (auto [x, y] : {std::pair{156.0f, 7152.0f}, {120.0f, 6144.0f}}) slab(img, kStone, x, y, 16);
    // The fortress plaza: core03 stands at map y 3976 (made 200 above its manager's place),
    // its seven escort tanks on the paving around it.
    const float fx = 120, fy = 3976;
    pad(img, kStone, fx, fy, 118, 24);
    ring(img, fx, fy, 100, 103, kStone.edge);
    pad(img, kStone, fx, fy, 52, 25);
    for (int k = 0; k < 12; ++k) {
        const float a = float(k) * 0.5236f;
        fill_rect(img, int(fx + std::cos(a) * 86) - 3, int(fy + std::sin(a) * 86) - 3, int(fx + std::cos(a) * 86) + 3,
                  int(fy + std::sin(a) * 86) + 3, kStone.mark);
    }
    constexpr float escort[7][2] = {{48, -48}, {72, 0}, {72, 48}, {-24, 96}, {-72, 72}, {-96, 0}, {-24, -48}};
    for (const auto& e : escort) pad(img, kStone, fx + e[0], fy + e[1], 14, 26);
    // The road leaves the plaza to the north, where the wreck drifts after the fight.
    road(img, kStone, 120, 3860, 120, 3000, 9, 27);
    return img;
}

// --- area 4: the moon base --------------------------------------------------------------------

Image stage04() {
    Image img(W, H);
    // The rover road from the landing field in the south to the installation's apron.
    road(img, kRegolith, 150, 8000, 150, 6200, 8, 41);
    road(img, kRegolith, 150, 6200, 90, 4400, 8, 41);
    road(img, kRegolith, 90, 4400, 140, 2200, 8, 41);
    road(img, kRegolith, 140, 2200, 120, 700, 8, 41);
    // Landing pads and domes along the road.
    for (auto [x, y] : {std::pair{84.0f, 7420.0f}, {206.0f, 6640.0f}, {40.0f, 5200.0f}, {190.0f, 3500.0f},
                        {60.0f, 2600.0f}, {200.0f, 1500.0f}}) {
        pad(img, kRegolith, x, y, 24, 42);
        road(img, kRegolith, x, y, x < 120 ? x + 60 : x - 60, y + 20, 4, 43);
    }
    // The installation's apron at map y 552, where it halts the scroll: a blast-scarred field of
    // plates with its three turret rows, lights along the edge.
    const float ax = 120, ay = 552;
    fill_rect(img, int(ax) - 116, int(ay) - 80, int(ax) + 116, int(ay) + 84, kRegolith.edge);
    fill_rect(img, int(ax) - 112, int(ay) - 76, int(ax) + 112, int(ay) + 80, kRegolith.base);
    for (int y = int(ay) - 72; y < int(ay) + 78; y += 16) line(img, int(ax) - 110, y, int(ax) + 110, y, kRegolith.grain);
    for (int x = int(ax) - 104; x < int(ax) + 110; x += 24) line(img, x, int(ay) - 74, x, int(ay) + 78, kRegolith.grain);
    for (int x = int(ax) - 108; x <= int(ax) + 108; x += 12) {
        img.set(x, int(ay) - 78, kRegolith.mark);
        img.set(x, int(ay) + 82, kRegolith.mark);
    }
    // Where the wreck drifts once the scroll resumes.
    road(img, kRegolith, 120, 636, 120, 900, 14, 44);
    return img;
}

// --- area 5: the space colony -----------------------------------------------------------------

// A turret tank drives two frames in three at half a pixel: while it rides the view down
// (about 400 frames at the area's speed, longer for those that drive up the map), that is
// 130 to 270 pixels of road.
Image stage05() {
    Image img(W, H);
    constexpr float d = 0.7071f;
    const std::vector<Track> tanks = {
        {132, 7599, 0, up, 260},      {12, 7356, right, 0, 150},     {132, 7356, right, 0, 150},
        {36, 7260, 0, up, 260},       {84, 7128, d, -d, 220},        {156, 7056, d, -d, 150},
        {60, 6816, 0, up, 260},       {84, 6660, right, 0, 150},     {48, 6420, 0, 0, 0},
        {192, 6420, 0, 0, 0},         {228, 6312, -d, -d, 200},      {228, 6240, -d, -d, 200},
        {84, 6156, 0, up, 260},       {132, 5976, 0, down, 100},     {72, 5964, -d, -d, 110},
        {120, 5940, -d, -d, 170},     {12, 5724, right, 0, 150},     {132, 5724, right, 0, 150},
        {84, 5304, -d, d, 110},       {84, 5244, 0, up, 260},        {180, 5124, 0, down, 100},
        {180, 4980, 0, down, 100},    {144, 4956, left, 0, 150},     {84, 4632, 0, up, 260},
        {132, 4464, 0, down, 100},    {144, 4404, d, -d, 150},
    };
    // The colony's main avenue and its cross streets, plated in panels.
    road(img, kPlate, 120, 8000, 120, 3580, 10, 51);
    for (int y = 7700; y > 3700; y -= 300) road(img, kPlate, 0, float(y), 240, float(y), 7, 52);
    lay_tracks(img, kPlate, tanks, 11, 53);
    for (auto [x, y] : {std::pair{192.0f, 7248.0f}, {24.0f, 5436.0f}, {108.0f, 5412.0f}, {168.0f, 5352.0f},
                        {24.0f, 4344.0f}, {24.0f, 4272.0f}, {216.0f, 3732.0f}, {120.0f, 3672.0f}, {36.0f, 3612.0f}})
        slab(img, kPlate, x, y, 18);  // gun emplacements
    for (auto [x, y] : {std::pair{180.0f, 5820.0f}, {36.0f, 3948.0f}, {132.0f, 3948.0f}, {228.0f, 3948.0f},
                        {132.0f, 3852.0f}, {36.0f, 3852.0f}, {228.0f, 3852.0f}})
        slab(img, kPlate, x, y, 16);  // crates
    // The grazing fields of the colony's livestock.
    for (auto [x, y] : {std::pair{120.0f, 6912.0f}, {144.0f, 6384.0f}}) {
        ellipse(img, x, y, 44, 30, pal::op(0x173A2E));
        for (int k = 0; k < 300; ++k) {
            const uint32_t h = hash(k, int(y), 54);
            img.set(int(x) + int(h % 80) - 40, int(y) + int((h >> 8) % 50) - 25, pal::op(0x2C6B4E));
        }
        ellipse(img, x, y, 36, 22, pal::op(0x1D4A3A));
    }
    // The docks where the battleships lie: a basin on the left of the field from map y 3560 up
    // to the far end of the area (the ground halts 3200 pixels after the ships come in, with
    // the view top at map y 328), with a quay and bollards along both sides.
    const int b_left = 30, b_right = 190, b_bottom = 3560, b_top = 0;
    fill_rect(img, b_left - 10, b_top, b_right + 10, b_bottom + 10, kPlate.edge);
    fill_rect(img, b_left - 8, b_top, b_right + 8, b_bottom + 8, kPlate.base);
    for (int y = b_top; y < b_bottom; ++y)
        for (int x = b_left; x < b_right; ++x) {
            const uint32_t h = hash(x, y, 55);
            Argb c = pal::op(0x0C1E28);
            if ((h & 63) == 0 || ((y + x / 3) % 23 == 0 && (h & 3) != 0)) c = pal::op(0x16323F);
            img.set(x, y, c);
        }
    for (int y = b_top + 20; y < b_bottom; y += 60) {
        disc(img, float(b_left - 4), float(y), 2.5f, kPlate.mark);
        disc(img, float(b_right + 4), float(y), 2.5f, kPlate.mark);
    }
    // Piers between the two berths.
    for (int y = 400; y < b_bottom - 100; y += 420) fill_rect(img, 104, y, 112, y + 160, kPlate.base);
    // The carrier's launch pier. It sets its tanks down at x 144, 24 below its centre, and they
    // drive off its stern down the map at half a pixel a frame against the ground; the carrier
    // climbs the basin as it bobs, so the road they need runs under its berth the whole length
    // of the basin, down onto the quay at its foot. The hull covers the pier where it lies.
    constexpr float launch_x = 144, launch_half = 12;
    road(img, kPlate, launch_x, float(b_top), launch_x, float(b_bottom + 10), launch_half, 56);
    for (int y = b_top + 50; y < b_bottom; y += 60) {
        disc(img, launch_x - launch_half - 2, float(y), 2.0f, kPlate.mark);
        disc(img, launch_x + launch_half + 2, float(y), 2.0f, kPlate.mark);
    }
    return img;
}

// --- the bonus area ---------------------------------------------------------------------------

Image stage_bonus() {
    Image img(W, H);
    const float crates[][2] = {{204, 7404}, {36, 7260}, {132, 7068}, {36, 6828}, {84, 6252}, {156, 5964},
                               {84, 5628},  {108, 5436}, {156, 5268}, {60, 5052}, {156, 4524}, {108, 4260},
                               {156, 3996}, {108, 3780}, {36, 3420},  {84, 3252}, {108, 2916}, {108, 2580},
                               {132, 2292}, {204, 2052}, {36, 1668},  {204, 1284}, {60, 1140}, {132, 876},
                               {204, 708},  {132, 612},  {36, 300},   {180, 252}, {132, 156}, {60, 156},
                               {204, 108}};
    for (const auto& c : crates) {
        glow(img, c[0], c[1], 30, kCrystal.mark, 0.5f);
        pad(img, kCrystal, c[0], c[1], 20, 61);
    }
    return img;
}

}  // namespace

Image paint_ground_map(std::string_view name) {
    if (name == "ground_stage02") return stage02();
    if (name == "ground_stage04") return stage04();
    if (name == "ground_stage05") return stage05();
    if (name == "ground_stage_bonus") return stage_bonus();
    return {};
}

void add_ground_map(ArtSet& set, const char* name) {
    // Tiles of 16: four times fewer for the renderer to draw than tiles of 8, for 40 % more
    // memory (the grain makes nearly every tile that holds ground its own).
    constexpr int tile = 16;
    set.tile_maps.push_back(make_tile_map(name, paint_ground_map(name), tile));
}

}  // namespace sw::art
