/*
 * Draws small ARGB pictures in memory, from raw colour arithmetic up to finished sprite records.
 * Shapes are sampled at pixel centres, so disc, ring, glow and shade_ball share one clipped walk
 * and the line functions share another. Bevels and balls turn surface direction into brightness
 * under one fixed light, then pick a step from a colour ramp. Noise and random effects depend on
 * nothing but their seed and arguments, so equal calls give equal pictures. Passes such as outline
 * read what is already painted, so they belong after the shapes they act on, and make_sprite comes
 * last to bring frames to one canvas.
 */
#include "art/paint.hpp"

#include <algorithm>
#include <cmath>

#include "art/palette.hpp"

namespace sw::art {

namespace {

// Shift 24 is alpha, 16 red, 8 green and 0 blue. The result is a signed int so that mix can
// subtract a larger channel from a smaller one.
int chan(Argb c, int shift) { return int((c >> shift) & 0xFF); }
// Clamping before the shifts keeps an overflowing channel out of its neighbour: a green of 300
// becomes 255 instead of carrying into red.
Argb pack(int a, int r, int g, int b) {
    auto cl = [](int v) { return uint32_t(std::clamp(v, 0, 255)); };
    return (cl(a) << 24) | (cl(r) << 16) | (cl(g) << 8) | cl(b);
}
// The slope is zero at both 0 and 1, so neighbouring noise cells join without a visible crease. An
// input of 0.25 gives about 0.16.
float smooth(float t) { return t * t * (3.0f - 2.0f * t); }

}  // namespace

// Alpha is interpolated along with the colours, and t outside 0..1 gives one of the two ends. A
// channel going from 100 to 200 at t = 0.25 becomes 125.
Argb mix(Argb a, Argb b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    auto m = [&](int s) { return int(std::lround(chan(a, s) + (chan(b, s) - chan(a, s)) * t)); };
    return pack(m(24), m(16), m(8), m(0));
}

// Alpha is kept as it is. Factors above 1 brighten until pack stops each channel at 255.
Argb scaled(Argb c, float f) {
    auto m = [&](int s) { return int(std::lround(chan(c, s) * f)); };
    return pack(chan(c, 24), m(16), m(8), m(0));
}

// The weights add up to 1, so white gives 1 and black 0. Alpha plays no part.
float luma(Argb c) { return (0.299f * chan(c, 16) + 0.587f * chan(c, 8) + 0.114f * chan(c, 0)) / 255.0f; }

// Splits 0..1 into equal bins, one per colour, and the ramp must hold at least one. With four
// colours 0.5 picks index 2; 1.0 would reach index 4 and is clamped to 3, and negative values land
// on index 0.
Argb ramp_pick(std::initializer_list<Argb> ramp, float v) {
    const int n = int(ramp.size());
    const int i = std::clamp(int(std::floor(v * float(n))), 0, n - 1);
    return *(ramp.begin() + i);
}

// ---- noise -----------------------------------------------------------------------------------

TileNoise::TileNoise(uint32_t seed, int period_x, int period_y, int cell)
    : cx_(std::max(1, period_x / cell)), cy_(std::max(1, period_y / cell)), inv_cell_(1.0f / float(cell)) {
    // The lattice is filled row by row from one generator, so changing the order or number of
    // draws changes every picture made from that seed. The pattern repeats after whole cells: a
    // period of 64 with cells of 8 has 8 columns, but 60 has 7 and repeats after 56.
    Prng rng(seed);
    lattice_.resize(size_t(cx_) * size_t(cy_));
    for (float& v : lattice_) v = rng.unit();
}

// Finds the four lattice values around the point and blends them, first along x on two rows and
// then along y.
float TileNoise::at(float x, float y) const {
    const float fx = x * inv_cell_, fy = y * inv_cell_;
    // Conversion to int cuts toward zero, so negatives step down one more: -0.25 falls in cell -1
    // at fraction 0.75. An exact -2 falls in cell -3 at fraction 1, which reads the same lattice
    // value.
    const int ix = int(fx) - (fx < 0 ? 1 : 0), iy = int(fy) - (fy < 0 ? 1 : 0);
    const float tx = smooth(fx - float(ix)), ty = smooth(fy - float(iy));
    // Coordinates stay within a period or two of the picture: wrap by stepping, not dividing.
    int x0 = ix, y0 = iy;
    while (x0 < 0) x0 += cx_;
    while (x0 >= cx_) x0 -= cx_;
    while (y0 < 0) y0 += cy_;
    while (y0 >= cy_) y0 -= cy_;
    // The neighbour past the last column or row is the first one. This is what makes the noise
    // tile without a seam.
    const int x1 = x0 + 1 == cx_ ? 0 : x0 + 1, y1 = y0 + 1 == cy_ ? 0 : y0 + 1;
    const float* r0 = &lattice_[size_t(y0) * size_t(cx_)];
    const float* r1 = &lattice_[size_t(y1) * size_t(cx_)];
    const float a = r0[x0] + (r0[x1] - r0[x0]) * tx;
    const float b = r1[x0] + (r1[x1] - r1[x0]) * tx;
    return a + (b - a) * ty;
}

TileFbm::TileFbm(uint32_t seed, int period_x, int period_y, int cell, int octaves) {
    // Each octave halves the cell and the loop ends once it drops below 1, so there may be fewer
    // layers than asked for: cell 8 with 5 octaves gives cells 8, 4, 2 and 1. The per-layer seed
    // keeps the layers from repeating one pattern at different sizes.
    for (int i = 0; i < octaves && cell >= 1; ++i, cell /= 2)
        layers_.emplace_back(seed * 7919u + uint32_t(i) * 104729u, period_x, period_y, cell);
}

// Each finer layer counts half as much as the one before. Dividing by the summed weights, 1.75 for
// three layers, keeps the result in the range of a single layer; with no layers it is 0.
float TileFbm::at(float x, float y) const {
    float sum = 0, amp = 1, norm = 0;
    for (const TileNoise& n : layers_) {
        sum += n.at(x, y) * amp;
        norm += amp;
        amp *= 0.5f;
    }
    return norm > 0 ? sum / norm : 0;
}

// ---- pixel maps ------------------------------------------------------------------------------

Palette::Palette(std::initializer_list<std::pair<char, Argb>> entries) {
    // The mask keeps the index below 128, so a character above that shares the slot of its low
    // seven bits. A repeated character takes its last colour.
    for (const auto& [ch, c] : entries) colors_[static_cast<unsigned char>(ch) & 127] = c;
    // Set after the entries, so dot and space stay transparent even if the list names them.
    colors_['.'] = 0;
    colors_[' '] = 0;
}

Image pixel_map(std::initializer_list<std::string_view> rows, const Palette& palette, Mirror mirror,
                std::string_view relight) {
    // The longest row sets the width. A shorter row leaves pixels unset at the right, or in the
    // middle when mirrored.
    int half = 0;
    for (std::string_view r : rows) half = std::max(half, int(r.size()));
    // Even repeats the last column and Odd shares it: rows of 5 characters give a width of 10 or
    // 9.
    const int w = mirror == Mirror::None ? half : mirror == Mirror::Even ? half * 2 : half * 2 - 1;
    Image img(w, int(rows.size()));
    // The relight string is read in pairs, from and to: "abcd" turns a into b and c into d on the
    // mirrored half. The first match wins, results are not mapped again, and an unpaired last
    // character is ignored.
    auto relit = [&](char c) {
        for (size_t i = 0; i + 1 < relight.size(); i += 2)
            if (relight[i] == c) return relight[i + 1];
        return c;
    };
    int y = 0;
    for (std::string_view r : rows) {
        for (int x = 0; x < int(r.size()); ++x) {
            img.set(x, y, palette[r[size_t(x)]]);
            if (mirror == Mirror::None) continue;
            const int mx = w - 1 - x;
            // The two columns coincide just on the shared centre column, which must keep its own
            // character and not the relit one.
            if (mx != x) img.set(mx, y, palette[relit(r[size_t(x)])]);
        }
        ++y;
    }
    return img;
}

// ---- drawing ---------------------------------------------------------------------------------

void fill_rect(Image& img, int x0, int y0, int x1, int y1, Argb c) {
    // The right and bottom bounds are exclusive and the rectangle is clipped to the picture, so an
    // empty or reversed one paints nothing.
    for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x) img.set(x, y, c);
}

