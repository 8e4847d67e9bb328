/*
 * Turns a run's input into a compact bit stream and back, packs it into a checksummed file, and
 * hashes the world so that two runs can be compared. TrackWriter::push codes each changed step
 * through put_fields and put_analog; TrackReader::read_record undoes it through get_fields and
 * get_analog. Both ends keep a TrackMemory that must go through the same updates in the same
 * order, because predictions and code lengths come from it, so a change on one side needs its
 * mirror on the other. encode and decode carry the track as plain bytes without walking it.
 */
#include "engine/replay.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/reflect.hpp"
#include "engine/world.hpp"

namespace sw::replay {

namespace {

// Field numbers of an InputState on the track. A field added later takes the next number after
// the last, so the tracks written before it read the same.
constexpr uint32_t key_base = 0;    // 256 keys
constexpr uint32_t pad_base = 256;  // the pad's buttons up to its d-pad
constexpr uint32_t pad_first_count = uint32_t(Pad::right) + 1;
constexpr uint32_t pad_connected_id = pad_base + pad_first_count;
constexpr uint32_t stick_x_id = pad_connected_id + 1;
constexpr uint32_t stick_y_id = stick_x_id + 1;
constexpr uint32_t pointer_base = stick_y_id + 1;  // per pointer: x, y, left, right
// Comes after two pointers of four fields each, at pointer_base + 8. field_value and set_field
// must test for it before they divide, since 8 / 4 would name a third pointer.
constexpr uint32_t pad_options_id = pointer_base + 4 * 2;
constexpr uint32_t field_count = pad_options_id + 1;
static_assert(uint32_t(Pad::options) == pad_first_count && uint32_t(Pad::count) == pad_first_count + 1,
              "a new pad button needs a field number of its own after the last");

// Fits in the three bits put_fields writes: a button pressed on this step and held gives 1 + 2 =
// 3.
uint8_t bits(const ButtonState& b) { return uint8_t(b.held | (b.pressed << 1) | (b.released << 2)); }
ButtonState button(uint8_t v) { return {(v & 1) != 0, (v & 2) != 0, (v & 4) != 0}; }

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

