// An RGBA picture in memory, and a PNG writer for looking at it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace sw {

// Pixels are 0xAARRGGBB, rows top to bottom.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    Image() = default;
    Image(int w, int h, uint32_t fill = 0) : width(w), height(h), pixels(size_t(w) * size_t(h), fill) {}

    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    void set(int x, int y, uint32_t argb) {
        if (inside(x, y)) pixels[size_t(y) * size_t(width) + size_t(x)] = argb;
    }
    // Alpha-blends argb over the pixel.
    void blend(int x, int y, uint32_t argb);
    // Copies src into this image with its top-left corner at (x, y), blending by alpha.
    void draw(const Image& src, int x, int y);
};

// Encodes the image as a PNG (8-bit RGBA). Returns the file's bytes.
std::vector<uint8_t> encode_png(const Image& image);
// Writes a PNG file; false (and nothing half-written left behind) when the file can't be written.
bool write_png(const std::string& path, const Image& image);

}  // namespace sw