void blend_rect(Image& img, int x0, int y0, int x1, int y1, Argb c) {
    for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x) img.blend(x, y, c);
}

namespace {
// Calls f for each pixel whose centre lies within r, with its distance from the centre. The box is
// clipped first, so f gets coordinates inside the picture. A whole-number centre sits on the
// corner between four pixels, which gives an even diameter.
template <class F>
void for_disc(const Image& img, float cx, float cy, float r, F&& f) {
    const int x0 = std::max(0, int(std::floor(cx - r))), x1 = std::min(img.width - 1, int(std::ceil(cx + r)));
    const int y0 = std::max(0, int(std::floor(cy - r))), y1 = std::min(img.height - 1, int(std::ceil(cy + r)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
            const float d2 = dx * dx + dy * dy;
            // Comparing squares saves the root for pixels that pass. It also holds the distance to
            // at most r, so 1 - d / r in glow cannot turn negative.
            if (d2 <= r * r) f(x, y, std::sqrt(d2));
        }
}
}  // namespace

void disc(Image& img, float cx, float cy, float r, Argb c) {
    for_disc(img, cx, cy, r, [&](int x, int y, float) { img.set(x, y, c); });
}

void blend_disc(Image& img, float cx, float cy, float r, Argb c) {
    for_disc(img, cx, cy, r, [&](int x, int y, float) { img.blend(x, y, c); });
}

// Both radii are inclusive, and an inner radius of 0 gives a full disc.
void ring(Image& img, float cx, float cy, float r_in, float r_out, Argb c) {
    for_disc(img, cx, cy, r_out, [&](int x, int y, float d) {
        if (d >= r_in) img.set(x, y, c);
    });
}

// Each offset is divided by its own radius, which reduces the test to a unit circle; both radii
// must be non-zero. The whole picture is scanned, so the centre may lie outside it, as the plumes
// need.
void ellipse(Image& img, float cx, float cy, float rx, float ry, Argb c) {
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const float dx = (float(x) + 0.5f - cx) / rx, dy = (float(y) + 0.5f - cy) / ry;
            if (dx * dx + dy * dy <= 1.0f) img.set(x, y, c);
        }
}