    bool u32(uint32_t& v) {
        // With pos past the end the subtraction would wrap to a huge number and pass the first
        // test; the second catches that.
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
    // Floats travel as bit patterns, so push sees -0 as a change from 0, and a NaN with the same
    // bits as no change.
    if (id == stick_x_id) return bit_cast<uint32_t>(s.stick_x);
    if (id == stick_y_id) return bit_cast<uint32_t>(s.stick_y);
    if (id == pad_options_id) return bits(s.button(Pad::options));
    const PointerState& p = s.pointer[(id - pointer_base) / 4];
    switch ((id - pointer_base) % 4) {
        case 0: return bit_cast<uint32_t>(p.x);
        case 1: return bit_cast<uint32_t>(p.y);
        case 2: return bits(p.left);
        default: return bits(p.right);
    }
}
bool is_float(uint32_t id) {
    return id == stick_x_id || id == stick_y_id ||
           (id >= pointer_base && id < pad_options_id && (id - pointer_base) % 4 < 2);
}
void set_field(InputState& s, uint32_t id, uint32_t v) {
    if (id < pad_base) s.keys[id - key_base] = button(uint8_t(v));
    else if (id < pad_connected_id) s.pad[id - pad_base] = button(uint8_t(v));
    else if (id == pad_connected_id) s.pad_connected = v != 0;
    else if (id == stick_x_id) s.stick_x = bit_cast<float>(v);
    else if (id == stick_y_id) s.stick_y = bit_cast<float>(v);
    else if (id == pad_options_id) s.pad[size_t(Pad::options)] = button(uint8_t(v));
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
        // Hashes the object as it lies in memory, so T must have no padding, whose bytes are
        // unspecified.
        bytes(&v, sizeof v);
    }
    void real(double d) { value(d == 0 ? 0.0 : d); }  // -0 and 0 play alike
    void fields(const FieldList& list) {
        for (const Field& f : list.fields()) {
            std::visit(
                [&](auto* p) {
                    using T = std::remove_pointer_t<decltype(p)>;
                    // The extra byte is the string's closing zero, which keeps neighbours apart:
                    // "ab", "c" and "a", "bc" would otherwise hash alike.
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

namespace {

// The analog fields, numbered as in TrackMemory::analog.
int analog_of(uint32_t id) {
    // Only for ids that pass is_float. Pointer 1's y has offset 5, so its slot is 2 + 5 / 4 * 2 +
    // 5 % 4 = 5.
    if (id == stick_x_id || id == stick_y_id) return int(id - stick_x_id);
    return 2 + int(id - pointer_base) / 4 * 2 + int(id - pointer_base) % 4;
}
float analog_value(const InputState& s, int a) {
    if (a < 2) return a == 0 ? s.stick_x : s.stick_y;
    const PointerState& p = s.pointer[size_t(a - 2) / 2];
    return a % 2 == 0 ? p.x : p.y;
}

// The denominators tried, in order, when a value is not a whole number over the one in use:
// window pixels over a whole or a fitted scale (a 2.7 scale makes 27ths), fine binary steps, and
// the pad's 16-bit readings.
constexpr uint32_t denominators[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17,
                                     18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34,
                                     35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51,
                                     52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 32767, 127, 255,
                                     128, 256, 512, 1024, 2048, 4096, 8192, 16384, 32768, 65536};

// Shared by fits and get_analog: the writer accepts a fraction only after doing the very division
// the reader will do.
float ratio(int64_t n, uint32_t d) { return float(double(n) / double(d)); }

// Whether v is exactly some whole n over d, given back bit for bit.
bool fits(float v, uint32_t d, int64_t& n) {
    if (d == 0 || !std::isfinite(v)) return false;
    const double x = double(v) * d;
    // Keeps n exact as a double and within the range of llround.
    if (!(std::fabs(x) < 0x1p52)) return false;
    n = std::llround(x);
    // Compares bits, not values: -0 has numerator 0, which gives back +0, so it is refused and
    // ends up raw. 0.1f over 10 rounds to numerator 1, and 1 / 10 as a float matches.
    return bit_cast<uint32_t>(ratio(n, d)) == bit_cast<uint32_t>(v);
}

// Folds the sign into the lowest bit so that small misses either way get short codes: 0, -1, 1, -2
// become 0, 1, 2, 3.
uint64_t zigzag(int64_t v) { return (uint64_t(v) << 1) ^ (v < 0 ? ~uint64_t(0) : 0); }
int64_t unzigzag(uint64_t z) { return int64_t((z >> 1) ^ (~(z & 1) + 1)); }
int width(uint64_t v) {
    int n = 0;
    for (; v; v >>= 1) ++n;
    return n;
}
// The Exp-Golomb order for a field's misses: one bit under the width of their recent mean, which
// codes a miss near the mean in about that width plus two.
int order(const TrackMemory::Analog& a) { return std::min(30, std::max(0, width(a.spread >> 2) - 1)); }
// Two misses of 8 take spread from 0 to 8, then to 8 + 8 - 2 = 14; the cap bounds what one jump
// adds. Both ends must take order for a miss before learning it, or their code lengths part.
void learn(TrackMemory::Analog& a, uint64_t miss) { a.spread += std::min(miss, uint64_t(1) << 40) - (a.spread >> 2); }

// Appends to a vector it does not own. count must equal the bits already in it, since a
// part-filled last byte is carried on. Bytes fill from their lowest bit, while bits() writes a
// number from its highest.
struct BitOut {
    std::vector<uint8_t>& bytes;
    size_t& count;
    void bit(bool b) {
        if (count % 8 == 0) bytes.push_back(0);
        if (b) bytes.back() = uint8_t(bytes.back() | (1u << (count % 8)));
        ++count;
    }
    void bits(uint64_t v, int n) {
        for (int i = n - 1; i >= 0; --i) bit((v >> i) & 1);
    }
    // v + 2^k written in as many bits as it needs, after one zero for each bit past k + 1. Only
    // numbers below 2^62 are ever written.
    void golomb(uint64_t v, int k) {
        // With k = 0, a 3 becomes w = 4, three bits wide, and is written 00100; a 0 takes the
        // single bit 1.
        const uint64_t w = v + (uint64_t(1) << k);
        const int n = width(w);
        bits(0, n - 1 - k);
        bits(w, n);
    }
    void append(const std::vector<uint8_t>& from, size_t n) {
        for (size_t i = 0; i < n; ++i) bit((from[i / 8] >> (i % 8)) & 1);
    }
};

// Mirror of BitOut for bytes that may be cut short or damaged. A read past the end gives zeros and
// sets short_, so callers can read on and check the flags afterwards.
struct BitIn {
    std::span<const uint8_t> bytes;
    size_t pos = 0;
    bool short_ = false;  // ran past the end
    bool bad = false;     // a code no writer makes
    bool bit() {
        if (pos >= bytes.size() * 8) {
            short_ = true;
            return false;
        }
        const bool b = (bytes[pos / 8] >> (pos % 8)) & 1;
        ++pos;
        return b;
    }
    uint64_t bits(int n) {
        uint64_t v = 0;
        for (int i = 0; i < n; ++i) v = (v << 1) | uint64_t(bit());
        return v;
    }
    uint64_t golomb(int k) {
        int zeros = 0;
        while (!bit()) {
            // Without this, the zeros given past the end would count as an overlong prefix and be
            // reported as bad instead of short.
            if (short_) return 0;
            if (++zeros > 62 - k) {
                bad = true;
                return 0;
            }
        }
        // The loop has consumed the leading one, so it is put back: 00100 at k = 0 gives zeros =
        // 2, then (4 | 0) - 1 = 3. The limit of 62 on zeros + k keeps the shift within 64 bits.
        return ((uint64_t(1) << (zeros + k)) | bits(zeros + k)) - (uint64_t(1) << k);
    }
};

// One analog value: a miss from the predicted numerator (0), a new denominator and numerator
// (10), or the raw float (11).
void put_analog(BitOut& o, TrackMemory::Analog& a, float v) {
    int64_t n = 0;
    if (fits(v, a.denominator, n)) {
        // For a pointer going 100, 104, 108 from rest over denominator 1, the first move misses by
        // 4 (zigzag 8) and the second by 0, because velocity is then 4.
        const int64_t moved = int64_t(uint64_t(n) - uint64_t(a.numerator));
        const uint64_t miss = zigzag(int64_t(uint64_t(moved) - uint64_t(a.velocity)));
        // As order is at most 30, v + 2^k stays below 2^62, the bound golomb relies on.
        if (miss < (uint64_t(1) << 61)) {
            o.bit(false);
            // With spread 40 the mean is 10 and the order 3, so a miss of 10 is written as 18: one
            // zero, then five bits.
            o.golomb(miss, order(a));
            learn(a, miss);
            a.velocity = moved;
            a.numerator = n;
            return;
        }
    }
    // The first fit wins, so the small denominators at the front are preferred. A raw value leaves
    // denominator 0, which fits nothing, so the step after it also comes here and prediction can
    // resume.
    for (uint32_t d : denominators) {
        if (!fits(v, d, n)) continue;
        o.bit(true);
        o.bit(false);
        o.golomb(d, 0);
        o.golomb(zigzag(n), 0);
        a = {d, n, 0, a.spread};
        return;
    }
    // NaN, infinities, -0 and values that no denominator gives back end up here.
    o.bit(true);
    o.bit(true);
    o.bits(bit_cast<uint32_t>(v), 32);
    a = {0, 0, 0, a.spread};
}

bool get_analog(BitIn& in, TrackMemory::Analog& a, float& v) {
    if (!in.bit()) {
        // A miss needs a fraction to move from, and put_analog writes none after a raw value.
        if (a.denominator == 0) return !(in.bad = true);
        const uint64_t miss = in.golomb(order(a));
        learn(a, miss);
        // Undoes put_analog's two subtractions: the miss corrects the velocity, then the velocity
        // moves the numerator. The arithmetic is unsigned because numbers from a damaged track may
        // overflow, which is undefined for signed ones.
        a.velocity = int64_t(uint64_t(a.velocity) + uint64_t(unzigzag(miss)));
        a.numerator = int64_t(uint64_t(a.numerator) + uint64_t(a.velocity));
        v = ratio(a.numerator, a.denominator);
    } else if (!in.bit()) {
        const uint64_t d = in.golomb(0);
        // Zero cannot divide, and anything larger would be cut by the cast to uint32_t.
        if (d == 0 || d > UINT32_MAX) return !(in.bad = true);
        a = {uint32_t(d), unzigzag(in.golomb(0)), 0, a.spread};
        v = ratio(a.numerator, a.denominator);
    } else {
        v = bit_cast<float>(uint32_t(in.bits(32)));
        a = {0, 0, 0, a.spread};
    }
    return !in.short_ && !in.bad;
}

// The values of `ids` in a record; analog fields it leaves out stood still on this step.
void put_fields(BitOut& o, TrackMemory& m, const std::vector<uint32_t>& ids, const InputState& in) {
    bool coded[6] = {};
    for (uint32_t id : ids) {
        if (!is_float(id)) {
            o.bits(field_value(in, id), 3);
            continue;
        }
        const int a = analog_of(id);
        put_analog(o, m.analog[size_t(a)], analog_value(in, a));
        coded[a] = true;
    }
    // A field left out did not move, so its old velocity would mispredict the next step.
    // get_fields does the same, which keeps both memories equal.
    for (int a = 0; a < 6; ++a)
        if (!coded[a]) m.analog[size_t(a)].velocity = 0;
}

bool get_fields(BitIn& b, TrackMemory& m, const std::vector<uint32_t>& ids, InputState& s) {
    bool coded[6] = {};
    for (uint32_t id : ids) {
        if (!is_float(id)) {
            set_field(s, id, uint32_t(b.bits(3)));
            continue;
        }
        const int a = analog_of(id);
        float v = 0;
        if (!get_analog(b, m.analog[size_t(a)], v)) return false;
        set_field(s, id, bit_cast<uint32_t>(v));
        coded[a] = true;
    }
    for (int a = 0; a < 6; ++a)
        if (!coded[a]) m.analog[size_t(a)].velocity = 0;
    return !b.short_ && !b.bad;
}

// Steps skipped are steps the sticks and pointers stood still.
void skipped(TrackMemory& m, uint64_t skip) {
    if (skip > 0)
        for (auto& a : m.analog) a.velocity = 0;
}

}  // namespace

// The first step is compared with a default InputState, which is also where TrackReader starts.
void TrackWriter::push(const InputState& in) {
    ++steps_;
    std::vector<uint32_t> changes;
    for (uint32_t id = 0; id < field_count; ++id)
        if (field_value(in, id) != field_value(last_, id)) changes.push_back(id);
    if (changes.empty()) {
        ++unchanged_;
        return;
    }
    // The record both ways, listing the fields or naming the last record's, and the shorter kept.
    std::vector<uint8_t> listed;
    size_t listed_bits = 0;
    // Coding a value changes the memory, so each attempt works on its own copy and the winner's
    // replaces memory_.
    TrackMemory listed_memory = memory_;
    {
        BitOut o{listed, listed_bits};
        o.golomb(unchanged_, 0);
        o.bit(false);
        o.golomb(changes.size(), 0);
        uint32_t previous = 0;
        for (uint32_t id : changes) {
            o.golomb(id - previous, 0);  // ids rise: their gaps are small
            previous = id;
        }
        skipped(listed_memory, unchanged_);
        put_fields(o, listed_memory, changes, in);
        listed_memory.last_fields = changes;
    }
    // Each change must be among the last record's fields, but not the reverse: a drag that moves
    // only x for one step can still repeat a record of x and y.
    bool again = !memory_.last_fields.empty();
    for (uint32_t id : changes)
        again = again && std::find(memory_.last_fields.begin(), memory_.last_fields.end(), id) != memory_.last_fields.end();
    std::vector<uint8_t> same;
    size_t same_bits = 0;
    TrackMemory same_memory = memory_;
    if (again) {
        BitOut o{same, same_bits};
        o.golomb(unchanged_, 0);
        o.bit(true);
        skipped(same_memory, unchanged_);
        put_fields(o, same_memory, memory_.last_fields, in);
    }
    BitOut out{bytes_, bits_};
    if (again && same_bits < listed_bits) {
        out.append(same, same_bits);
        memory_ = std::move(same_memory);
    } else {
        out.append(listed, listed_bits);
        memory_ = std::move(listed_memory);
    }
    unchanged_ = 0;
    last_ = in;
}

// Works on copies, so more steps can be pushed afterwards. The end record is a listed one with no
// fields, which push never writes because it returns early when nothing changed.
std::vector<uint8_t> TrackWriter::finish() const {
    std::vector<uint8_t> out = bytes_;
    size_t bits = bits_;
    BitOut o{out, bits};
    o.golomb(unchanged_, 0);
    o.bit(false);
    o.golomb(0, 0);  // no changes: the end of the track
    return out;
}

// Must be called only when skip_ and has_pending_ are used up: the new step starts as a copy of
// current_, so fields the record leaves out carry over. pos_ advances only on success.
bool TrackReader::read_record() {
    BitIn b{bytes_, pos_};
    const uint64_t skip = b.golomb(0);
    const bool again = b.bit();
    std::vector<uint32_t> ids;
    if (again) {
        if (memory_.last_fields.empty()) b.bad = true;
        ids = memory_.last_fields;
    } else {
        const uint64_t n = b.golomb(0);
        // The idle steps at the track's end are still handed out after ended_ is set, since next
        // drains skip_ first.
        if (n == 0 && !b.short_ && !b.bad) {
            skip_ = skip;
            ended_ = true;
            pos_ = b.pos;
            return true;
        }
        if (n > field_count) b.bad = true;
        uint64_t id = 0;
        for (uint64_t i = 0; i < n && !b.short_ && !b.bad; ++i) {
            const uint64_t gap = b.golomb(0);
            // Ids 3, 5, 9 arrive as gaps 3, 2, 4; only the first gap may be 0, for id 0. The bound
            // keeps set_field from indexing out of range.
            if ((i > 0 && gap == 0) || gap >= field_count || id + gap >= field_count) b.bad = true;
            id += gap;
            ids.push_back(uint32_t(id));
        }
    }
    InputState next = current_;
    if (!b.short_ && !b.bad) {
        skipped(memory_, skip);
        get_fields(b, memory_, ids, next);
    }
    if (b.short_ || b.bad) {
        error_ = b.bad ? "the input track is damaged" : "the input track ends early";
        return false;
    }
    memory_.last_fields = std::move(ids);
    skip_ = skip;
    pending_ = next;
    has_pending_ = true;
    pos_ = b.pos;
    return true;
}

// Uses up the reader, so playing the track afterwards takes another one. A result of limit + 1
// means "more than limit".
bool TrackReader::count(uint64_t limit, uint64_t* steps) {
    uint64_t n = 0;  // never above `limit` here
    for (;;) {
        // Compares with the room left instead of adding, so a huge skip cannot overflow: with
        // limit 10, n 8 and skip 5, 5 > 2 ends the walk.
        if (skip_ > limit - n) {
            *steps = limit + 1;
            return true;
        }
        n += skip_;
        skip_ = 0;
        // Each record hands out its skipped steps and then its own; the end record only its skip.
        if (has_pending_) {
            has_pending_ = false;
            current_ = pending_;
            if (n == limit) {
                *steps = limit + 1;
                return true;
            }
            ++n;
        }
        if (ended_) {
            *steps = n;
            return true;
        }
        if (!read_record()) return false;
    }
}

// Hands out a record's skipped steps as copies of current_, then its changed step, which becomes
// current_. After an error nothing more is read, because memory_ may be half updated.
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
    // A header read from a file may repeat a key; the first one counts, here and in set.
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
// Written as letters, not as a string literal, so that sizeof magic is 8 with no closing zero.
constexpr char magic[8] = {'S', 'W', 'R', 'E', 'P', 'L', 'A', 'Y'};

uint64_t checksum(std::span<const uint8_t> bytes) {
    Fnv f;
    f.bytes(bytes.data(), bytes.size());
    return f.h;
}

bool read_header(Cursor& c, Replay& r) {
    uint32_t header_len = 0;
    if (!c.u32(header_len) || header_len > c.bytes.size() - c.pos) return false;
    const std::string_view text(reinterpret_cast<const char*>(c.bytes.data() + c.pos), header_len);
    c.pos += header_len;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(at, end - at);
        // Splits at the first '=', so a value could hold one but a key could not. A line without
        // one, even an empty line, fails the header; a missing break after the last line does not.
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) return false;
        r.header.emplace_back(line.substr(0, eq), line.substr(eq + 1));
        at = end + 1;
    }
    return true;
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
    put_u32(out, uint32_t(r.reads.size()));
    for (const Replay::Read& read : r.reads) {
        put_u64(out, read.step);
        put_u32(out, uint32_t(read.text.size()));
        out.insert(out.end(), read.text.begin(), read.text.end());
    }
    put_u32(out, uint32_t(r.track.size()));
    out.insert(out.end(), r.track.begin(), r.track.end());
    // The checksum is computed before put_u64 appends, so it does not cover itself.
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
    // The format is tested before the checksum, so a file with another layout is refused for its
    // version and not as damaged.
    if (format > format_version || format == 0) return fail("the replay comes from a newer version of the game");
    if (format < format_version) return fail("the replay comes from an older version of the game");
    // Magic and format take 12 bytes; with fewer than 8 more, the checksum would overlap them.
    if (bytes.size() < sizeof magic + 4 + 8) return fail("the replay is damaged (its checksum does not match)");
    uint64_t sum = 0;
    Cursor tail{bytes, bytes.size() - 8};
    tail.u64(sum);
    if (sum != checksum(bytes.first(bytes.size() - 8))) return fail("the replay is damaged (its checksum does not match)");

    Replay r;
    if (!read_header(c, r)) return fail("the replay is damaged");
    uint32_t hash_count = 0;
    // An entry takes 16 bytes. Testing the count against the bytes left, in 64 bits so the product
    // cannot overflow, stops a bad count from making resize allocate gigabytes, and the reads in
    // the loop cannot fail.
    if (!c.u32(hash_count) || uint64_t(hash_count) * 16 > bytes.size() - c.pos) return fail("the replay is damaged");
    r.hashes.resize(hash_count);
    for (auto& [step, h] : r.hashes) {
        c.u64(step);
        c.u64(h);
    }
    uint32_t read_count = 0;
    // 12 bytes: the least a read takes, its step and its length.
    if (!c.u32(read_count) || uint64_t(read_count) * 12 > bytes.size() - c.pos) return fail("the replay is damaged");
    r.reads.resize(read_count);
    for (Replay::Read& read : r.reads) {
        uint32_t len = 0;
        if (!c.u64(read.step) || !c.u32(len) || len > bytes.size() - c.pos) return fail("the replay is damaged");
        read.text.assign(reinterpret_cast<const char*>(bytes.data() + c.pos), len);
        c.pos += len;
    }
    uint32_t track_len = 0;
    // The track must end exactly where the checksum starts, so leftover bytes are refused as well
    // as missing ones.
    if (!c.u32(track_len) || track_len != bytes.size() - 8 - c.pos) return fail("the replay is damaged");
    r.track.assign(bytes.begin() + ptrdiff_t(c.pos), bytes.begin() + ptrdiff_t(c.pos + track_len));
    *out = std::move(r);
    return true;
}

bool peek_header(std::span<const uint8_t> bytes, Replay* out) {
    if (bytes.size() < sizeof magic + 4 || std::memcmp(bytes.data(), magic, sizeof magic) != 0) return false;
    Cursor c{bytes, sizeof magic};
    uint32_t format = 0;
    Replay r;
    // Lets older formats through, unlike decode, and stops after the header, so differences in the
    // later sections do not matter.
    if (!c.u32(format) || format == 0 || format > format_version || !read_header(c, r)) return false;
    *out = std::move(r);
    return true;
}

// ---- the world's state ---------------------------------------------------------------------------

uint64_t state_hash(const World& w, const FieldList& globals) {
    // The order of these calls and of the entities is part of the result, so a value added or
    // moved here makes hashes stored in earlier replays differ.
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
            // These go through real, so a -0 in one run matches a 0 in the other.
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
