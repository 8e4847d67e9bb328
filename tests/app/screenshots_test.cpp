// The sim's screenshots: the asked frames land as 240 x 400 PNG files, a file that cannot be
// written fails the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/screenshots.hpp"
#include "app/sim.hpp"
#include "support/temp_folder.hpp"

namespace sw::app {
namespace {

// Runs the sim in-process with a hook that writes pictures on chosen frames, then checks each
// picture's size from the start of its PNG file, without decoding any pixels.
TEST(ScreenshotHook, WritesTheAskedFramesAsPngs) {
    const test::TempFolder folder("shots");
    const std::string& dir = folder.path;
    SimOptions opt;
    opt.frames = 3;
    opt.screenshots = {{2, dir + "/two.png"}};
    std::ostringstream out, err;
    ASSERT_EQ(run_sim(opt, out, err, screenshot_hook(opt.screenshots)), 0) << err.str();
    std::ifstream png(dir + "/two.png", std::ios::binary);
    ASSERT_TRUE(png);
    // A PNG opens with an 8-byte signature, then the IHDR chunk's length and name, so width sits
    // at byte 16 and height at 20.
    std::string head(24, '\0');
    png.read(head.data(), 24);
    EXPECT_EQ(head.substr(1, 3), "PNG");
    // Big-endian; without the uint8_t step a signed char would smear its sign bit: 400 is 00 00 01
    // 90, and 0x90 would turn negative.
    auto be32 = [&](size_t at) {
        return (uint32_t(uint8_t(head[at])) << 24) | (uint32_t(uint8_t(head[at + 1])) << 16) |
               (uint32_t(uint8_t(head[at + 2])) << 8) | uint32_t(uint8_t(head[at + 3]));
    };
    EXPECT_EQ(be32(16), 240u);
    EXPECT_EQ(be32(20), 400u);
    EXPECT_FALSE(std::filesystem::exists(dir + "/three.png"));

    opt.screenshots = {{1, dir + "/no/such/folder/x.png"}};
    EXPECT_EQ(run_sim(opt, out, err, screenshot_hook(opt.screenshots)), 1);
}

// Width for `which` 0, height for anything else; a missing file leaves the zeros in place and
// gives 0.
uint32_t png_size(const std::string& file, int which) {
    std::ifstream png(file, std::ios::binary);
    std::string head(24, '\0');
    png.read(head.data(), 24);
    const size_t at = which == 0 ? 16 : 20;
    return (uint32_t(uint8_t(head[at])) << 24) | (uint32_t(uint8_t(head[at + 1])) << 16) |
           (uint32_t(uint8_t(head[at + 2])) << 8) | uint32_t(uint8_t(head[at + 3]));
}

TEST(WindowPicture, TheSimWritesWindowShotsOfTheAskedSize) {
    const test::TempFolder folder("window-shots");
    const std::string& dir = folder.path;
    SimOptions opt;
    opt.frames = 2;
    // Listed out of frame order, with different sizes in one run.
    opt.window_shots = {{2, 800, 480, dir + "/tate.png"}, {1, 1920, 1080, dir + "/fit.png"}};
    std::ostringstream out, err;
    // The quarter turn applies inside the window: the 800 x 480 file stays 800 wide.
    ASSERT_EQ(run_sim(opt, out, err, screenshot_hook({}, opt.window_shots, ScaleMode::fit, 90)), 0)
        << err.str();
    EXPECT_EQ(png_size(dir + "/tate.png", 0), 800u);
    EXPECT_EQ(png_size(dir + "/tate.png", 1), 480u);
    EXPECT_EQ(png_size(dir + "/fit.png", 0), 1920u);
    EXPECT_EQ(png_size(dir + "/fit.png", 1), 1080u);
}

}  // namespace
}  // namespace sw::app
