// INI text: sections of key = value lines. Reading is forgiving: lines that don't parse are
// skipped, the first of duplicate keys wins, and a value that isn't a number reads as the
// caller's default.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sw {

class Ini {
public:
    static Ini parse(std::string_view text);
    std::string text() const;

    bool has(std::string_view section, std::string_view key) const;
    // The number stored under the key, or `fallback` when the key is missing or not a number.
    double read_real(std::string_view section, std::string_view key, double fallback) const;
    void write_real(std::string_view section, std::string_view key, double value);
    // Keeps only the listed keys of a section (and drops every other section).
    void keep_only(std::string_view section, const std::vector<std::string>& keys);

    // Numbers are written in the shortest form that reads back as the same number.
    static std::string format_number(double v);

private:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> entries;
    };
    const std::string* find(std::string_view section, std::string_view key) const;
    std::vector<Section> sections_;
};

}  // namespace sw
