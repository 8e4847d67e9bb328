// Draws a frame (Scene + DrawList) through an SDL_Renderer: the art packed once into atlas
// pages (atlas.hpp), the 240 x 400 view drawn into its target (view_target.hpp: a texture, or
// beside SDL's software renderer pixels of our own), then scaled into the output through the
// letterbox by the present (present.hpp: SDL's, or the direct one). Which target and which
// present are chosen once, when the renderer is made. The window and the screenshot path share
// this code; only the SDL_Renderer behind it differs (hardware, or software on a surface).
#pragma once
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets.hpp"
#include "engine/draw.hpp"
#include "engine/letterbox.hpp"
#include "platform/sdl/atlas.hpp"
#include "platform/sdl/backdrop.hpp"
#include "platform/sdl/handles.hpp"
#include "platform/sdl/present.hpp"
#include "platform/sdl/view_target.hpp"

namespace sw::sdl {

// The clear colour behind every backdrop: a deep navy night sky.
constexpr Color backdrop_clear = 0x0B1030;

class Renderer {
public:
    // Uploads the art; ok() is false (with error()) when the view target can't be made.
    // `output` is the surface a software renderer was made on (a window's software renderer
    // finds the window's own); the present then writes the scaled view straight into it.
    // With SDL's software renderer our own code draws the backdrop and the plain pictures and
    // writes whole-number scales straight into the output (see blit.hpp, backdrop.hpp); without
    // `own_paths`, SDL draws everything. Both give the same pixels.
    Renderer(SDL_Renderer* renderer, const ArtSet& art, SDL_Surface* output = nullptr, bool own_paths = true);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool ok() const { return ready_; }
    const std::string& error() const { return error_; }

    // Renders the frame into the view target. The scene's own view offset places room
    // coordinates; capture requests are not served here (see capture()).
    void draw_view(const Scene& scene, const DrawList& list);
    // Copies the finished view target into the captured image that DrawCaptured shows.
    void capture();
    bool has_capture() const { return has_capture_; }
    // Serves the scene's requests after draw_view(): a capture (then has_capture is set and the
    // request cleared) and the texture-cache drop (nothing is cached per area, so it is only
    // acknowledged).
    void serve_requests(Scene& scene);

    // Scales the view target into the renderer's default output (the window), bars black, and
    // says where it went. Whole-number scales draw sharp pixels; fit enlarges the view to the
    // whole multiple above the window with sharp pixels and smooths it down from there; a view
    // shrunk below 1x is smoothed. A rotation turns the picture clockwise about its centre.
    // The caller presents.
    Letterbox present_view(ScaleMode mode = ScaleMode::integer, int rotation = 0);
    // Shows what present_view() and draw_overlay() drew: the renderer's present, or after the
    // direct present into a window, only the part of the window that changed.
    void show();
    // The window's pixels were lost or moved (a new size, uncovered): the next present draws
    // and shows all of them.
    void output_changed() {
        if (present_) present_->output_changed();
    }
    // Lines of small print over the window's output after present_view(): in a bar beside or
    // above the view when one is wide enough, over the view's top-left corner otherwise.
    void draw_overlay(const std::vector<std::string>& lines, const Letterbox& box);

    // The view target's pixels (0xAARRGGBB, 240 x 400); empty on failure.
    Image read_view();
    // Puts a finished 240 x 400 frame into the view target, as if draw_view() had drawn it.
    bool load_view(const Image& view);
    // The renderer's output (the window, or the surface behind a software renderer).
    Image read_output();

    // Atlas pages made at start-up (for the start-up report and tests).
    int atlas_pages() const { return int(pages_.size()); }
    // Everything drawn so far is in the view's pixels (a renderer that queues its drawing
    // does it now).
    void finish_view();
    // Lost target textures (a device reset): the captured image is gone.
    void targets_reset() { has_capture_ = false; }

private:
    struct Piece {
        int page = -1;
        SDL_Rect src{};  // in the page
        int dx = 0, dy = 0;  // where the piece sits within the frame (big pictures are split)
    };
    struct Frame {
        int w = 0, h = 0;
        bool opaque = false;  // every pixel fully covered: whatever lies below it is hidden
        std::vector<Piece> pieces;
        int backdrop = -1;  // kept as a backdrop picture instead of in the atlas (no pieces)
    };
    struct SpriteFrames {
        float xorigin = 0, yorigin = 0;
        std::vector<Frame> frames;
    };
    struct GlyphRef {
        Frame frame;
        int advance = 0, xoffset = 0, yoffset = 0;
    };
    struct FontRef {
        int line_height = 0;
        std::vector<GlyphRef> glyphs;  // 128
    };
    // A ground tile map: its sheet uploaded a row of tiles to a piece, so that neighbouring
    // cells holding neighbouring tiles of a row are drawn in one copy.
    struct GroundRef {
        int tile = 0, columns = 0, rows = 0, per_row = 0;
        std::vector<uint16_t> cells;
        Frame sheet;
        std::vector<int> strips;      // by row of the sheet: its piece in `sheet`, -1 if none
        std::vector<uint8_t> opaque;  // by tile
        bool covers = false;          // no clear cell and every tile opaque: hides what is below
    };
    // A frame waiting for its pieces: its picture's number in the packer.
    struct Queued {
        Frame* frame;
        int picture;
    };

