/*
 * Turns sound assets, or samples the caller already holds, into WAV files. Both paths end in a
 * writer that puts out the whole header when constructed and then appends converted blocks, so the
 * frame count must be settled before the first sample is written. Rendering an asset pulls blocks
 * from its own mixer until that count is reached, and the bulk export repeats this for each name.
 */
#include "sound/render.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "sound/assets.hpp"
#include "sound/mixer.hpp"

namespace sw::sound {

namespace {

// Low byte first whatever the host's byte order, as WAV requires: 0x1234 goes out as 34 12.
void put16(std::ofstream& f, uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    f.write(b, 2);
}
void put32(std::ofstream& f, uint32_t v) {
    put16(f, static_cast<uint16_t>(v & 0xFFFF));
    put16(f, static_cast<uint16_t>(v >> 16));
}

bool fail(std::string* error, std::string msg) {
    if (error) *error = std::move(msg);
    return false;
}

// Streams 16-bit stereo 48 kHz PCM: the header first, then blocks as they are mixed.
class WavWriter {
public:
    WavWriter(const std::string& path, int64_t frames) : f_(path, std::ios::binary) {
        const uint32_t data_bytes = static_cast<uint32_t>(frames * 4);
        f_.write("RIFF", 4);
        // The RIFF size leaves out its own 8 bytes, so 36 covers "WAVE" (4), the format chunk (24)
        // and the data chunk's header (8).
        put32(f_, 36 + data_bytes);
        f_.write("WAVEfmt ", 8);
        put32(f_, 16);
        put16(f_, 1);  // PCM
        put16(f_, 2);
        put32(f_, Mixer::kRate);
        put32(f_, Mixer::kRate * 4);
        put16(f_, 4);
        put16(f_, 16);
        f_.write("data", 4);
        put32(f_, data_bytes);
    }
    bool ok() const { return static_cast<bool>(f_); }
    void write(const float* interleaved, int64_t frames) {
        pcm_.resize(static_cast<size_t>(frames) * 4);
        for (int64_t i = 0; i < 2 * frames; ++i) {
            // Clamping comes first so that loud samples flatten instead of wrapping in the 16-bit
            // cast: 1.5 becomes 32767.
            const long v = std::lround(std::clamp(interleaved[i], -1.f, 1.f) * 32767.f);
            const auto u = static_cast<uint16_t>(static_cast<int16_t>(v));
            pcm_[2 * i] = static_cast<char>(u & 0xFF);
            pcm_[2 * i + 1] = static_cast<char>(u >> 8);
        }
        f_.write(pcm_.data(), static_cast<std::streamsize>(pcm_.size()));
    }

private:
    std::ofstream f_;
    std::vector<char> pcm_;
};

}  // namespace

double export_seconds(std::string_view name) {
    const AssetInfo info = asset_info(name);
    if (info.id < 0) return 0;
    if (!info.music) return info.seconds + 0.1;
    if (!info.loops) return info.seconds + 3.0;
    return std::max(70.0, info.seconds + 10.0);
}

bool render_wav(std::string_view name, double seconds, const std::string& path, std::string* error) {
    const AssetInfo info = asset_info(name);
    if (info.id < 0) return fail(error, "unknown sound asset '" + std::string(name) + "'");
    // The negated test also turns away NaN, which `seconds <= 0` would let through.
    if (!(seconds > 0) || seconds > 3600) return fail(error, "length must be between 0 and 3600 seconds");
    Mixer mixer;
    if (mixer.play(name, 1000, info.loops).empty()) return fail(error, "could not start '" + std::string(name) + "'");

    const int64_t frames = static_cast<int64_t>(std::llround(seconds * Mixer::kRate));
    WavWriter f(path, frames);
    if (!f.ok()) return fail(error, "cannot write " + path);
    std::vector<float> buf(2 * 4800);
    for (int64_t done = 0; done < frames;) {
        // The last block may be short, keeping the data equal to the header's size: 10000 frames
        // go as 4800, 4800 and 400.
        const int n = static_cast<int>(std::min<int64_t>(4800, frames - done));
        mixer.mix(buf.data(), n);
        f.write(buf.data(), n);
        done += n;
    }
    // Stream errors stick, so a write that failed in an earlier block still shows here.
    if (!f.ok()) return fail(error, "cannot write " + path);
    return true;
}

bool write_wav(const std::string& path, const std::vector<float>& interleaved, std::string* error) {
    // Halving drops an unpaired last sample: 5 values make 2 frames.
    WavWriter f(path, static_cast<int64_t>(interleaved.size() / 2));
    if (f.ok()) f.write(interleaved.data(), static_cast<int64_t>(interleaved.size() / 2));
    if (!f.ok()) return fail(error, "cannot write " + path);
    return true;
}

bool export_all(const std::string& dir, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return fail(error, "cannot create " + dir + ": " + ec.message());
    for (const auto& name : asset_names()) {
        const std::string path = (std::filesystem::path(dir) / (name + ".wav")).string();
        // Stops at the first failure with `error` already filled in; files finished before it stay
        // on disk.
        if (!render_wav(name, export_seconds(name), path, error)) return false;
    }
    return true;
}

}  // namespace sw::sound
