/*
 * Blends pictures pixel by pixel and turns them into PNG bytes without a compressor. encode_png
 * lays the rows out as plain bytes, wraps them in a zlib stream of stored blocks, and frames each
 * part as a chunk with its own length and checksum. write_png builds the complete file in memory
 * before it hands the bytes on to be written.
 */
#include "engine/image.hpp"

#include <array>

#include "engine/storage.hpp"

namespace sw {

void Image::blend(int x, int y, uint32_t argb) {
    if (!inside(x, y)) return;
    const uint32_t a = argb >> 24;
    if (a == 0) return;
    uint32_t& dst = pixels[size_t(y) * size_t(width) + size_t(x)];
    if (a == 255) {
        dst = argb;
        return;
    }
    // Colours are stored unmultiplied, so the destination's own alpha counts too: 128 over 128
    // gives 128 + 128 * 127 / 255 = 191.
    const uint32_t da = dst >> 24;
    const uint32_t out_a = a + da * (255 - a) / 255;
    if (out_a == 0) {
        dst = 0;
        return;
    }
    auto channel = [&](int shift) {
        const uint32_t s = (argb >> shift) & 0xFF;
        const uint32_t d = (dst >> shift) & 0xFF;
        return (s * a + d * da * (255 - a) / 255) / out_a;
    };
    dst = (out_a << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

// Pixels that fall outside are dropped by blend, so x and y may be negative and src may hang over
// an edge.
void Image::draw(const Image& src, int x, int y) {
    for (int j = 0; j < src.height; ++j)
        for (int i = 0; i < src.width; ++i) blend(x + i, y + j, src.at(i, j));
}

namespace {

// The register is inverted on the way in and out, so passing an earlier result as crc carries on
// from where it stopped.
uint32_t crc32(const uint8_t* data, size_t n, uint32_t crc = 0) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// Most significant byte first, as PNG and the zlib trailer want it: 13 becomes 00 00 00 0D.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

// The length counts the body alone, while the checksum covers type and body; start marks where
// that range begins.
void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body) {
    put32(out, uint32_t(body.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    put32(out, crc32(out.data() + start, out.size() - start));
}

// zlib stream of stored (uncompressed) deflate blocks: no compressor needed, any reader takes it.
std::vector<uint8_t> zlib_stored(const std::vector<uint8_t>& raw) {
    std::vector<uint8_t> z{0x78, 0x01};
    size_t pos = 0;
    // Runs at least once, so empty input still gets the final block a deflate stream must end
    // with.
    do {
        // A stored block's length field has 16 bits: 100000 bytes become blocks of 65535 and
        // 34465.
        const size_t n = std::min<size_t>(65535, raw.size() - pos);
        const bool last = pos + n == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(uint8_t(n & 0xFF));
        z.push_back(uint8_t(n >> 8));
        // The length is repeated with its bits flipped, low byte first: 5 is written 05 00 FA FF.
        z.push_back(uint8_t(~n & 0xFF));
        z.push_back(uint8_t((~n >> 8) & 0xFF));
        z.insert(z.end(), raw.begin() + long(pos), raw.begin() + long(pos + n));
        pos += n;
    } while (pos < raw.size());
    // Adler-32 of the uncompressed bytes, which closes the zlib stream.
    uint32_t a = 1, b = 0;
    for (uint8_t c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    put32(z, (b << 16) | a);
    return z;
}

}  // namespace

std::vector<uint8_t> encode_png(const Image& image) {
    std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    put32(ihdr, uint32_t(image.width));
    put32(ihdr, uint32_t(image.height));
    // Eight bits a channel, colour type 6 (RGBA), then the standard compression and filter methods
    // and no interlacing.
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    chunk(out, "IHDR", ihdr);
    std::vector<uint8_t> raw;
    raw.reserve(size_t(image.height) * (size_t(image.width) * 4 + 1));
    for (int y = 0; y < image.height; ++y) {
        // Each row opens with its filter type, 0 for none; this is the + 1 in the reserve above.
        raw.push_back(0);
        for (int x = 0; x < image.width; ++x) {
            const uint32_t p = image.at(x, y);
            raw.push_back(uint8_t(p >> 16));
            raw.push_back(uint8_t(p >> 8));
            raw.push_back(uint8_t(p));
            raw.push_back(uint8_t(p >> 24));
        }
    }
    chunk(out, "IDAT", zlib_stored(raw));
    chunk(out, "IEND", {});
    return out;
}

bool write_png(const std::string& path, const Image& image) {
    // As a replay is written: a temporary file of a name of its own, never through a link, and
    // never renamed over a device or a pipe the path names (`--screenshot 90:/dev/null`).
    const std::vector<uint8_t> bytes = encode_png(image);
    return replace_file(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), nullptr);
}

}  // namespace sw
