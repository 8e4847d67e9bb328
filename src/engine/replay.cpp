#include "engine/replay.hpp"

#include <bit>
#include <cstring>

#include "engine/reflect.hpp"
#include "engine/world.hpp"

namespace sw::replay {

namespace {

// Field numbers of an InputState on the track.
constexpr uint32_t key_base = 0;                                 // 256 keys
constexpr uint32_t pad_base = 256;                               // the pad's buttons
constexpr uint32_t pad_connected_id = pad_base + uint32_t(Pad::count);
constexpr uint32_t stick_x_id = pad_connected_id + 1;
constexpr uint32_t stick_y_id = stick_x_id + 1;
constexpr uint32_t pointer_base = stick_y_id + 1;  // per pointer: x, y, left, right
constexpr uint32_t field_count = pointer_base + 4 * 2;

uint8_t bits(const ButtonState& b) { return uint8_t(b.held | (b.pressed << 1) | (b.released << 2)); }
ButtonState button(uint8_t v) { return {(v & 1) != 0, (v & 2) != 0, (v & 4) != 0}; }

void put_varint(std::vector<uint8_t>& out, uint64_t v) {
    while (v >= 0x80) {
        out.push_back(uint8_t(v | 0x80));
        v >>= 7;
    }
    out.push_back(uint8_t(v));
}
void put_u32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void put_u64(std::vector<uint8_t>& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// Reads from a byte span; every read fails once past the end, so a damaged file is caught
// wherever it ends.
struct Cursor {
    std::span<const uint8_t> bytes;
    size_t pos = 0;
    bool ok = true;

    bool varint(uint64_t& v) {
        v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (pos >= bytes.size()) return ok = false;
            const uint8_t b = bytes[pos++];
            v |= uint64_t(b & 0x7F) << shift;
            if (!(b & 0x80)) return true;
        }
        return ok = false;
    }
    bool u32(uint32_t& v) {
        if (bytes.size() - pos < 4 || pos > bytes.size()) return ok = false;
        v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t(bytes[pos++]) << (8 * i);
        return true;
    }
    bool u64(uint64_t& v) {
        if (bytes.size() - pos < 8 || pos > bytes.size()) return ok = false;
        v = 0;
        for (int i = 0; i < 8; ++i) v |= uint64_t(bytes[pos++]) << (8 * i);
        return true;
    }
    bool u8(uint8_t& v) {
        if (pos >= bytes.size()) return ok = false;
        v = bytes[pos++];
        return true;
    }
};

// std::bit_cast, also where the standard library lacks it (the browser build's).
template <class To, class From>
To bit_cast(const From& from) {
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
#endif
}

// The value of one field, widened: button bits, a bool, or a float's bit pattern.
uint32_t field_value(const InputState& s, uint32_t id) {
    if (id < pad_base) return bits(s.keys[id - key_base]);
    if (id < pad_connected_id) return bits(s.pad[id - pad_base]);
    if (id == pad_connected_id) return s.pad_connected;
    if (id == stick_x_id) return bit_cast<uint32_t>(s.stick_x);
    if (id == stick_y_id) return bit_cast<uint32_t>(s.stick_y);
    const PointerState& p = s.pointer[(id - pointer_base) / 4];
    switch ((id - pointer_base) % 4) {
        case 0: return bit_cast<uint32_t>(p.x);
        case 1: return bit_cast<uint32_t>(p.y);
        case 2: return bits(p.left);
        default: return bits(p.right);
    }
}
bool is_float(uint32_t id) {
    return id == stick_x_id || id == stick_y_id || (id >= pointer_base && (id - pointer_base) % 4 < 2);
}
void set_field(InputState& s, uint32_t id, uint32_t v) {
    if (id < pad_base) s.keys[id - key_base] = button(uint8_t(v));
    else if (id < pad_connected_id) s.pad[id - pad_base] = button(uint8_t(v));
    else if (id == pad_connected_id) s.pad_connected = v != 0;
    else if (id == stick_x_id) s.stick_x = bit_cast<float>(v);
    else if (id == stick_y_id) s.stick_y = bit_cast<float>(v);
    else {
        PointerState& p = s.pointer[(id - pointer_base) / 4];
        switch ((id - pointer_base) % 4) {
            case 0: p.x = bit_cast<float>(v); break;
            case 1: p.y = bit_cast<float>(v); break;
            case 2: p.left = button(uint8_t(v)); break;
            default: p.right = button(uint8_t(v)); break;
        }
    }
}

struct Fnv {
    uint64_t h = 0xcbf29ce484222325ull;
    void bytes(const void* data, size_t n) {
        const auto* p = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
    }
    template <class T>
    void value(const T& v) {
        bytes(&v, sizeof v);
    }
    void real(double d) { value(d == 0 ? 0.0 : d); }  // -0 and 0 play alike
    void fields(const FieldList& list) {
        for (const Field& f : list.fields()) {
            std::visit(
                [&](auto* p) {
                    using T = std::remove_pointer_t<decltype(p)>;
                    if constexpr (std::is_same_v<T, std::string>) bytes(p->data(), p->size() + 1);
                    else if constexpr (std::is_same_v<T, double>) real(*p);
                    // A sound's handle is left out: which number the mixer hands out (or whether
                    // it refuses a sound when every voice is busy) depends on how far the audio
                    // device has played, and the game acts on a handle without ever reading it.
                    else if constexpr (std::is_same_v<T, SoundHandle>) (void)p;
                    else value(*p);
                },
                f.ptr);
        }
    }
};

}  // namespace

// ---- the input track ---------------------------------------------------------------------------

void TrackWriter::push(const InputState& in) {
    ++steps_;
    std::vector<std::pair<uint32_t, uint32_t>> changes;
    for (uint32_t id = 0; id < field_count; ++id) {
        const uint32_t v = field_value(in, id);
        if (v != field_value(last_, id)) changes.emplace_back(id, v);
    }
    if (changes.empty()) {
        ++unchanged_;
        return;
    }
    put_varint(bytes_, unchanged_);
    put_varint(bytes_, changes.size());
    uint32_t previous = 0;
    for (const auto& [id, v] : changes) {
        put_varint(bytes_, id - previous);  // ids rise: their gaps are small
        previous = id;
        if (is_float(id)) put_u32(bytes_, v);
        else bytes_.push_back(uint8_t(v));
    }
    unchanged_ = 0;
    last_ = in;
}

std::vector<uint8_t> TrackWriter::finish() const {
    std::vector<uint8_t> out = bytes_;
    put_varint(out, unchanged_);
    put_varint(out, 0);  // no changes: the end of the track
    return out;
}

bool TrackReader::read_record() {
    Cursor c{bytes_, pos_};
    uint64_t skip = 0, n = 0;
    if (!c.varint(skip) || !c.varint(n)) {
        error_ = "the input track ends early";
        return false;
    }
    skip_ = skip;
    if (n == 0) {
        ended_ = true;
        pos_ = c.pos;
        return true;
    }
    InputState next = current_;
    uint64_t id = 0;
    for (uint64_t i = 0; i < n; ++i) {
        uint64_t gap = 0;
        if (!c.varint(gap) || (i > 0 && gap == 0) || id + gap >= field_count) {
            error_ = "the input track is damaged";
            return false;
        }
        id += gap;
        uint32_t v = 0;
        uint8_t b = 0;
        if (is_float(uint32_t(id)) ? !c.u32(v) : !c.u8(b)) {
            error_ = "the input track ends early";
            return false;
        }
        set_field(next, uint32_t(id), is_float(uint32_t(id)) ? v : b);
    }
    pending_ = next;
    has_pending_ = true;
    pos_ = c.pos;
    return true;
}

bool TrackReader::next(InputState& out) {
    if (!error_.empty()) return false;
    for (;;) {
        if (skip_ > 0) {
            --skip_;
            out = current_;
            return true;
        }
        if (has_pending_) {
            has_pending_ = false;
            current_ = pending_;
            out = current_;
            return true;
        }
        if (ended_ || !read_record()) return false;
    }
}

// ---- the file ----------------------------------------------------------------------------------

std::string Replay::get(std::string_view key, std::string_view fallback) const {
    for (const auto& [k, v] : header)
        if (k == key) return v;
    return std::string(fallback);
}

void Replay::set(std::string_view key, std::string_view value) {
    for (auto& [k, v] : header)
        if (k == key) {
            v = value;
            return;
        }
    header.emplace_back(key, value);
}

namespace {
constexpr char magic[8] = {'S', 'W', 'R', 'E', 'P', 'L', 'A', 'Y'};

uint64_t checksum(std::span<const uint8_t> bytes) {
    Fnv f;
    f.bytes(bytes.data(), bytes.size());
    return f.h;
}
}  // namespace

std::vector<uint8_t> encode(const Replay& r) {
    std::vector<uint8_t> out(magic, magic + sizeof magic);
    put_u32(out, format_version);
    std::string text;
    for (const auto& [k, v] : r.header) text += k + "=" + v + "\n";
    put_u32(out, uint32_t(text.size()));
    out.insert(out.end(), text.begin(), text.end());
    put_u32(out, uint32_t(r.hashes.size()));
    for (const auto& [step, h] : r.hashes) {
        put_u64(out, step);
        put_u64(out, h);
    }
    put_u32(out, uint32_t(r.track.size()));
    out.insert(out.end(), r.track.begin(), r.track.end());
    put_u64(out, checksum(out));
    return out;
}

bool decode(std::span<const uint8_t> bytes, Replay* out, std::string* error) {
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return false;
    };
    if (bytes.size() < sizeof magic + 4 || std::memcmp(bytes.data(), magic, sizeof magic) != 0)
        return fail("not a SKY WARDEN replay");
    Cursor c{bytes, sizeof magic};
    uint32_t format = 0;
    c.u32(format);
    if (format > format_version || format == 0) return fail("the replay comes from a newer version of the game");
    if (bytes.size() < sizeof magic + 4 + 8) return fail("the replay is damaged (its checksum does not match)");
    uint64_t sum = 0;
    Cursor tail{bytes, bytes.size() - 8};
    tail.u64(sum);
    if (sum != checksum(bytes.first(bytes.size() - 8))) return fail("the replay is damaged (its checksum does not match)");

