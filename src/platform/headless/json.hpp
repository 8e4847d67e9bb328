// A small JSON writer for the sim's one-object-per-line dumps.
#pragma once
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <string>
#include <string_view>

namespace sw::headless {

// Builds JSON text in one growing string; the writing calls append to it and return the writer, so
// they chain. The flag first_ decides the commas: openings, keys and values go through sep(),
// which writes one unless nothing precedes them. Nesting is not checked, so the caller must
// balance the calls and give a key before each value in an object. Nothing resets the writer, so a
// second top-level object would follow a comma.
class Json {
public:
    Json& begin_object() { sep(); out_ += '{'; first_ = true; return *this; }
    Json& end_object() { out_ += '}'; first_ = false; return *this; }
    Json& begin_array() { sep(); out_ += '['; first_ = true; return *this; }
    // The closed array is itself an item of its parent, so what follows needs a comma, as in
    // [[1],2].
    Json& end_array() { out_ += ']'; first_ = false; return *this; }
    Json& key(std::string_view k) {
        sep();
        quote(k);
        out_ += ':';
        first_ = true;  // the value follows without a comma
        return *this;
    }
    Json& value(std::string_view s) { sep(); quote(s); return *this; }
    // Without this overload a string literal would go to the bool one, as pointer to bool outranks
    // the conversion to string_view.
    Json& value(const char* s) { return value(std::string_view(s)); }
    Json& value(bool b) { sep(); out_ += b ? "true" : "false"; return *this; }
    Json& value(int v) { sep(); out_ += std::to_string(v); return *this; }
    Json& value(uint64_t v) { sep(); out_ += std::to_string(v); return *this; }
    Json& value(uint32_t v) { sep(); out_ += std::to_string(v); return *this; }
    Json& value(double v) {
        sep();
        if (!std::isfinite(v)) {
            out_ += "null";
            return *this;
        }
        if (v == 0) v = 0;  // no "-0"
        char buf[32];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        out_.append(buf, r.ptr);
        return *this;
    }
    const std::string& str() const { return out_; }

private:
    void sep() {
        if (!first_) out_ += ',';
        first_ = false;
    }
    void quote(std::string_view s) {
        out_ += '"';
        for (char c : s) {
            switch (c) {
                case '"': out_ += "\\\""; break;
                case '\\': out_ += "\\\\"; break;
                case '\n': out_ += "\\n"; break;
                case '\t': out_ += "\\t"; break;
                default:
                    // The cast keeps bytes from 0x80 up, negative where char is signed, out of
                    // this branch, so UTF-8 passes through unchanged.
                    if (static_cast<unsigned char>(c) < 0x20) {
                        char buf[8];
                        std::snprintf(buf, sizeof buf, "\\u%04x", c);
                        out_ += buf;
                    } else {
                        out_ += c;
                    }
            }
        }
        out_ += '"';
    }
    std::string out_;
    bool first_ = true;
};

}  // namespace sw::headless
