// INI text: sections of key = value lines. Reading is forgiving: lines that don't parse are
// skipped, the first of duplicate keys wins, and a value that isn't a number reads as the
// caller's default. Writing changes only the values it is asked to: every other line (keys it
// doesn't know, comments, other sections, a byte-order mark, the file's own line ends) comes
// back out as it went in, so a file a player edited by hand keeps everything they added.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sw {

class Ini {
public:
    // Linear in the size of the text: a large file costs one pass, not one pass per key.
    static Ini parse(std::string_view text);
    std::string text() const;

    bool has(std::string_view section, std::string_view key) const;
    // The number stored under the key, or `fallback` when the key is missing or not a number.
    // A number may be followed by a "; comment".
    double read_real(std::string_view section, std::string_view key, double fallback) const;
    // Replaces the value in its own line, keeping the line's comment; a new key goes after the
    // last key of its section, a new section at the end.
    void write_real(std::string_view section, std::string_view key, double value);

    // Numbers are written in the shortest form that reads back as the same number.
    static std::string format_number(double v);

private:
    struct Line {
        std::string text;  // without its line end
        std::string end;   // "\n", "\r\n", "\r", or "" for a last line without one
        size_t value_from = 0, value_to = 0;  // where a key line's value stands in `text`
    };
    struct Section {
        size_t anchor;               // the line after which new keys go (none for a new section)
        std::vector<size_t> added;   // lines made by write_real, in the order they were made
    };
    static constexpr size_t none = size_t(-1);
    static std::string lookup_name(std::string_view section, std::string_view key);
    const Line* find(std::string_view section, std::string_view key) const;

    std::string bom_;
    std::string eol_ = "\n";  // the file's own line end, for lines the game adds
    std::vector<Line> lines_;  // the file's lines, then the ones added
    size_t file_lines_ = 0;
    std::vector<Section> sections_;
    // Lookups only, never iterated: lower-case "section" and "section\nkey" to their place.
    std::unordered_map<std::string, size_t> section_index_;
    std::unordered_map<std::string, size_t> key_line_;
};

}  // namespace sw
