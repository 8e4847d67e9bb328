// The layers point down: every #include under src/ is read and checked against the house's
// rule. The engine stands alone; art, sound and platform (drivers only) build on the engine;
// the game builds on the engine and never sees SDL; the app composes them all. Inside the
// game, frame/ is the ground floor and includes no subsystem; the top of src/game (the kind
// registry, the room table, the play manager, the boot, common_routine) is included by no
// subsystem, so it is the only place that wires the subsystems together.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A source file or an include target by its place: the layer (first folder under src/) and,
// inside the game, its floor: "frame", a subsystem's folder, or "top" for src/game itself.
struct Place {
    std::string layer, floor;
};

Place place_of(const std::string& path) {  // "game/frame/rooms.hpp", relative to src/
    const size_t a = path.find('/');
    if (a == std::string::npos) return {"", ""};
    Place p{path.substr(0, a), ""};
    if (p.layer == "game") {
        const size_t b = path.find('/', a + 1);
        p.floor = b == std::string::npos ? "top" : path.substr(a + 1, b - a - 1);
    }
    return p;
}

bool is_sdl(const std::string& target) { return target.rfind("SDL", 0) == 0; }

// Why `file` may not include `target` (both relative to src/); empty when it may.
std::string refusal(const std::string& file, const std::string& target, bool system) {
    const Place from = place_of(file);
    if (system) {
        if (is_sdl(target) && from.layer != "platform" && from.layer != "app")
            return "only the drivers and the app see SDL";
        return "";
    }
    const Place to = place_of(target);
    // A header at the top of src/ (the version, generated from the project's one version)
    // depends on nothing; every layer may read it.
    if (to.layer.empty()) return "";
    if (from.layer == "app" || to.layer == from.layer) {
        if (from.layer != "game") return "";
    } else if (from.layer == "board" && to.layer == "game") {
        // The hall re-runs replays with the game core; SDL stays out all the same.
        return "";
    } else if (to.layer != "engine") {
        return "the " + from.layer + " layer builds on the engine alone";
    } else {
        return "";
    }
    // Inside the game.
    if (from.floor == "frame" && to.floor != "frame") return "frame/ is the ground floor: it includes no subsystem";
    if (from.floor != "top" && to.floor == "top") return "a subsystem never includes the top of the game";
    return "";
}

struct Include {
    std::string file, target;
    bool system;  // a header from outside src/
    int line;
};

// Every file a compiler might read as C or C++, not only the extensions the house uses today:
// a `.h` dropped into frame/ is checked like any other header.
bool is_source(const fs::path& p) {
    static const std::set<std::string> extensions = {".c", ".cc", ".cpp", ".cxx", ".c++", ".h",
                                                     ".hh", ".hpp", ".hxx", ".h++", ".inl", ".ipp", ".tpp"};
    return extensions.count(p.extension().string()) > 0;
}

// What an include names, as a path relative to src/, the way the compiler finds it: a quoted
// name beside the including file first, then from src/; an angled name from src/ when it is one
// of ours (`<game/player/ship.hpp>` is a project include that dodges no rule), otherwise a
// system header. "game/frame/../player/ship.hpp" is read as "game/player/ship.hpp".
struct Resolved {
    std::string target;
    bool system = false;
};

Resolved resolve(const fs::path& src, const std::string& file, const std::string& name, bool angled) {
    const fs::path beside = (fs::path(file).parent_path() / name).lexically_normal();
    if (!angled && fs::exists(src / beside)) return {beside.generic_string()};
    const fs::path from_src = fs::path(name).lexically_normal();
    const std::string rel = from_src.generic_string();
    const bool ours = rel.rfind("..", 0) != 0 && fs::exists(src / from_src);
    if (ours || !angled) return {rel};
    return {name, true};
}

std::vector<Include> includes_under(const fs::path& src) {
    std::vector<Include> out;
    const std::regex directive(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file() || !is_source(entry.path())) continue;
        const std::string rel = fs::relative(entry.path(), src).generic_string();
        std::ifstream in(entry.path());
        std::string text;
        int n = 0;
        for (std::smatch m; std::getline(in, text);) {
            ++n;
            if (!std::regex_search(text, m, directive)) continue;
            const Resolved r = resolve(src, rel, m[2], m[1] == "<");
            out.push_back({rel, r.target, r.system, n});
        }
    }
    return out;
}

