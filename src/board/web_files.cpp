/*
 * Answers a request for one page file out of a single flat folder. web_file refuses a bad name
 * before it builds a path, takes the content type from the name asked for, tries the compressed
 * copies the browser's header allows, then falls back to the plain file. Each read goes through
 * read_whole, and when none succeeds the status stays at its default 404. Nothing is cached: a
 * call reads the disk afresh and shares no state with another.
 */
#include "board/web_files.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace sw::board {

namespace {

// The built page is a few megabytes; nothing larger is ever one of its files.
constexpr std::uintmax_t max_file_bytes = std::uintmax_t(64) << 20;

struct Type {
    const char* ext;
    const char* type;
};
constexpr Type types[] = {{".html", "text/html; charset=utf-8"}, {".js", "text/javascript"},
                          {".wasm", "application/wasm"},        {".png", "image/png"},
                          {".css", "text/css"},                 {".json", "application/json"},
                          {".ico", "image/x-icon"},             {".txt", "text/plain; charset=utf-8"}};

std::string type_of(std::string_view name) {
    for (const Type& t : types)
        if (name.ends_with(t.ext)) return t.type;
    return "application/octet-stream";
}

// Whether the browser takes `coding` ("br" or "gzip"), with a quality above 0.
bool accepts(std::string_view header, std::string_view coding) {
    size_t at = 0;
    while (at < header.size()) {
        // With no further comma, find gives npos and min ends the last item at the header's end;
        // `at` then becomes size + 1, which ends the loop.
        const size_t comma = std::min(header.find(',', at), header.size());
        std::string_view item = header.substr(at, comma - at);
        at = comma + 1;
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        const size_t semi = item.find(';');
        std::string_view name = item.substr(0, semi);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        if (name != coding) continue;
        if (semi == std::string_view::npos) return true;
        const std::string_view params = item.substr(semi + 1);
        const size_t q = params.find("q=");
        // A coding listed without a q counts as accepted. For "br;q=0" strtod reads 0 and the
        // answer is no; the first item that names the coding decides. The copy into a string gives
        // strtod its closing NUL.
        return q == std::string_view::npos || std::strtod(std::string(params.substr(q + 2)).c_str(), nullptr) > 0;
    }
    return false;
}

// A regular file (never a link, a folder or a device) of a sane size, read whole.
bool read_whole(const std::filesystem::path& p, std::string* out) {
    std::error_code ec;
    const auto st = std::filesystem::symlink_status(p, ec);
    if (ec || !std::filesystem::is_regular_file(st)) return false;
    const std::uintmax_t size = std::filesystem::file_size(p, ec);
    if (ec || size > max_file_bytes) return false;
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    // A file that cannot be opened has its fail bit set without end-of-file, so it is turned away
    // here with *out untouched.
    if (!in && !in.eof()) return false;
    *out = s.str();
    return true;
}

}  // namespace

bool web_file_name(std::string_view name) {
    if (name.empty() || name.size() > 64 || name.front() == '.') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
               c == '.';
    });
}

WebFile web_file(const std::string& dir, std::string_view name, std::string_view accept_encoding) {
    WebFile f;
    // web_file_name lets "a..b" through, so two dots in a row are refused here.
    if (dir.empty() || !web_file_name(name) || name.find("..") != std::string_view::npos) return f;
    const std::filesystem::path base = std::filesystem::path(dir) / std::string(name);
    f.content_type = type_of(name);
    for (const auto& [coding, ext] : {std::pair{"br", ".br"}, std::pair{"gzip", ".gz"}}) {
        if (!accepts(accept_encoding, coding)) continue;
        std::filesystem::path packed = base;
        // Appended to the whole name: "game.wasm" becomes "game.wasm.br", while the content type
        // stays application/wasm.
        packed += ext;
        if (read_whole(packed, &f.body)) {
            f.status = 200;
            f.content_encoding = coding;
            return f;
        }
    }
    if (read_whole(base, &f.body)) f.status = 200;
    return f;
}

}  // namespace sw::board
