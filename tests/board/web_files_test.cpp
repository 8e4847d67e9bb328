// The game's page as the hall serves it (--web DIR): only names of the page's folder reach the
// disk, never a link out of it, and the compressed copy is the one the browser takes.
#include "board/web_files.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_folder.hpp"

namespace sw::board {
namespace {

TEST(WebFiles, NoNameLeavesThePagesFolder) {
    const test::TempFolder dir;
    dir.put("skywarden.html", "page");
    dir.put("secret", "kept out");
    // The link's name is as ordinary as the page's, so it can only be refused for being a link.
    std::filesystem::create_symlink("/etc/hostname", dir.file("link.html"));
    // The name with the zero byte is built with its length, 14 + 1 + 1 = 16; without it the string
    // would end early and be the valid page name.
    const std::string names[] = {"../secret", "..", "/etc/passwd", ".hidden", "a/b", "link.html", "",
                                 std::string("skywarden.html\0x", 16), "skywarden.html/", std::string(65, 'a')};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(web_file(dir.path, name, "").status, 404);
    }
    // The same folder does serve its page, so the refusals above come from the names and not from
    // a folder that cannot be read.
    EXPECT_EQ(web_file(dir.path, "skywarden.html", "").body, "page");
    EXPECT_EQ(web_file("", "skywarden.html", "").status, 404) << "served without --web";
}

TEST(WebFiles, TheCompressedCopyIsTheOneTheBrowserTakes) {
    const test::TempFolder dir;
    dir.put("skywarden.wasm", "plain");
    dir.put("skywarden.wasm.gz", "gz");
    dir.put("skywarden.wasm.br", "br");
    dir.put("skywarden.js", "js");
    // Each stored file's body says which copy it is, so body and encoding must agree. Brotli wins
    // over gzip even when listed last, q=0 rules it out while q=0.5 does not, and a file with no
    // compressed copy goes out plain whatever the browser accepts.
    struct Case {
        const char* file;
        const char* accept;
        const char* body;
        const char* encoding;
    } cases[] = {{"skywarden.wasm", "", "plain", ""},
                 {"skywarden.wasm", "gzip, deflate", "gz", "gzip"},
                 {"skywarden.wasm", "gzip, deflate, br", "br", "br"},
                 {"skywarden.wasm", "br;q=0, gzip", "gz", "gzip"},
                 {"skywarden.wasm", "br;q=0.5", "br", "br"},
                 {"skywarden.wasm", "identity", "plain", ""},
                 {"skywarden.js", "gzip, br", "js", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " with " + c.accept);
        const WebFile f = web_file(dir.path, c.file, c.accept);
        EXPECT_EQ(f.status, 200);
        EXPECT_EQ(f.body, c.body);
        EXPECT_EQ(f.content_encoding, c.encoding);
    }
    // The type follows the name that was asked for.
    EXPECT_EQ(web_file(dir.path, "skywarden.wasm", "").content_type, "application/wasm");
    EXPECT_EQ(web_file(dir.path, "skywarden.js", "").content_type, "text/javascript");
}

}  // namespace
}  // namespace sw::board
