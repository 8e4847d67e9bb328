// A picture cut into a tile map: each different tile kept once, clear cells kept as nothing, and
// the picture put together again from them.
#include <gtest/gtest.h>

#include <vector>

#include "engine/assets.hpp"

namespace sw {
namespace {

TEST(TileMap, KeepsEachDifferentTileOnceAndRebuildsThePicture) {
    // Cells of 4, four to a row: A A . B over B C A . ; C is clear but for one faint pixel,
    // which makes it a tile of its own.
    constexpr uint32_t a = 0xFF204060, b = 0x80FF0000;
    Image picture(16, 8, 0);
    auto fill = [&](int col, int row, uint32_t c) {
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) picture.set(col * 4 + x, row * 4 + y, c);
    };
    fill(0, 0, a);
    fill(1, 0, a);
    fill(3, 0, b);
    fill(0, 1, b);
    fill(2, 1, a);
    picture.set(4 + 3, 4 + 2, 0x01FFFFFF);
    picture.set(0, 0, 0xFF000000);  // the first A differs from the others by a pixel

    const TileMap map = make_tile_map("test", picture, 4);
    EXPECT_EQ(map.columns, 4);
    EXPECT_EQ(map.rows, 2);
    constexpr uint16_t clear = TileMap::clear;
    // In the order the rows show them: A' (the first, with its dark pixel), A, B, C.
    EXPECT_EQ(map.cells, (std::vector<uint16_t>{0, 1, clear, 2, 2, 3, 1, clear}));
    EXPECT_EQ(map.tiles, 4);
    EXPECT_EQ(map.sheet.width, 16);
    EXPECT_EQ(map.sheet.height, 4);
    EXPECT_EQ(map.sheet.at(map.tile_x(3) + 3, map.tile_y(3) + 2), 0x01FFFFFFu);
    const Image rebuilt = map.picture();
    EXPECT_EQ(rebuilt.width, 16);
    EXPECT_EQ(rebuilt.height, 8);
    EXPECT_EQ(rebuilt.pixels, picture.pixels);
}

}  // namespace
}  // namespace sw
