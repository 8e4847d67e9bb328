// Script files come from outside: only a small regular file is read, without waiting on a pipe
// or reading a device for ever, and every message shows the bytes it quotes as printable text.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "engine/input.hpp"
#include "platform/headless/script.hpp"
#include "support/temp_folder.hpp"

namespace sw::headless {
namespace {

using test::TempFolder;

bool printable_ascii(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

TEST(ScriptFile, WhatIsNotASmallRegularFileIsRefusedWithoutBeingRead) {
    struct Case {
        const char* name;
        std::function<std::string(const TempFolder&)> make;  // the path to read
        const char* said;
    };
    const Case cases[] = {
        {"a folder", [](const TempFolder& t) { return t.path; }, "is not a regular file (a folder)"},
        // Opened for reading, a pipe without a writer would wait for one for ever.
        {"a pipe",
         [](const TempFolder& t) {
             ::mkfifo(t.file("pipe").c_str(), 0600);
             return t.file("pipe");
         },
         "is not a regular file (a pipe)"},
        // Read whole, one runs out of memory and the other never ends.
        {"/dev/zero", [](const TempFolder&) { return std::string("/dev/zero"); }, "(a device)"},
        {"/dev/urandom", [](const TempFolder&) { return std::string("/dev/urandom"); }, "(a device)"},
        {"one byte over the limit",
         [](const TempFolder& t) {
             t.put("big.txt", "");
             std::filesystem::resize_file(t.file("big.txt"), InputScript::max_file_bytes + 1);
             return t.file("big.txt");
         },
         "is larger than 16777216 bytes"},
        {"missing", [](const TempFolder& t) { return t.file("missing.txt"); }, "does not exist"},
        {"a control byte in the name", [](const TempFolder& t) { return t.file("a\x1b[2Jb"); }, "a\\x1b[2Jb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFolder t;
        const std::string path = c.make(t);
        InputScript script;
        std::string error;
        EXPECT_FALSE(script.load(path, &error));
        EXPECT_NE(error.find(c.said), std::string::npos) << error;
        EXPECT_NE(error.find("input file"), std::string::npos) << error;
        EXPECT_TRUE(printable_ascii(error)) << error;
    }
}

TEST(ScriptFile, AByteOrderMarkIsSkippedAndStrayBytesAreShownEscaped) {
    const TempFolder t;
    // The largest file read, with its first line after a byte-order mark, plays.
    std::string big = "\xEF\xBB\xBF" "1 down z\r\n";
    big.resize(InputScript::max_file_bytes - 1, '#');
    big += "\n";
    t.put("bom.txt", big);
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.load(t.file("bom.txt"), &error)) << error;
    InputState in;
    script.apply(1, in, 480, 800);
    EXPECT_TRUE(in.keys[vk::z].held);

    struct Case {
        const char* name;
        std::string text;
        const char* shown;
    };
    const Case cases[] = {
        {"a mark that is not first", "1 down z\n\xEF\xBB\xBF" "2 up z\n", "'\\xef\\xbb\\xbf2'"},
        {"escape codes as a command", "1 \x1b[2J\x07 z\n", "'\\x1b[2J\\x07'"},
        {"raw bytes as a key", std::string("1 down \x00\xff\x9b", 10) + "\n", "'\\x00\\xff\\x9b'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.put("bad.txt", c.text);
        InputScript bad;
        EXPECT_FALSE(bad.load(t.file("bad.txt"), &error));
        EXPECT_NE(error.find(c.shown), std::string::npos) << error;
        EXPECT_TRUE(printable_ascii(error)) << error;
    }
}

}  // namespace
}  // namespace sw::headless
