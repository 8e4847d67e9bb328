/*
 * Cuts pictures into rectangles, gives each a place on a page and copies their pixels out in bands
 * of rows. add() and add_rows() append to items_ and close the picture's range in first_item_;
 * pack() then fills places_, which runs parallel to items_, and fill() and pieces() read both.
 * pack() must therefore follow the last picture added before fill() is called.
 */
#include "platform/sdl/atlas.hpp"

#include <algorithm>
#include <cstddef>
#include <numeric>

namespace sw::sdl {

namespace {

bool whole(const Image& image) {
    return image.width > 0 && image.height > 0 && image.pixels.size() >= size_t(image.width) * size_t(image.height);
}

}  // namespace

bool is_sparse(const Image& image) {
    constexpr int tile = AtlasPacker::sparse_tile;
    if (image.width < 8 * tile || image.height < 8 * tile) return false;
    // Only alpha counts, whatever colour lies beneath it. A 128 x 128 picture has 16384 pixels, so
    // it is sparse from 14746 clear ones.
    const auto clear =
        std::count_if(image.pixels.begin(), image.pixels.end(), [](uint32_t p) { return (p >> 24) == 0; });
    return clear * 10 >= std::ptrdiff_t(image.pixels.size()) * 9;
}

// The leading 0 makes picture n's items run from first_item_[n] up to first_item_[n + 1], and the
// next picture's number the list's size less one.
AtlasPacker::AtlasPacker(int page_w, int page_h) : page_w_(page_w), page_h_(page_h) { first_item_.push_back(0); }

int AtlasPacker::add(const Image& image) {
    if (!whole(image)) return -1;
    const int picture = int(first_item_.size()) - 1;
    if (is_sparse(image)) {
        cut_sparse(image, picture);
    } else {
        // Leaves room for a gap on both sides: on a page 256 wide a piece is at most 254, so a
        // picture 300 wide gives pieces of 254 and 46. Page sides must exceed 2 * gap, or the
        // loops would not advance.
        const int piece_w = page_w_ - 2 * gap, piece_h = page_h_ - 2 * gap;
        for (int y = 0; y < image.height; y += piece_h)
            for (int x = 0; x < image.width; x += piece_w)
                items_.push_back(
                    {&image, {x, y, std::min(piece_w, image.width - x), std::min(piece_h, image.height - y)}, picture});
    }
    first_item_.push_back(items_.size());
    return picture;
}

// Only a star field's tiles that hold something become pieces, each row's neighbours as one:
// the empty sky between them costs no blending at all.
void AtlasPacker::cut_sparse(const Image& image, int picture) {
    const auto empty = [&](int tx, int ty) {
        for (int y = ty * sparse_tile; y < std::min(image.height, (ty + 1) * sparse_tile); ++y)
            for (int x = tx * sparse_tile; x < std::min(image.width, (tx + 1) * sparse_tile); ++x)
                if (image.at(x, y) >> 24) return false;
        return true;
    };
    // Rounded up so a partial last tile counts: a width of 130 gives 9 tiles, and a run over tiles
    // 7 and 8 starts at 112 and is clipped to 18 pixels.
    const int tiles_w = (image.width + sparse_tile - 1) / sparse_tile;
    for (int ty = 0; ty * sparse_tile < image.height; ++ty)
        for (int tx = 0; tx < tiles_w;) {
            if (empty(tx, ty)) {
                ++tx;
                continue;
            }
            const int from = tx;
            while (tx < tiles_w && !empty(tx, ty)) ++tx;
            const int x = from * sparse_tile, y = ty * sparse_tile;
            items_.push_back(
                {&image, {x, y, std::min(tx * sparse_tile, image.width) - x, std::min(sparse_tile, image.height - y)},
                 picture});
        }
}

int AtlasPacker::add_rows(const Image& sheet, int row_h) {
    if (!whole(sheet) || row_h <= 0) return -1;
    const int picture = int(first_item_.size()) - 1;
    for (int y = 0; y + row_h <= sheet.height; y += row_h) items_.push_back({&sheet, {0, y, sheet.width, row_h}, picture});
    first_item_.push_back(items_.size());
    return picture;
}

void AtlasPacker::pack() {
    std::vector<size_t> order(items_.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // Sorts indices and leaves items_ alone, since first_item_ refers to positions in it. Being
    // stable, it keeps pieces of equal height in the order they were added.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return items_[a].part.h > items_[b].part.h; });
    places_.assign(items_.size(), {});
    page_heights_.clear();
    int page = -1, x = 0, y = 0, shelf = 0;
    for (size_t i : order) {
        const int w = items_[i].part.w + gap, h = items_[i].part.h + gap;
        // w already holds the gap on the left; the extra one is for the right edge. On a page 256
        // wide, a 127 wide piece moves x to 128, and a second would need 128 + 128 + 1 = 257, so
        // it starts a new shelf.
        if (page >= 0 && x + w + gap > page_w_) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        // Tested after the shelf change, because the new y decides whether the page is full; page
        // -1 makes the first piece open page 0.
        if (page < 0 || y + h + gap > page_h_) {
            ++page;
            page_heights_.push_back(0);
            x = y = shelf = 0;
        }
        places_[i] = {page, x + gap, y + gap};
        x += w;
        shelf = std::max(shelf, h);
        page_heights_[size_t(page)] = std::max(page_heights_[size_t(page)], y + h + gap);
    }
}

void AtlasPacker::fill(int page, int top, int bottom, uint32_t* rows) const {
    // Cleared first, as the copies below touch only the pieces and the gaps must stay transparent.
    std::fill_n(rows, size_t(page_w_) * size_t(std::max(0, bottom - top)), 0u);
    for (size_t i = 0; i < items_.size(); ++i) {
        if (places_[i].page != page) continue;
        const Item& it = items_[i];
        const int from_row = std::max(top, places_[i].y), to_row = std::min(bottom, places_[i].y + it.part.h);
        for (int y = from_row; y < to_row; ++y) {
            // Turns a page row back into a picture row: for a piece cut at row 254 and placed at y
            // 101, page row 200 reads picture row 254 + 99 = 353.
            const uint32_t* from =
                &it.image->pixels[size_t(it.part.y + y - places_[i].y) * size_t(it.image->width) + size_t(it.part.x)];
            std::copy(from, from + it.part.w, rows + size_t(y - top) * size_t(page_w_) + size_t(places_[i].x));
        }
    }
}

// The list is empty for an unknown number, or when pictures with pieces were added since the last
// pack().
std::vector<AtlasPiece> AtlasPacker::pieces(int picture) const {
    std::vector<AtlasPiece> out;
    each_piece(picture, [&](const AtlasPiece& p) { out.push_back(p); });
    return out;
}

}  // namespace sw::sdl