namespace {
// Integer line walk that includes both ends; equal ends give one pixel. It does no clipping, so f
// also receives points outside the picture.
template <class F>
void for_line(int x0, int y0, int x1, int y1, F&& f) {
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    // dy is stored negative, so the error starts as the difference of the two extents. From (0,0)
    // to (4,2) it starts at 2 and the walk visits (1,1), (2,1), (3,2) and (4,2).
    int err = dx + dy;
    for (;;) {
        f(x0, y0);
        if (x0 == x1 && y0 == y1) break;
        // Taken once before either step, so both tests judge the same error. When both pass, the
        // step is diagonal.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}
}  // namespace

void line(Image& img, int x0, int y0, int x1, int y1, Argb c) {
    for_line(x0, y0, x1, y1, [&](int x, int y) { img.set(x, y, c); });
}

void blend_line(Image& img, int x0, int y0, int x1, int y1, Argb c) {
    for_line(x0, y0, x1, y1, [&](int x, int y) { img.blend(x, y, c); });
}

// Fills row by row with the even-odd rule, so concave shapes work and the direction of the points
// does not matter. The last point joins the first.
void polygon(Image& img, const std::vector<Pt>& pts, Argb c) {
    if (pts.size() < 3) return;
    std::vector<float> xs;
    for (int y = 0; y < img.height; ++y) {
        const float py = float(y) + 0.5f;
        xs.clear();
        for (size_t i = 0; i < pts.size(); ++i) {
            const Pt& a = pts[i];
            const Pt& b = pts[(i + 1) % pts.size()];
            // One end of each edge is inclusive and the other exclusive, so a vertex exactly on
            // the scanline is not counted twice and crossings come in pairs. Horizontal edges
            // never match, which keeps the division below from dividing by zero.
            if ((a.y <= py && b.y > py) || (b.y <= py && a.y > py))
                xs.push_back(a.x + (py - a.y) / (b.y - a.y) * (b.x - a.x));
        }
        std::sort(xs.begin(), xs.end());
        // Each pair of crossings bounds a filled span. A pixel belongs to it if its centre is at
        // or past the left crossing and before the right one: 2.0 to 5.0 fills columns 2, 3 and 4,
        // so shapes sharing an edge do not overlap.
        for (size_t i = 0; i + 1 < xs.size(); i += 2)
            for (int x = std::max(0, int(std::ceil(xs[i] - 0.5f))); x < img.width && float(x) + 0.5f < xs[i + 1];
                 ++x)
                img.set(x, y, c);
    }
}

// Opacity falls from peak at the centre to nothing at r, and a higher power pulls the light
// inward. A peak of 0.8 with power 1 gives 0.4 halfway out, an alpha of 102.
void glow(Image& img, float cx, float cy, float r, Argb c, float peak, float power) {
    for_disc(img, cx, cy, r, [&](int x, int y, float d) {
        const float a = peak * std::pow(1.0f - d / r, power);
        img.blend(x, y, with_alpha(c, int(std::lround(a * 255.0f))));
    });
}

// ---- passes ----------------------------------------------------------------------------------

void outline(Image& img, Argb ink, bool corners, int threshold) {
    // Neighbours are read from a copy; reading the picture being inked would make fresh ink count
    // as solid and spread. Pixels below the threshold count as empty, so a faint glow can be inked
    // over. The picture does not grow, so a shape touching its edge gets no line there.
    const Image src = img;
    auto solid = [&](int x, int y) { return src.inside(x, y) && alpha(src.at(x, y)) >= threshold; };
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            if (solid(x, y)) continue;
            bool near = solid(x - 1, y) || solid(x + 1, y) || solid(x, y - 1) || solid(x, y + 1);
            if (!near && corners)
                near = solid(x - 1, y - 1) || solid(x + 1, y - 1) || solid(x - 1, y + 1) || solid(x + 1, y + 1);
            if (near) img.set(x, y, ink);
        }
}

Image flip_x(const Image& img) {
    Image out(img.width, img.height);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) out.set(img.width - 1 - x, y, img.at(x, y));
    return out;
}

