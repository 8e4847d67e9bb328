// Writing a picture to a name a player typed (--screenshot N:FILE): what the name already is
// decides what may happen to it.
#include "engine/image.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/temp_folder.hpp"

namespace sw {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

TEST(WritePng, APictureReplacesOnlyARegularFileAndLeavesEverythingElseAsItIs) {
    TempFolder t;
    const Image pic(2, 2);
    // The expected bytes come from the encoder itself, so the test checks that the file holds them
    // whole and not what a PNG looks like.
    const std::vector<uint8_t> bytes = encode_png(pic);
    const std::string png(bytes.begin(), bytes.end());
    // Nothing reads from this pipe, so an ordinary blocking open for writing would hang here
    // instead of failing.
    ASSERT_EQ(::mkfifo(t.file("pipe").c_str(), 0600), 0);
    fs::create_directory(t.file("folder"));
    t.put("old.png", "an older picture");
    t.put("mine.png.tmp", "a file of the player's that only looks temporary");
    struct Case {
        const char* name;
        bool written;
        fs::file_type after;
    };
    // The last three differ in what is there before: an older picture, a neighbour with a
    // temporary-looking name, and nothing at all.
    const Case cases[] = {{"pipe", false, fs::file_type::fifo},
                          {"folder", false, fs::file_type::directory},
                          {"old.png", true, fs::file_type::regular},
                          {"mine.png", true, fs::file_type::regular},
                          {"new.png", true, fs::file_type::regular}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(write_png(t.file(c.name), pic), c.written);
        // Asks about the name itself without following a link, so a pipe swapped for a link would
        // show.
        EXPECT_EQ(fs::symlink_status(t.file(c.name)).type(), c.after);
        if (c.written) {
            EXPECT_EQ(t.get(c.name), png);
        }
    }
    EXPECT_EQ(t.get("mine.png.tmp"), "a file of the player's that only looks temporary");
    // A refused write leaves no half-made file beside its target either.
    EXPECT_FALSE(fs::exists(t.file("pipe.tmp")));
}

}  // namespace
}  // namespace sw