    void upload(const ArtSet& art);
    void queue(const Image& img, Frame& f, AtlasPacker& packer, std::vector<Queued>& queued);
    void queue_sprites(const ArtSet& art, const SpriteTable& table, AtlasPacker& packer, std::vector<Queued>& queued);
    void queue_fonts(const ArtSet& art, AtlasPacker& packer, std::vector<Queued>& queued);
    void queue_grounds(const ArtSet& art, AtlasPacker& packer, std::vector<Queued>& queued);
    void upload_pages(const AtlasPacker& packer);
    SDL_Texture* page(int p) const { return pages_[size_t(p)].get(); }
    void draw_frame(const Frame& f, float x, float y, float xorigin, float yorigin, float xscale, float yscale,
                    float rot, Color color, float alpha, bool additive);
    void draw_pieces(const Frame& f, float left, float top, float fox, float foy, float axs, float ays, double angle,
                     int flip, Color color, float alpha, bool additive, bool plain);
    bool off_view(const Frame& f, float left, float top, float fox, float foy, float axs, float ays, bool turned) const;
    void draw_part(const Frame& f, int left, int top, int w, int h, float x, float y, float xscale, float yscale,
                   Color color, float alpha, bool additive);
    void draw_layer(const BackgroundLayer& l, float view_x, float view_y);
    void draw_tiled(const Frame& f, float ox, float oy, bool tile_x, bool tile_y);
    bool draw_base_own(const Scene& scene, int from);
    const BackdropPicture* backdrop(int sprite) const;  // a sprite's first frame, if kept as one
    void draw_ground(const GroundRef& g, float ox, float oy, bool repeat = true);
    // The tile map a layer is drawn from, if it names one the art has.
    const GroundRef* layer_map(const BackgroundLayer& l) const;
    void draw_rings(const Scene& scene, bool above);
    void draw_command(const DrawCommand& c, const Scene& scene);
    void draw_text(const DrawText& t, float x, float y);
    int text_width(int font, const std::string& s) const;
    bool covers_view(const Frame* f, float ox, float oy, bool tiled) const;
    void draw_rect(const DrawRect& r, float ox, float oy);
    void set_mods(SDL_Texture* t, Color color, float alpha, bool additive);
    struct Target {
        uint32_t* pixels = nullptr;
        int pitch = 0;  // in pixels
    };
    Target own_target() const;
    bool copy_own(int page, const SDL_Rect& src, int x, int y, Color color, Uint8 fade, BlitMode mode);
    bool blit_own(const Frame& f, float left, float top, Color color, float alpha, bool additive, bool plain);
    void draw_overlay_card(const SDL_Rect& card, SDL_Surface* out, int output_w, int output_h);
    const Frame* frame_of(int sprite, int frame) const;

    SDL_Renderer* out_;  // what the picture is shown through: a window's renderer, or one on a surface
    SDL_Surface* output_ = nullptr;  // the surface it was made on, when not a window's
    // Chosen once, here: what the view is drawn into, how it reaches the output, and whether
    // our own code draws into the view's pixels (SDL's software renderer with `own_paths`).
    std::unique_ptr<ViewTarget> view_;
    std::unique_ptr<Present> present_;
    bool own_draws_ = false;
    SDL_Renderer* r_ = nullptr;  // what the view is drawn with: view_'s drawer
    // The atlas, textures of r_: declared after view_, which may own r_, so they go first.
    std::vector<TexturePtr> pages_;
    struct PagePixels {
        const uint32_t* pixels = nullptr;
        int pitch = 0;  // in pixels
    };
    std::vector<PagePixels> page_pixels_;  // by page, for our own copies; empty with a GPU
    Target own_target_;  // while the overlay is drawn: the output's pixels
    bool ready_ = false;
    std::vector<BackdropPicture> backdrops_;
    std::vector<SpriteFrames> sprites_;  // by sprite id
    std::vector<FontRef> fonts_;         // by font id
    std::vector<GroundRef> grounds_;     // by tile map id
    std::vector<Frame> rings_;           // by ring age
    int bg_space_ = -1;
    int overlay_font_ = -1;
    // What a picture must reach to be drawn: the view, or the window's output for the overlay.
    int clip_w_ = Scene::view_w, clip_h_ = Scene::view_h;
    bool has_capture_ = false;
    std::string error_;
};

}  // namespace sw::sdl
