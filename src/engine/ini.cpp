/*
 * Keeps one copy of the INI text and describes it as line records, so an edit touches only the
 * lines it concerns. parse indexes sections and keys; has and the readers go through find, which
 * looks in both indexes. A changed line gets its own string in rewritten_, and line_text picks
 * whichever text is current. Added lines are appended to lines_, so stored line numbers stay
 * valid, and text() weaves them in at their section's anchor.
 */
#include "engine/ini.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace sw {

namespace {

bool is_space(char c) { return c == ' ' || c == '\t'; }

size_t skip_space(std::string_view s, size_t from) {
    while (from < s.size() && is_space(s[from])) ++from;
    return from;
}

// Never goes below from, so a blank range comes out empty. Positions are returned, not substrings,
// because parse stores where a value stands.
size_t trim_back(std::string_view s, size_t from, size_t to) {
    while (to > from && is_space(s[to - 1])) --to;
    return to;
}

// ASCII only and independent of the locale; the bytes of other UTF-8 letters pass unchanged, so
// those compare exactly.
char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = lower(c);
    return out;
}

constexpr std::string_view utf8_bom = "\xEF\xBB\xBF";

}  // namespace

// Must fold case just as KeyEqual does: keys that compare equal have to hash alike, or look-ups
// would miss them.
size_t Ini::KeyHash::operator()(const KeyRef& k) const {
    size_t h = 1469598103934665603ull ^ k.section;  // FNV-1a over the lower-case key
    for (char c : k.key) h = (h ^ size_t(uint8_t(lower(c)))) * 1099511628211ull;
    return h;
}

