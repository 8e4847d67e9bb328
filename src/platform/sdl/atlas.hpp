// Packs pictures into atlas pages: plain pixels in, page sizes, places and page pixels out.
// It knows nothing of textures, so a renderer uploads what it is given and the packing is
// tested without a video driver.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/image.hpp"

namespace sw::sdl {

struct AtlasRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// A piece of a picture: where it lies in its page, and where it sits within the picture (big
// pictures and star fields are cut).
struct AtlasPiece {
    int page = -1;
    AtlasRect src;
    int dx = 0, dy = 0;
};

class AtlasPacker {
public:
    // Transparent gap around every packed piece, so a turned or scaled sprite never samples its
    // neighbour.
    static constexpr int gap = 1;
    // A big picture that is nine tenths transparent (a star field) is kept as its tiles of this
    // size that hold something.
    static constexpr int sparse_tile = 16;

    // Pages of at most page_w x page_h pixels.
    AtlasPacker(int page_w, int page_h);

    // A picture to pack, cut into page-sized pieces, or for a star field into the runs of its
    // tiles that hold something along each row. Returns its number for pieces(); -1 for a
    // picture with no pixels. The image is read again by fill(): it must outlive the packer.
    int add(const Image& image);
    // A tile sheet, a row of `row_h` pixels to a piece with no gap between the tiles of a row:
    // they are only ever drawn whole and at 1x. Rows that do not fit whole are left out.
    int add_rows(const Image& sheet, int row_h);

    // Places every piece: shelves, tallest pieces first (pictures of a family have like
    // heights, so the shelves fill well), a new page when one is full.
    void pack();

    int pages() const { return int(page_heights_.size()); }
    int page_width() const { return page_w_; }
    // A page is only as tall as what it holds.
    int page_height(int page) const { return page_heights_[size_t(page)]; }
    // Rows [top, bottom) of a page, page_width() pixels each, into `rows`: a page can be made a
    // band at a time instead of whole beside the art.
    void fill(int page, int top, int bottom, uint32_t* rows) const;
    // Picture n's pieces in the order it was cut, after pack(), each handed to `f`.
    template <class F>
    void each_piece(int picture, F&& f) const {
        if (picture < 0 || size_t(picture) + 1 >= first_item_.size() || places_.size() != items_.size()) return;
        for (size_t i = first_item_[size_t(picture)]; i < first_item_[size_t(picture) + 1]; ++i) {
            const AtlasRect& part = items_[i].part;
            f(AtlasPiece{places_[i].page, {places_[i].x, places_[i].y, part.w, part.h}, part.x, part.y});
        }
    }
    std::vector<AtlasPiece> pieces(int picture) const;

private:
    struct Item {
        const Image* image;
        AtlasRect part;  // of the image
        int picture;
    };
    struct Place {
        int page = -1, x = 0, y = 0;
    };
    void cut_sparse(const Image& image, int picture);

    int page_w_, page_h_;
    std::vector<Item> items_;
    std::vector<size_t> first_item_;  // by picture, and one past the last
    std::vector<Place> places_;       // by item
    std::vector<int> page_heights_;
};

// Nine tenths of a big picture's pixels are clear: a star field.
bool is_sparse(const Image& image);

}  // namespace sw::sdl
