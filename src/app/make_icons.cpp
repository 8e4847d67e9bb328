// skywarden-icons DIR: draws the desktop icon at every size the desktop asks for, into
// DIR/NxN/apps/skywarden.png (the hicolor theme's layout). Run by the build, not installed.
#include <filesystem>
#include <iostream>
#include <string>

#include "art/art.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: skywarden-icons DIR\n";
        return 2;
    }
    const sw::ArtSet art = sw::art::build_art();
    const sw::SpriteArt* ship = nullptr;
    for (const sw::SpriteArt& s : art.sprites)
        if (s.info.name == "spr_player") ship = &s;
    if (!ship) {
        std::cerr << "skywarden-icons: the art has no spr_player\n";
        return 1;
    }
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path dir = std::filesystem::path(argv[1]) / name / "apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        const std::string file = (dir / "skywarden.png").string();
        if (ec || !sw::write_png(file, sw::art::make_icon(*ship, size))) {
            std::cerr << "skywarden-icons: cannot write " << file << "\n";
            return 1;
        }
    }
    return 0;
}