Image flip_y(const Image& img) {
    Image out(img.width, img.height);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) out.set(x, img.height - 1 - y, img.at(x, y));
    return out;
}

// Turns clockwise and swaps width and height: in a 3 x 2 picture the top-left pixel moves to (1,
// 0), the top right of the 2 x 3 result.
Image rotate90(const Image& img) {
    Image out(img.height, img.width);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) out.set(img.height - 1 - y, x, img.at(x, y));
    return out;
}

// Walks the result and looks up each source pixel, which leaves no holes. The canvas keeps its
// size, so corners that turn past the edge are lost.
Image rotate_nearest(const Image& img, float degrees) {
    Image out(img.width, img.height);
    const float a = degrees * 3.14159265f / 180.0f, ca = std::cos(a), sa = std::sin(a);
    const float cx = float(img.width) * 0.5f, cy = float(img.height) * 0.5f;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
            // Counter-clockwise on screen (y down): sample the source turned the other way.
            const float sx = ca * dx - sa * dy + cx, sy = sa * dx + ca * dy + cy;
            // Floor sends -0.3 to -1, which the bounds test rejects; cutting toward zero would
            // smear the border pixels outward.
            const int ix = int(std::floor(sx)), iy = int(std::floor(sy));
            if (img.inside(ix, iy)) out.set(x, y, img.at(ix, iy));
        }
    return out;
}