    Replay r;
    uint32_t header_len = 0;
    if (!c.u32(header_len) || header_len > bytes.size() - c.pos) return fail("the replay is damaged");
    const std::string_view text(reinterpret_cast<const char*>(bytes.data() + c.pos), header_len);
    c.pos += header_len;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(at, end - at);
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) return fail("the replay is damaged");
        r.header.emplace_back(line.substr(0, eq), line.substr(eq + 1));
        at = end + 1;
    }
    uint32_t hash_count = 0;
    if (!c.u32(hash_count) || uint64_t(hash_count) * 16 > bytes.size() - c.pos) return fail("the replay is damaged");
    r.hashes.resize(hash_count);
    for (auto& [step, h] : r.hashes) {
        c.u64(step);
        c.u64(h);
    }
    uint32_t track_len = 0;
    if (!c.u32(track_len) || track_len != bytes.size() - 8 - c.pos) return fail("the replay is damaged");
    r.track.assign(bytes.begin() + ptrdiff_t(c.pos), bytes.begin() + ptrdiff_t(c.pos + track_len));
    *out = std::move(r);
    return true;
}

// ---- the world's state ---------------------------------------------------------------------------

uint64_t state_hash(const World& w, const FieldList& globals) {
    Fnv f;
    f.value(w.frame());
    f.value(w.room());
    f.value(w.rng.state());
    f.fields(globals);
    w.each_entity(
        [&](Entity& e) {
            f.value(e.kind());
            f.value(e.id());
            f.value(e.active());
            for (double d : {e.x, e.y, e.hspeed(), e.vspeed(), e.gravity, e.gravity_direction, e.path_position,
                             e.path_speed, e.subImage, e.rot, e.alpha, e.image_angle, e.image_xscale,
                             e.image_yscale})
                f.real(d);
            f.value(e.status);
            f.value(e.step);
            f.value(e.spname);
            f.value(e.depth);
            f.value(e.visible);
            f.value(e.color);
            f.value(e.alarm);
            FieldList own;
            e.fields(own);
            f.fields(own);
        },
        true);
    return f.h;
}

}  // namespace sw::replay
