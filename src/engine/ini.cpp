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

size_t trim_back(std::string_view s, size_t from, size_t to) {
    while (to > from && is_space(s[to - 1])) --to;
    return to;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

constexpr std::string_view utf8_bom = "\xEF\xBB\xBF";

}  // namespace

std::string Ini::lookup_name(std::string_view section, std::string_view key) {
    std::string name = lower(section);
    name += '\n';
    name += lower(key);
    return name;
}

Ini Ini::parse(std::string_view text) {
    Ini ini;
    if (text.starts_with(utf8_bom)) {
        ini.bom_ = utf8_bom;
        text.remove_prefix(utf8_bom.size());
    }
    // One look-up entry a line at most: made room for once, never grown key by key.
    const size_t line_ends = size_t(std::count(text.begin(), text.end(), '\n') + std::count(text.begin(), text.end(), '\r'));
    ini.lines_.reserve(line_ends + 1);
    ini.key_line_.reserve(line_ends + 1);
    bool eol_seen = false;
    size_t current = none;  // the section the lines belong to
    std::string current_name;
    size_t pos = 0;
    while (pos < text.size()) {
        // Editors end lines with LF, CRLF or a lone CR; all three end a line here.
        size_t end = pos;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
        size_t next = end;
        if (next < text.size()) next += (text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n') ? 2 : 1;
        Line line{std::string(text.substr(pos, end - pos)), std::string(text.substr(end, next - end))};
        if (!eol_seen && !line.end.empty()) {
            ini.eol_ = line.end;
            eol_seen = true;
        }
        pos = next;
        const size_t index = ini.lines_.size();
        const std::string_view s = line.text;
        const size_t first = skip_space(s, 0);
        const size_t last = trim_back(s, first, s.size());
        if (first == last || s[first] == ';' || s[first] == '#') {
            ini.lines_.push_back(std::move(line));
            continue;
        }
        if (s[first] == '[') {
            const size_t close = s.find(']', first);
            if (close != std::string_view::npos) {
                const size_t from = skip_space(s, first + 1);
                current_name = lower(s.substr(from, trim_back(s, from, close) - from));
                const auto [it, fresh] = ini.section_index_.emplace(current_name, ini.sections_.size());
                if (fresh) ini.sections_.push_back({index, {}});
                current = it->second;
            }
            ini.lines_.push_back(std::move(line));
            continue;
        }
        const size_t eq = s.find('=', first);
        if (eq != std::string_view::npos && current != none) {
            const size_t key_to = trim_back(s, first, eq);
            size_t from = skip_space(s, eq + 1);
            size_t to = last;
            if (from < to && s[from] == '"' && s.find('"', from + 1) != std::string_view::npos) {
                to = s.find('"', from + 1);
                ++from;
            } else {
                // Values are numbers, so a ';' is never part of one: it starts a comment.
                to = trim_back(s, from, std::min(to, s.find(';', from)));
            }
            line.value_from = from;
            line.value_to = to;
            if (key_to > first) {
                // The first of two equal keys is the one read and written.
                if (ini.key_line_.emplace(lookup_name(current_name, s.substr(first, key_to - first)), index).second)
                    ini.sections_[current].anchor = index;
            }
        }
        ini.lines_.push_back(std::move(line));
    }
    ini.file_lines_ = ini.lines_.size();
    return ini;
}

std::string Ini::text() const {
    std::string out = bom_;
    auto put = [&](const Line& l) {
        // A last line without an end gets one when something follows it.
        if (!out.empty() && out.size() > bom_.size() && out.back() != '\n' && out.back() != '\r') out += eol_;
        out += l.text;
        out += l.end;
    };
    std::vector<std::pair<size_t, size_t>> anchored;  // (anchor line, section), for the file's sections
    for (size_t s = 0; s < sections_.size(); ++s)
        if (sections_[s].anchor != none && !sections_[s].added.empty()) anchored.emplace_back(sections_[s].anchor, s);
    std::sort(anchored.begin(), anchored.end());
    size_t next_anchor = 0;
    for (size_t i = 0; i < file_lines_; ++i) {
        put(lines_[i]);
        for (; next_anchor < anchored.size() && anchored[next_anchor].first == i; ++next_anchor)
            for (size_t a : sections_[anchored[next_anchor].second].added) put(lines_[a]);
    }
    for (const Section& s : sections_)
        if (s.anchor == none)
            for (size_t a : s.added) put(lines_[a]);
    return out;
}

const Ini::Line* Ini::find(std::string_view section, std::string_view key) const {
    const auto it = key_line_.find(lookup_name(section, key));
    return it == key_line_.end() ? nullptr : &lines_[it->second];
}

bool Ini::has(std::string_view section, std::string_view key) const { return find(section, key) != nullptr; }

double Ini::read_real(std::string_view section, std::string_view key, double fallback) const {
    const Line* line = find(section, key);
    if (!line) return fallback;
    const std::string value = line->text.substr(line->value_from, line->value_to - line->value_from);
    const char* start = value.c_str() + skip_space(value, 0);
    char* end = nullptr;
    const double d = std::strtod(start, &end);
    if (end == start || !std::isfinite(d)) return fallback;
    const size_t rest = skip_space(value, size_t(end - value.c_str()));
    if (rest < value.size() && value[rest] != ';') return fallback;
    return d;
}

void Ini::write_real(std::string_view section, std::string_view key, double value) {
    const std::string number = format_number(value);
    const std::string name = lookup_name(section, key);
    if (const auto it = key_line_.find(name); it != key_line_.end()) {
        Line& line = lines_[it->second];
        line.text.replace(line.value_from, line.value_to - line.value_from, number);
        line.value_to = line.value_from + number.size();
        return;
    }
    auto [sit, fresh] = section_index_.emplace(lower(section), sections_.size());
    if (fresh) {
        sections_.push_back({none, {}});
        sections_.back().added.push_back(lines_.size());
        lines_.push_back({"[" + std::string(section) + "]", eol_});
    }
    Line line{std::string(key) + "=\"" + number + "\"", eol_};
    line.value_from = key.size() + 2;
    line.value_to = line.value_from + number.size();
    key_line_.emplace(name, lines_.size());
    sections_[sit->second].added.push_back(lines_.size());
    lines_.push_back(std::move(line));
}

std::string Ini::format_number(double v) {
    if (v == std::floor(v) && std::abs(v) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", v);
        return buf;
    }
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace sw