// Copies without blending: any pixel with some alpha replaces the one below, alpha included, so a
// translucent pixel over an opaque one leaves it translucent. Fully transparent pixels are
// skipped.
void stamp(Image& dst, const Image& src, int x, int y) {
    for (int j = 0; j < src.height; ++j)
        for (int i = 0; i < src.width; ++i)
            if (alpha(src.at(i, j)) > 0) dst.set(x + i, y + j, src.at(i, j));
}

Image crop(const Image& img, int x, int y, int w, int h) {
    Image out(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (img.inside(x + i, y + j)) out.set(i, j, img.at(x + i, y + j));
    return out;
}

// Integer division repeats each source pixel factor times on both axes: at factor 3 columns 0 to 2
// all read column 0. The factor must be at least 1.
Image scale_nearest(const Image& img, int factor) {
    Image out(img.width * factor, img.height * factor);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) out.set(x, y, img.at(x / factor, y / factor));
    return out;
}

Image downscale(const Image& img, int w, int h) {
    Image out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // When shrinking, the boxes meet without gap or overlap: 10 columns into 4 gives 0-2,
            // 2-5, 5-7 and 7-10, ends exclusive. The max keeps at least one source pixel in each
            // box if the target is larger than the source.
            const int x0 = x * img.width / w, x1 = std::max(x0 + 1, (x + 1) * img.width / w);
            const int y0 = y * img.height / h, y1 = std::max(y0 + 1, (y + 1) * img.height / h);
            double a = 0, r = 0, g = 0, b = 0;
            for (int j = y0; j < y1; ++j)
                for (int i = x0; i < x1; ++i) {
                    const Argb p = img.at(i, j);
                    const double pa = chan(p, 24);
                    a += pa;
                    // Colours are weighted by alpha so that transparent pixels do not darken the
                    // edges. Averaging an opaque red with an empty pixel gives full red at alpha
                    // 127.
                    r += chan(p, 16) * pa;
                    g += chan(p, 8) * pa;
                    b += chan(p, 0) * pa;
                }
            const double n = double((x1 - x0) * (y1 - y0));
            if (a > 0) out.set(x, y, pack(int(a / n), int(r / a), int(g / a), int(b / a)));
        }
    return out;
}

// Replaces the colour but keeps each pixel's alpha, so soft edges survive; the alpha of c is
// ignored.
void recolor(Image& img, Argb c) {
    for (uint32_t& p : img.pixels) p = (p & 0xFF000000u) | (c & 0xFFFFFFu);
}

void fade(Image& img, float f) {
    for (uint32_t& p : img.pixels) p = with_alpha(p, int(std::lround(float(alpha(p)) * f)));
}

// ---- shading ---------------------------------------------------------------------------------

namespace {
// Light from the upper left, a little above the picture plane.
constexpr float kLx = -0.55f, kLy = -0.65f, kLz = 0.52f;

Argb shade_pick(std::initializer_list<Argb> ramp, float lambert, float bias) {
    // A flat face (lambert ~0.52) lands on the middle-upper steps; faces toward the light on the
    // top step, faces away on the bottom one.
    const float v = (lambert + bias + 0.25f) / 1.25f;
    // With four colours and no bias, a flat face gives 0.616 and the third step, and the top step
    // starts at a lambert of about 0.69. Values beyond either end are clamped by ramp_pick.
    return ramp_pick(ramp, v);
}
}  // namespace