TEST(IncludeRules, EveryIncludeUnderSrcPointsDown) {
    const std::vector<Include> all = includes_under(fs::path(SKYWARDEN_SOURCE_DIR) / "src");
    ASSERT_FALSE(all.empty()) << "no sources found under " << SKYWARDEN_SOURCE_DIR;
    for (const Include& i : all) {
        const std::string why = refusal(i.file, i.target, i.system);
        EXPECT_TRUE(why.empty()) << "src/" << i.file << ":" << i.line << " includes " << i.target << ": " << why;
    }
}

// The rule itself, on includes made up to point each wrong way.
TEST(IncludeRules, RefusesEachUpwardInclude) {
    struct Row {
        const char* file;
        const char* target;
        bool system, allowed;
    };
    const Row rows[] = {
        {"engine/world.cpp", "engine/kinds.hpp", false, true},
        {"engine/world.cpp", "game/frame/depths.hpp", false, false},
        {"art/paint.cpp", "engine/image.hpp", false, true},
        {"art/paint.cpp", "sound/mixer.hpp", false, false},
        {"sound/mixer.cpp", "art/art.hpp", false, false},
        {"platform/sdl/renderer.cpp", "SDL.h", true, true},
        {"platform/sdl/renderer.cpp", "game/game.hpp", false, false},
        {"platform/headless/script.cpp", "art/art.hpp", false, false},
        {"game/player/ship.cpp", "SDL.h", true, false},
        {"game/player/ship.cpp", "platform/sdl/input.hpp", false, false},
        {"game/player/ship.cpp", "game/frame/controls.hpp", false, true},
        {"game/player/ship.cpp", "game/enemies/enemy.hpp", false, true},
        {"game/player/ship.cpp", "game/play_manager.hpp", false, false},
        {"game/frame/companions.cpp", "game/frame/depths.hpp", false, true},
        {"game/frame/companions.cpp", "game/player/ship.hpp", false, false},
        {"game/frame/companions.cpp", "game/rooms.hpp", false, false},
        {"game/rooms.cpp", "game/stages/stage_controllers.hpp", false, true},
        {"game/frontend/title.cpp", "version.hpp", false, true},
        {"app/sim.cpp", "game/game.hpp", false, true},
        {"app/sim.cpp", "SDL.h", true, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.file) + " includes " + r.target);
        EXPECT_EQ(refusal(r.file, r.target, r.system).empty(), r.allowed);
    }
}

// The reader itself: an include spelled to slip past the rule is still found. A small tree is
// written into a folder of this test's own, each file breaking the rule one way.
TEST(IncludeRules, FindsIncludesSpelledToSlipPast) {
    const fs::path src = fs::temp_directory_path() / ("skywarden-includes-" + std::to_string(::getpid()));
    fs::remove_all(src);
    const auto write = [&](const std::string& rel, const std::string& text) {
        fs::create_directories((src / rel).parent_path());
        std::ofstream(src / rel) << text;
    };
    write("game/player/ship.hpp", "#pragma once\n");
    write("game/frame/angled.cpp", "#include <game/player/ship.hpp>\n");
    write("game/frame/dotted.cpp", "#include \"game/frame/../player/ship.hpp\"\n");
    write("game/frame/beside.cpp", "#include \"../player/ship.hpp\"\n");
    write("game/frame/old_style.h", "#include \"game/player/ship.hpp\"\n");
    write("game/frame/fine.cpp", "#include <vector>\n#include \"game/frame/old_style.h\"\n");

    std::map<std::string, std::string> refused;  // file -> why
    for (const Include& i : includes_under(src)) {
        const std::string why = refusal(i.file, i.target, i.system);
        if (!why.empty()) refused[i.file] = i.target + ": " + why;
    }
    fs::remove_all(src);
    for (const char* file : {"game/frame/angled.cpp", "game/frame/dotted.cpp", "game/frame/beside.cpp",
                             "game/frame/old_style.h"}) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(refused.count(file)) << "the include was not seen as game/player/ship.hpp";
        EXPECT_EQ(refused[file], "game/player/ship.hpp: frame/ is the ground floor: it includes no subsystem");
    }
    EXPECT_FALSE(refused.count("game/frame/fine.cpp")) << refused["game/frame/fine.cpp"];
}

}  // namespace
