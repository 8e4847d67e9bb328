#include "engine/ini.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace sw {

namespace {

std::string_view trim(std::string_view s) {
    const auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
    return s;
}

bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

Ini Ini::parse(std::string_view text) {
    Ini ini;
    Section* current = nullptr;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = trim(text.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line.front() == '[') {
            const size_t close = line.find(']');
            if (close == std::string_view::npos) continue;
            const std::string_view name = trim(line.substr(1, close - 1));
            auto it = std::find_if(ini.sections_.begin(), ini.sections_.end(),
                                   [&](const Section& s) { return same_name(s.name, name); });
            if (it == ini.sections_.end()) {
                ini.sections_.push_back({std::string(name), {}});
                current = &ini.sections_.back();
            } else {
                current = &*it;
            }
            continue;
        }
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos || !current) continue;
        const std::string_view key = trim(line.substr(0, eq));
        std::string_view value = trim(line.substr(eq + 1));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        if (key.empty()) continue;
        const bool duplicate = std::any_of(current->entries.begin(), current->entries.end(),
                                           [&](const auto& kv) { return same_name(kv.first, key); });
        if (!duplicate) current->entries.emplace_back(std::string(key), std::string(value));
    }
    return ini;
}

std::string Ini::text() const {
    std::string out;
    for (const Section& s : sections_) {
        out += "[" + s.name + "]\n";
        for (const auto& [k, v] : s.entries) out += k + "=\"" + v + "\"\n";
    }
    return out;
}

const std::string* Ini::find(std::string_view section, std::string_view key) const {
    for (const Section& s : sections_) {
        if (!same_name(s.name, section)) continue;
        for (const auto& [k, v] : s.entries)
            if (same_name(k, key)) return &v;
    }
    return nullptr;
}

bool Ini::has(std::string_view section, std::string_view key) const { return find(section, key) != nullptr; }

double Ini::read_real(std::string_view section, std::string_view key, double fallback) const {
    const std::string* v = find(section, key);
    if (!v) return fallback;
    const std::string_view s = trim(*v);
    if (s.empty()) return fallback;
    const std::string copy(s);
    char* end = nullptr;
    const double d = std::strtod(copy.c_str(), &end);
    if (end == copy.c_str() || !std::isfinite(d)) return fallback;
    if (!trim(std::string_view(end)).empty()) return fallback;
    return d;
}

void Ini::write_real(std::string_view section, std::string_view key, double value) {
    auto it = std::find_if(sections_.begin(), sections_.end(), [&](const Section& s) { return same_name(s.name, section); });
    if (it == sections_.end()) {
        sections_.push_back({std::string(section), {}});
        it = sections_.end() - 1;
    }
    for (auto& [k, v] : it->entries) {
        if (same_name(k, key)) {
            v = format_number(value);
            return;
        }
    }
    it->entries.emplace_back(std::string(key), format_number(value));
}

void Ini::keep_only(std::string_view section, const std::vector<std::string>& keys) {
    std::erase_if(sections_, [&](const Section& s) { return !same_name(s.name, section); });
    for (Section& s : sections_)
        std::erase_if(s.entries, [&](const auto& kv) {
            return std::none_of(keys.begin(), keys.end(), [&](const std::string& k) { return same_name(k, kv.first); });
        });
}

std::string Ini::format_number(double v) {
    if (v == std::floor(v) && std::abs(v) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", v);
        return buf;
    }
    char buf[64];
#if defined(__cpp_lib_to_chars)
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
#else
    // A standard library without to_chars for doubles (the browser build's): the fewest digits
    // that read back as the same number, which is what to_chars writes too.
    for (int digits = 1; digits < 17; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, v);
        if (std::strtod(buf, nullptr) == v) return buf;
    }
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
#endif
}

}  // namespace sw