// Treats the mask as a raised plate: distance to the edge becomes height, height becomes slope,
// and slope picks the ramp step. Pixels outside the mask are left alone, and bevel must be above
// zero because it is a divisor.
void shade_bevel(Image& img, const Image& mask, std::initializer_list<Argb> ramp, float bevel, float bias) {
    const int w = mask.width, h = mask.height;
    std::vector<float> d(size_t(w) * size_t(h), 0.0f);
    auto in = [&](int x, int y) { return mask.inside(x, y) && alpha(mask.at(x, y)) >= 128; };
    auto D = [&](int x, int y) -> float& { return d[size_t(y) * size_t(w) + size_t(x)]; };
    const float big = 1e6f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) D(x, y) = in(x, y) ? big : 0.0f;
    // Outside the picture counts as outside the shape, so a mask that touches the border is
    // bevelled there too.
    auto get = [&](int x, int y) { return (x < 0 || y < 0 || x >= w || y >= h) ? 0.0f : D(x, y); };
    // The first sweep uses just the neighbours it has already visited, above and to the left. A
    // row five pixels wide in a tall shape reads 1 2 3 4 5 after it.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (D(x, y) > 0)
                D(x, y) = std::min({D(x, y), get(x - 1, y) + 1, get(x, y - 1) + 1, get(x - 1, y - 1) + 1.414f,
                                    get(x + 1, y - 1) + 1.414f});
    // The second sweep runs backward with the other four neighbours and turns that row into 1 2 3
    // 2 1. Each sweep's direction must match its neighbours, or distances would not carry across
    // the shape.
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x)
            if (D(x, y) > 0)
                D(x, y) = std::min({D(x, y), get(x + 1, y) + 1, get(x, y + 1) + 1, get(x + 1, y + 1) + 1.414f,
                                    get(x - 1, y + 1) + 1.414f});
    // Rises steeply at the edge, levels off and stays at 1 past the bevel width. With bevel 2, a
    // distance of 1 gives 0.75.
    auto height = [&](int x, int y) {
        const float t = std::min(get(x, y), bevel) / bevel;
        return 1.0f - (1.0f - t) * (1.0f - t);
    };
    // The whole body also darkens from its upper-left toward its lower-right, so large flat
    // faces get a lit and a shaded side rather than one colour.
    float sx = 0, sy = 0, n_in = 0;
    int minx = w, maxx = 0, miny = h, maxy = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (in(x, y)) {
                sx += float(x), sy += float(y), n_in += 1;
                minx = std::min(minx, x), maxx = std::max(maxx, x), miny = std::min(miny, y), maxy = std::max(maxy, y);
            }
    // An empty mask must leave here, before the averages divide by the pixel count.
    if (n_in == 0) return;
    const float mx = sx / n_in, my = sy / n_in;
    // The minimum of 4 avoids a zero divisor for a single pixel and keeps the tilt small on tiny
    // shapes.
    const float span = float(std::max(4, (maxx - minx) + (maxy - miny)));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!in(x, y)) continue;
            // On a solid 20 x 20 square this runs from about +0.28 at the upper-left corner to
            // -0.28 at the lower-right.
            const float tilt = -0.55f * ((float(x) - mx) + (float(y) - my)) / span;
            // Height changes by 1 over bevel pixels, so multiplying by bevel makes narrow and wide
            // bevels about equally steep.
            const float gx = (height(x + 1, y) - height(x - 1, y)) * 0.5f * bevel;
            const float gy = (height(x, y + 1) - height(x, y - 1)) * 0.5f * bevel;
            // The normal leans downhill: at a left edge height grows to the right, so nx is
            // negative and faces the light.
            float nx = -gx, ny = -gy, nz = 1.0f;
            const float n = std::sqrt(nx * nx + ny * ny + nz * nz);
            nx /= n, ny /= n, nz /= n;
            img.set(x, y, shade_pick(ramp, nx * kLx + ny * kLy + nz * kLz, bias + tilt));
        }
}

