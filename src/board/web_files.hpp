// The game's browser page served by the hall itself (skywarden-board --web DIR): the files
// scripts/web.sh builds, each name checked before it comes near the disk, with the compressed
// copy the browser accepts (.br, then .gz) when there is one.
#pragma once
#include <string>
#include <string_view>

namespace sw::board {

struct WebFile {
    int status = 404;
    std::string body, content_type, content_encoding;  // encoding empty: the file as it is
};

// A name of the page's folder: letters, digits, '-', '_' and '.', 1 to 64 of them, no leading
// dot. Anything else (a '/', "..", a NUL) is never a file of the page.
bool web_file_name(std::string_view name);
// The file `name` of `dir` as the answer to a browser that sends `accept_encoding`.
WebFile web_file(const std::string& dir, std::string_view name, std::string_view accept_encoding);

}  // namespace sw::board
