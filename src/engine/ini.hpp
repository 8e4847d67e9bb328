// INI text: sections of key = value lines. Reading is forgiving: lines that don't parse are
// skipped, the first of duplicate keys wins, and a value that isn't a number reads as the
// caller's default. Writing changes only the values it is asked to: every other line (keys it
// doesn't know, comments, other sections, a byte-order mark, the file's own line ends) comes
// back out as it went in, so a file a player edited by hand keeps everything they added.
#pragma once
#include <cstddef>
#include <deque>
#include <memory>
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
    // A value kept as words (an address, a name), without its quotes; `fallback` when missing.
    std::string read_text(std::string_view section, std::string_view key, std::string_view fallback = {}) const;
    // Written in quotes, as numbers are; a text holding a quote or a line end is not written.
    bool write_text(std::string_view section, std::string_view key, std::string_view text);

    // Numbers are written in the shortest form that reads back as the same number.
    static std::string format_number(double v);

    Ini() = default;
    Ini(Ini&&) = default;
    Ini& operator=(Ini&&) = default;
    // Not copied: the look-ups hold views into this one's text.
    Ini(const Ini&) = delete;
    Ini& operator=(const Ini&) = delete;

private:
    struct Line {
        size_t from = 0, size = 0;  // the line in the file's text, until it is rewritten
        int rewritten = -1;         // else its text in `rewritten_`
        std::string_view end;       // "\n", "\r\n", "\r", or "" for a last line without one
        size_t value_from = 0, value_to = 0;  // where a key line's value stands in its text
    };
    struct Section {
        size_t anchor;              // the line after which new keys go (none for a new section)
        std::vector<size_t> added;  // lines made by write_real, in the order they were made
    };
    // A key within its section, compared without regard to case.
    struct KeyRef {
        size_t section;
        std::string_view key;
    };
    struct KeyHash {
        size_t operator()(const KeyRef& k) const;
    };
    struct KeyEqual {
        bool operator()(const KeyRef& a, const KeyRef& b) const;
    };
    static constexpr size_t none = size_t(-1);
    std::string_view line_text(const Line& l) const;
    void write_value(std::string_view section, std::string_view key, const std::string& value);
    const Line* find(std::string_view section, std::string_view key) const;

    // The file's text, at a fixed place however the Ini is moved: lines and keys are views into it.
    std::unique_ptr<const std::string> source_ = std::make_unique<const std::string>();
    std::string_view bom_;
    std::string_view eol_ = "\n";  // the file's own line end, for lines the game adds
    std::vector<Line> lines_;       // the file's lines, then the ones added
    size_t file_lines_ = 0;
    std::vector<std::string> rewritten_;
    std::deque<std::string> added_names_;  // keys the game added; a deque keeps them in place
    std::vector<Section> sections_;
    // Lookups only, never iterated.
    std::unordered_map<std::string, size_t> section_index_;  // lower-case name to section
    std::unordered_map<KeyRef, size_t, KeyHash, KeyEqual> key_line_;
};

}  // namespace sw