// Treats the disc as the front half of a sphere and derives depth from the other two parts of the
// unit normal. The max guards the root against rounding just below zero at the rim.
void shade_ball(Image& img, float cx, float cy, float r, std::initializer_list<Argb> ramp, float bias) {
    for_disc(img, cx, cy, r, [&](int x, int y, float) {
        const float nx = (float(x) + 0.5f - cx) / r, ny = (float(y) + 0.5f - cy) / r;
        const float nz = std::sqrt(std::max(0.0f, 1.0f - nx * nx - ny * ny));
        img.set(x, y, shade_pick(ramp, nx * kLx + ny * kLy + nz * kLz, bias));
    });
}

// ---- effects --------------------------------------------------------------------------------

namespace {

// Embers flung out of a burnt-out explosion.
void embers(Image& img, uint32_t seed, int count, float r0, float r1) {
    Prng rng(seed);
    // The same centre serves both axes, so the picture is expected to be square; sparks and smoke
    // rely on this too.
    const float c = float(img.width) * 0.5f;
    for (int i = 0; i < count; ++i) {
        const float a = rng.range(0.0f, 6.2832f), r = rng.range(r0, r1);
        const int x = int(c + std::cos(a) * r), y = int(c + std::sin(a) * r);
        img.set(x, y, i % 3 == 0 ? pal::fire0 : i % 3 == 1 ? pal::fire1 : pal::fire2);
    }
}

// Sparks: short streaks thrown out of the fireball, white at the head and cooling down the
// tail toward the middle.
void sparks(Image& img, uint32_t seed, int count, float r0, float r1) {
    Prng rng(seed);
    const float c = float(img.width) * 0.5f;
    for (int i = 0; i < count; ++i) {
        const float a = rng.range(0.0f, 6.2832f), head = rng.range(r0 + 2.0f, r1), len = rng.range(2.0f, 4.5f);
        const float ca = std::cos(a), sa = std::sin(a);
        // The streak is stepped inward from its head, both ends included, so a length of 2 paints
        // three pixels and 4.5 paints five.
        for (int k = 0; k <= int(len); ++k) {
            const float r = head - float(k);
            const Argb col = k == 0 ? pal::white : k == 1 ? pal::fire1 : k == 2 ? pal::fire2 : pal::fire3;
            img.set(int(c + ca * r), int(c + sa * r), col);
        }
    }
}

// Smoke: a few overlapping soft puffs of the smoke ramp, denser low right (away from the
// light), each puff lit on its upper left.
void smoke(Image& img, uint32_t seed, int puffs, float reach, float size, int density) {
    Prng rng(seed);
    const float c = float(img.width) * 0.5f;
    for (int i = 0; i < puffs; ++i) {
        const float a = rng.range(0.0f, 6.2832f), r = rng.range(0.2f, 1.0f) * reach;
        const float px = c + std::cos(a) * r + 0.8f, py = c + std::sin(a) * r + 0.8f;
        const float pr = size * rng.range(0.7f, 1.2f);
        // The large puff goes down first; in the other order it would cover the smaller lit one.
        blend_disc(img, px, py, pr, with_alpha(pal::smoke1, density));
        blend_disc(img, px - pr * 0.3f, py - pr * 0.3f, pr * 0.6f, with_alpha(pal::smoke0, density));
    }
}

}  // namespace

