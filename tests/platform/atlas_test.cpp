// The atlas packer on its own: every picture's pixels come back from the pages where its
// pieces say, no two pieces share a pixel or touch, and nothing spills off a page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/atlas.hpp"

namespace sw::sdl {
namespace {

// A picture whose every pixel is its own, so a piece read from the wrong place shows.
Image numbered(int w, int h, uint32_t seed) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.set(x, y, 0xFF000000u | ((seed * 0x9E37u + uint32_t(y * w + x)) & 0xFFFFFFu));
    return img;
}

// Nine tenths clear, with a few marks: a star field.
Image star_field(int w, int h) {
    Image img(w, h, 0);
    for (int i = 0; i < 12; ++i) img.set((i * 37) % w, (i * 53) % h, 0xFFFFFFFFu - uint32_t(i));
    img.set(w - 1, h - 1, 0x80FFFFFFu);
    return img;
}

// The pages as the packer fills them, a band of 7 rows at a time (an uneven band on purpose).
std::vector<Image> pages_of(const AtlasPacker& packer) {
    std::vector<Image> pages;
    for (int p = 0; p < packer.pages(); ++p) {
        Image page(packer.page_width(), packer.page_height(p));
        for (int top = 0; top < page.height; top += 7) {
            const int bottom = std::min(page.height, top + 7);
            packer.fill(p, top, bottom, &page.pixels[size_t(top) * size_t(page.width)]);
        }
        pages.push_back(page);
    }
    return pages;
}

struct Case {
    std::string name;
    int page_w, page_h;
    std::vector<Image> pictures;
};

TEST(Atlas, EveryPictureComesBackFromItsPiecesAndNoPiecesTouch) {
    const std::vector<Case> cases = {
        {"small ones on one page", 256, 256, {numbered(10, 12, 1), numbered(33, 5, 2), numbered(1, 1, 3)}},
        {"shelves that spill onto new pages", 64, 64,
         {numbered(30, 30, 1), numbered(30, 30, 2), numbered(30, 30, 3), numbered(20, 10, 4), numbered(61, 8, 5)}},
        {"bigger than a page, cut", 100, 80, {numbered(250, 170, 7), numbered(5, 5, 8)}},
        {"a star field kept as its marks", 512, 512, {star_field(200, 160), numbered(16, 16, 9)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AtlasPacker packer(c.page_w, c.page_h);
        std::vector<int> ids;
        for (const Image& img : c.pictures) ids.push_back(packer.add(img));
        packer.pack();
        const std::vector<Image> pages = pages_of(packer);
        // Which piece holds each page pixel, the gap around it included.
        std::vector<std::vector<int>> owner;
        for (const Image& page : pages) owner.emplace_back(page.pixels.size(), -1);
        int piece_no = 0;
        for (size_t i = 0; i < c.pictures.size(); ++i) {
            const Image& img = c.pictures[i];
            Image rebuilt(img.width, img.height, 0);
            for (const AtlasPiece& p : packer.pieces(ids[i])) {
                ASSERT_GE(p.page, 0);
                ASSERT_LT(p.page, packer.pages());
                const Image& page = pages[size_t(p.page)];
                ASSERT_GE(p.src.x, AtlasPacker::gap);
                ASSERT_GE(p.src.y, AtlasPacker::gap);
                ASSERT_LE(p.src.x + p.src.w + AtlasPacker::gap, page.width);
                ASSERT_LE(p.src.y + p.src.h + AtlasPacker::gap, page.height);
                for (int y = p.src.y - AtlasPacker::gap; y < p.src.y + p.src.h + AtlasPacker::gap; ++y)
                    for (int x = p.src.x - AtlasPacker::gap; x < p.src.x + p.src.w + AtlasPacker::gap; ++x) {
                        const bool inside = x >= p.src.x && y >= p.src.y && x < p.src.x + p.src.w && y < p.src.y + p.src.h;
                        int& o = owner[size_t(p.page)][size_t(y) * size_t(page.width) + size_t(x)];
                        if (!inside) {
                            // The gap is clear and no other piece's pixel: pieces never touch.
                            ASSERT_EQ(o, -1) << "pieces touch at " << x << "," << y;
                            ASSERT_EQ(page.at(x, y), 0u) << "the gap holds a pixel at " << x << "," << y;
                            continue;
                        }
                        ASSERT_EQ(o, -1) << "piece " << piece_no << " over another at " << x << "," << y;
                        o = piece_no;
                        rebuilt.set(p.dx + x - p.src.x, p.dy + y - p.src.y, page.at(x, y));
                    }
                ++piece_no;
            }
            EXPECT_EQ(rebuilt.pixels, img.pixels) << "picture " << i;
        }
    }
}

TEST(Atlas, AStarFieldKeepsOnlyItsTilesThatHoldSomething) {
    const Image field = star_field(256, 256);
    ASSERT_TRUE(is_sparse(field));
    AtlasPacker packer(2048, 2048);
    const int id = packer.add(field);
    packer.pack();
    long covered = 0;
    for (const AtlasPiece& p : packer.pieces(id)) {
        EXPECT_EQ(p.dy % AtlasPacker::sparse_tile, 0);
        EXPECT_EQ(p.dx % AtlasPacker::sparse_tile, 0);
        covered += long(p.src.w) * p.src.h;
    }
    // 13 marks, each in a tile of its own or sharing one: at most 13 tiles of 256 pixels.
    EXPECT_GT(covered, 0);
    EXPECT_LE(covered, 13L * AtlasPacker::sparse_tile * AtlasPacker::sparse_tile);
    EXPECT_FALSE(is_sparse(numbered(256, 256, 1)));
    EXPECT_FALSE(is_sparse(star_field(100, 256))) << "too narrow to be worth cutting";
}

TEST(Atlas, ATileSheetGoesUpAWholeRowToAPieceAndPartRowsAreLeftOut) {
    const Image sheet = numbered(64, 16 * 3 + 5, 4);
    AtlasPacker packer(128, 128);
    const int id = packer.add_rows(sheet, 16);
    packer.pack();
    const std::vector<AtlasPiece> pieces = packer.pieces(id);
    ASSERT_EQ(pieces.size(), 3u);
    for (size_t r = 0; r < pieces.size(); ++r) {
        EXPECT_EQ(pieces[r].dx, 0);
        EXPECT_EQ(pieces[r].dy, int(r) * 16);
        EXPECT_EQ(pieces[r].src.w, 64);
        EXPECT_EQ(pieces[r].src.h, 16);
    }
}

TEST(Atlas, APictureWithoutPixelsTakesNoPlace) {
    Image short_of_pixels(8, 8);
    short_of_pixels.pixels.resize(10);
    AtlasPacker packer(64, 64);
    EXPECT_EQ(packer.add(Image{}), -1);
    EXPECT_EQ(packer.add(short_of_pixels), -1);
    EXPECT_EQ(packer.add_rows(numbered(8, 8, 1), 0), -1);
    const int id = packer.add(numbered(4, 4, 2));
    packer.pack();
    EXPECT_EQ(id, 0);
    EXPECT_EQ(packer.pages(), 1);
    EXPECT_EQ(packer.page_height(0), 4 + 2 * AtlasPacker::gap) << "a page is only as tall as what it holds";
    EXPECT_TRUE(packer.pieces(-1).empty());
    EXPECT_TRUE(packer.pieces(5).empty());
}

}  // namespace
}  // namespace sw::sdl