// The sizes are compared first because std::equal here reads as many characters of b as a has.
bool Ini::KeyEqual::operator()(const KeyRef& a, const KeyRef& b) const {
    return a.section == b.section && a.key.size() == b.key.size() &&
           std::equal(a.key.begin(), a.key.end(), b.key.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

// The view may point into a string held by rewritten_, so don't keep it across a write that adds
// to that vector.
std::string_view Ini::line_text(const Line& l) const {
    if (l.rewritten >= 0) return rewritten_[size_t(l.rewritten)];
    return std::string_view(*source_).substr(l.from, l.size);
}

Ini Ini::parse(std::string_view input) {
    Ini ini;
    // Copied before anything is cut up: the views made below must point into this copy, not into
    // the caller's text.
    ini.source_ = std::make_unique<const std::string>(input);
    std::string_view text = *ini.source_;
    if (text.starts_with(utf8_bom)) {
        ini.bom_ = text.substr(0, utf8_bom.size());
        text.remove_prefix(utf8_bom.size());
    }
    // Line::from counts from the start of source_, while text has lost its byte-order mark; with a
    // mark, the first line starts at 3.
    const size_t base = ini.bom_.size();
    // One look-up entry a line at most: made room for once, never grown key by key.
    const size_t line_ends =
        size_t(std::count(text.begin(), text.end(), '\n') + std::count(text.begin(), text.end(), '\r'));
    ini.lines_.reserve(line_ends + 1);
    ini.key_line_.reserve(line_ends + 1);
    bool eol_seen = false;
    size_t current = none;  // the section the lines belong to
    size_t pos = 0;
    while (pos < text.size()) {
        // Editors end lines with LF, CRLF or a lone CR; all three end a line here.
        size_t end = pos;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
        // end stops before the line end and next lies past it: for "a=1\r\nb" they are 3 and 5. At
        // the end of the text they are equal, which leaves line.end empty.
        size_t next = end;
        if (next < text.size())
            next += (text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n') ? 2 : 1;
        Line line{base + pos, end - pos, -1, text.substr(end, next - end)};
        if (!eol_seen && !line.end.empty()) {
            ini.eol_ = line.end;
            eol_seen = true;
        }
        const std::string_view s = text.substr(pos, end - pos);
        pos = next;
        const size_t index = ini.lines_.size();
        const size_t first = skip_space(s, 0);
        const size_t last = trim_back(s, first, s.size());
        // Blank and comment lines are kept for text() but never indexed.
        if (first == last || s[first] == ';' || s[first] == '#') {
            ini.lines_.push_back(line);
            continue;
        }
        if (s[first] == '[') {
            const size_t close = s.find(']', first);
            // A '[' without its ']' changes nothing: the keys below it still belong to the section
            // before.
            if (close != std::string_view::npos) {
                const size_t from = skip_space(s, first + 1);
                // A repeated header finds the existing entry and reopens that section, so its keys
                // join the earlier ones. "[ Save ]" is indexed as "save".
                const auto [it, fresh] = ini.section_index_.emplace(
                    lower(s.substr(from, trim_back(s, from, close) - from)), ini.sections_.size());
                // The anchor starts at the header itself, so a section without keys gets new ones
                // right below it; each key indexed later moves it down.
                if (fresh) ini.sections_.push_back({index, {}});
                current = it->second;
            }
            ini.lines_.push_back(line);
            continue;
        }
        // Keys above the first section header have no section to be looked up in, so they are kept
        // only as text.
        const size_t eq = s.find('=', first);
        if (eq != std::string_view::npos && current != none) {
            const size_t key_to = trim_back(s, first, eq);
            size_t from = skip_space(s, eq + 1);
            size_t to = last;
            // Between quotes a ';' is part of the value: a="1;2" gives positions 3 to 6. Without a
            // closing quote the line is read as an unquoted value.
            if (from < to && s[from] == '"' && s.find('"', from + 1) != std::string_view::npos) {
                to = s.find('"', from + 1);
                ++from;
            } else {
                // Values are numbers, so a ';' is never part of one: it starts a comment.
                to = trim_back(s, from, std::min(to, s.find(';', from)));
            }
            // Positions count within the line. A value left blank can put value_to below
            // value_from ("a=  " gives 4 and 2); the difference then wraps to a huge count, which
            // substr and replace cut off at the line's end.
            line.value_from = from;
            line.value_to = to;
            // The first of two equal keys is the one read and written.
            if (key_to > first && ini.key_line_.emplace(KeyRef{current, s.substr(first, key_to - first)}, index).second)
                ini.sections_[current].anchor = index;
        }
        ini.lines_.push_back(line);
    }
    // Marks where the file's own lines stop and added ones begin; text() depends on it.
    ini.file_lines_ = ini.lines_.size();
    return ini;
}

std::string Ini::text() const {
    std::string out(bom_);
    out.reserve(source_->size() + 64 * (lines_.size() - file_lines_));
    auto put = [&](const Line& l) {
        // A last line without an end gets one when something follows it.
        if (out.size() > bom_.size() && out.back() != '\n' && out.back() != '\r') out += eol_;
        out += line_text(l);
        out += l.end;
    };
    std::vector<std::pair<size_t, size_t>> anchored;  // (anchor line, section), for the file's sections
    for (size_t s = 0; s < sections_.size(); ++s)
        if (sections_[s].anchor != none && !sections_[s].added.empty()) anchored.emplace_back(sections_[s].anchor, s);
    // Sorted so that one walk over the lines meets the anchors in order. A reopened section can
    // have its anchor below that of a section first seen after it.
    std::sort(anchored.begin(), anchored.end());
    size_t next_anchor = 0;
    for (size_t i = 0; i < file_lines_; ++i) {
        put(lines_[i]);
        for (; next_anchor < anchored.size() && anchored[next_anchor].first == i; ++next_anchor)
            for (size_t a : sections_[anchored[next_anchor].second].added) put(lines_[a]);
    }
    // Sections without an anchor were made by write_value, and the first line in added is their
    // header.
    for (const Section& s : sections_)
        if (s.anchor == none)
            for (size_t a : s.added) put(lines_[a]);
    return out;
}

// The section name is folded here, but the key is not: KeyHash and KeyEqual do that without a
// copy. The pointer holds only until lines_ grows.
const Ini::Line* Ini::find(std::string_view section, std::string_view key) const {
    const auto s = section_index_.find(lower(section));
    if (s == section_index_.end()) return nullptr;
    const auto it = key_line_.find(KeyRef{s->second, key});
    return it == key_line_.end() ? nullptr : &lines_[it->second];
}

bool Ini::has(std::string_view section, std::string_view key) const { return find(section, key) != nullptr; }

double Ini::read_real(std::string_view section, std::string_view key, double fallback) const {
    const Line* line = find(section, key);
    if (!line) return fallback;
    // Copied because strtod needs a terminating zero, which a view into the text doesn't have.
    const std::string value(line_text(*line).substr(line->value_from, line->value_to - line->value_from));
    const char* start = value.c_str() + skip_space(value, 0);
    char* end = nullptr;
    const double d = std::strtod(start, &end);
    // Refuses text with no number at its start, and also "inf", "nan" and overflows such as 1e999.
    if (end == start || !std::isfinite(d)) return fallback;
    // Only blanks or a ';' may follow the number: "12 apples" gives the fallback.
    const size_t rest = skip_space(value, size_t(end - value.c_str()));
    if (rest < value.size() && value[rest] != ';') return fallback;
    return d;
}

void Ini::write_real(std::string_view section, std::string_view key, double value) {
    write_value(section, key, format_number(value));
}

std::string Ini::read_text(std::string_view section, std::string_view key, std::string_view fallback) const {
    const Line* line = find(section, key);
    if (!line) return std::string(fallback);
    return std::string(line_text(*line).substr(line->value_from, line->value_to - line->value_from));
}

bool Ini::write_text(std::string_view section, std::string_view key, std::string_view text) {
    // A quote would end the value early when read back, and a line end would split the line in
    // two.
    if (text.find_first_of("\"\r\n") != std::string_view::npos) return false;
    write_value(section, key, std::string(text));
    return true;
}

void Ini::write_value(std::string_view section, std::string_view key, const std::string& number) {
    // The index offered is the one a new section would get, so a fresh entry must be followed by
    // exactly one push to sections_.
    const auto [sit, fresh] = section_index_.emplace(lower(section), sections_.size());
    if (!fresh) {
        if (const auto it = key_line_.find(KeyRef{sit->second, key}); it != key_line_.end()) {
            Line& line = lines_[it->second];
            std::string text(line_text(line));
            // Only the value is swapped: `speed = 2 ; fast` set to 3.5 becomes `speed = 3.5 ;
            // fast`, and value_to moves from 9 to 11.
            text.replace(line.value_from, line.value_to - line.value_from, number);
            line.value_to = line.value_from + number.size();
            // The first change takes a slot in rewritten_ and later ones reuse it, so repeated
            // writes of a key don't pile up.
            if (line.rewritten < 0) {
                line.rewritten = int(rewritten_.size());
                rewritten_.push_back(std::move(text));
            } else {
                rewritten_[size_t(line.rewritten)] = std::move(text);
            }
            return;
        }
    } else {
        // The header is itself an added line and has to come first in added, ahead of the
        // section's keys.
        sections_.push_back({none, {}});
        sections_.back().added.push_back(lines_.size());
        lines_.push_back({0, 0, int(rewritten_.size()), eol_});
        // Appended: g++ 12 warns falsely (-Wrestrict) on a literal + a temporary string in Release.
        rewritten_.push_back(std::string("[").append(section).append("]"));
    }
    Line line{0, 0, int(rewritten_.size()), eol_};
    // Skips the key, the '=' and the opening quote: in lives="3" the value runs from 7 to 8.
    line.value_from = key.size() + 2;
    line.value_to = line.value_from + number.size();
    rewritten_.push_back(std::string(key) + "=\"" + number + "\"");
    // key_line_ keeps only a view of the name, so the name is stored here first, where later
    // additions don't move it.
    added_names_.emplace_back(key);
    // The size before the push is the new line's index, so lines_ must grow last.
    key_line_.emplace(KeyRef{sit->second, added_names_.back()}, lines_.size());
    sections_[sit->second].added.push_back(lines_.size());
    lines_.push_back(line);
}

std::string Ini::format_number(double v) {
    // Whole numbers are kept in plain digits, since to_chars would pick the shorter 1e+05 for
    // 100000.
    if (v == std::floor(v) && std::abs(v) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", v);
        return buf;
    }
    char buf[64];
#if defined(__cpp_lib_to_chars)
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminating zero, so the length comes from r.ptr.
    return std::string(buf, r.ptr);
#else
    // A standard library without to_chars for doubles (the browser build's): the fewest digits
    // that read back as the same number, which is what to_chars writes too.
    for (int digits = 1; digits < 17; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, v);
        if (std::strtod(buf, nullptr) == v) return buf;
    }
    // Seventeen significant digits are enough for any finite double to read back unchanged.
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
#endif
}

}  // namespace sw