// Builds one explosion stage: 0 is a full fireball with sparks, 1 a ragged ring over smoke, 2 a
// thinner, cooler ring. The layers go from back to front, with glow or smoke first, fire next and
// flying bits on top.
Image blast(int size, uint32_t seed, int age) {
    Image img(size, size);
    const float c = float(size) * 0.5f, s = float(size);
    TileNoise n(seed, 64, 64, 8);
    if (age == 0) glow(img, c, c, s * 0.5f, pal::fire2, 0.9f, 1.0f);
    if (age >= 1) smoke(img, seed + 5, size / 5 + 3, s * (age == 1 ? 0.14f : 0.2f), s * (age == 1 ? 0.16f : 0.2f),
                        age == 1 ? 200 : 170);
    const float radius = s * (age == 0 ? 0.36f : 0.44f);
    // The share of the ball left open, where the smoke beneath shows through.
    const float hollow = age == 0 ? 0.0f : age == 1 ? 0.6f : 0.86f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = float(x) + 0.5f - c, dy = float(y) + 0.5f - c;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Noise pushes the outline in and out; a value of 0.5 puts the edge at 0.94 of the
            // radius.
            const float edge = radius * (0.74f + 0.4f * n.at(float(x) * 2.0f, float(y) * 2.0f));
            if (d > edge) continue;
            const float t = d / edge;
            // Other scales and offsets into the same noise give patterns that do not visibly
            // follow the outline.
            const float rough = n.at(float(x) * 4.0f + 17, float(y) * 4.0f);
            if (hollow > 0 && t < hollow * (0.8f + 0.4f * n.at(float(x) * 3.0f + 31, float(y) * 3.0f))) continue;
            // Heat falls from the heart outward and away from the light; billows of cooler fire
            // break up the ball, and the outermost pixel or two flare up again as the rim.
            float v = (age == 0 ? 1.45f * std::pow(1.0f - t, 1.5f) : 0.72f * (1.0f - t)) + 0.5f * rough - 0.15f -
                      0.08f * (dx + dy) / std::max(1.0f, radius);
            if (t > 0.84f) v = std::max(v, age == 0 ? 0.75f : 0.55f);
            // Applied after the rim is raised, so the rim cools as well: 0.55 becomes 0.30 and
            // shows as fire4.
            if (age == 2) v -= 0.25f;
            // The first threshold passed wins, so they must stay in falling order.
            const Argb col = v > 1.05f ? pal::white
                           : v > 0.9f  ? pal::fire0
                           : v > 0.72f ? pal::fire1
                           : v > 0.5f  ? pal::fire2
                           : v > 0.32f ? pal::fire3
                           : v > 0.16f ? pal::fire4
                                       : pal::smoke0;
            img.set(x, y, col);
        }
    if (age == 0) sparks(img, seed + 9, size / 3, radius * 0.8f, s * 0.5f - 1.0f);
    // Fewer embers remain as the blast ages: at size 30 there are 10, then 7. The outer radius
    // stops one pixel short of half the picture.
    if (age >= 1) embers(img, seed + 13, size / (age == 1 ? 3 : 4), radius * 0.7f, s * 0.5f - 1.0f);
    return img;
}

// ---- sprite records --------------------------------------------------------------------------

SpriteArt make_sprite(std::string name, std::vector<Image> frames, CollisionShape shape) {
    // Measured before the frames are moved on, since the origin is half the largest width and
    // height; a 13 pixel width gives 6.5.
    int w = 0, h = 0;
    for (const Image& f : frames) w = std::max(w, f.width), h = std::max(h, f.height);
    return make_sprite(std::move(name), std::move(frames), shape, float(w) * 0.5f, float(h) * 0.5f);
}

SpriteArt make_sprite(std::string name, std::vector<Image> frames, CollisionShape shape, float xorigin,
                      float yorigin) {
    int w = 0, h = 0;
    for (const Image& f : frames) w = std::max(w, f.width), h = std::max(h, f.height);
    SpriteArt s;
    s.info.name = std::move(name);
    s.info.width = w;
    s.info.height = h;
    s.info.frames = int(frames.size());
    s.info.xorigin = xorigin;
    s.info.yorigin = yorigin;
    s.info.shape = shape;
    for (Image& f : frames) {
        // Frames that already fill the canvas are moved, not copied; the vector was taken by
        // value, so it is free to be emptied.
        if (f.width == w && f.height == h) {
            s.frames.push_back(std::move(f));
            continue;
        }
        // A smaller frame is centred on the sprite's canvas.
        Image big(w, h);
        // An odd leftover puts the extra pixel on the right or bottom: 3 spare columns split into
        // 1 and 2.
        stamp(big, f, (w - f.width) / 2, (h - f.height) / 2);
        s.frames.push_back(std::move(big));
    }
    return s;
}

}  // namespace sw::art
