// A name resolves or it is listed as not built yet. The game finds kinds, pictures and sounds
// by name; every name it can ask for is walked here against the real kinds, art and sounds:
// the area tables' rows, the caravan's list, each wrapper's kind, every kind as it is created
// and stepped, every room as it is entered, and every picture and sound named in the source.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/caravan/caravan.hpp"
#include "game/frame/names.hpp"
#include "game/kinds.hpp"
#include "game/stages/stage_controllers.hpp"
#include "sound/assets.hpp"
#include "sound/mixer.hpp"
#include "support/game_fixture.hpp"

namespace sw::app {
namespace {

namespace fs = std::filesystem;

bool listed(std::string_view name) {
    return std::find(std::begin(game::not_built_yet), std::end(game::not_built_yet), name) !=
           std::end(game::not_built_yet);
}

// The real game with the real sounds, collecting every name report instead of printing it.
struct NamedWorld {
    MemoryStorage storage;
    sound::Mixer audio;
    std::unique_ptr<World> world = game::make_world(test::game_sprites(), audio, storage, 1);
    World& w = *world;
    std::set<std::string> reports;
    NamedWorld() {
        w.set_name_report([this](const std::string& line) { reports.insert(line); });
    }
};

// The name inside a report line: skywarden: no kind named 'x'.
std::string reported_name(const std::string& line) {
    const size_t a = line.find('\''), b = line.rfind('\'');
    return a == std::string::npos || b <= a ? line : line.substr(a + 1, b - a - 1);
}

// The wrappers make their kinds by type, which the compiler checks.
TEST(Names, EveryTableRowIsRegisteredOrNotBuiltYet) {
    const KindRegistry& k = game::kinds();
    std::vector<std::string> names = game::area_table_kinds();
    for (const char* n : game::calavan_list()) names.emplace_back(n);
    for (const std::string& n : names) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(k.find(n) != 0 || listed(n)) << "a table names a kind that does not exist";
    }
}

TEST(Names, TheListHoldsOnlyWhatIsStillMissing) {
    const KindRegistry& k = game::kinds();
    const SpriteTable& art = test::game_sprites();
    for (std::string_view n : game::not_built_yet) {
        SCOPED_TRACE(std::string(n));
        EXPECT_EQ(k.find(n), 0u) << "this kind is built now: take it off the list";
        EXPECT_LT(art.find(n), 0) << "this picture is drawn now: take it off the list";
    }
}

TEST(Names, EveryKindCreatedAndEveryRoomEnteredAsksOnlyForKnownNames) {
    std::set<std::string> reports;
    {
        // Every kind at once in area 1, stepped long enough for managers to bring their members.
        NamedWorld n;
        ASSERT_TRUE(game::start_in_room(n.w, "rm_stage01", nullptr));
        const KindRegistry& k = n.w.kinds();
        for (KindId id = 1; id < k.size(); ++id) n.w.create(id, 120, n.w.view_top() + 100);
        for (int i = 0; i < 120; ++i) n.w.step();
        // The kinds named by the fields that carry one (wave and item members, drops).
        for (KindId id = 1; id < k.size(); ++id)
            n.w.each(Selector{id, group_none}, [&](Entity& e) {
                FieldList f;
                e.fields(f);
                for (const char* field : {"obj", "obj1", "obj2", "ins"})
                    if (const Field* fl = f.find(field))
                        if (auto* s = std::get_if<std::string*>(&fl->ptr); s && !(*s)->empty()) n.w.kind_named(**s);
            });
        reports.insert(n.reports.begin(), n.reports.end());
    }
    const std::vector<RoomInfo> rooms = NamedWorld().w.rooms();
    for (const RoomInfo& room : rooms) {
        // Each room a little past the start of its music (the 60th step).
        NamedWorld n;
        ASSERT_TRUE(game::start_in_room(n.w, room.name, nullptr)) << room.name;
        for (int i = 0; i < 70; ++i) n.w.step();
        reports.insert(n.reports.begin(), n.reports.end());
    }
    for (const std::string& line : reports) EXPECT_TRUE(listed(reported_name(line))) << line;
}

TEST(Names, EveryPictureAndSoundNamedInTheSourceExists) {
    const SpriteTable& art = test::game_sprites();
    const std::vector<std::string>& sounds = sound::asset_names();
    // A literal followed by + starts a name made at run time (the room walk above meets those).
    const std::regex picture(R"re("((?:spr|font)_\w+)"(?!\s*\+)|(?:sprite|font)\("(\w+)"\))re");
    const std::regex sound_name(R"re("(snd_\w+)"(?!\s*\+))re");
    int seen = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(SKYWARDEN_SOURCE_DIR) / "src" / "game")) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string s = text.str();
        const std::string where = fs::relative(entry.path(), SKYWARDEN_SOURCE_DIR).generic_string();
        for (std::sregex_iterator it(s.begin(), s.end(), picture), end; it != end; ++it, ++seen) {
            const std::string n = (*it)[1].matched ? (*it)[1] : (*it)[2];
            EXPECT_TRUE(art.find(n) >= 0 || art.find_font(n) >= 0 || listed(n)) << where << " names picture " << n;
        }
        for (std::sregex_iterator it(s.begin(), s.end(), sound_name), end; it != end; ++it, ++seen) {
            const std::string n = (*it)[1];
            EXPECT_TRUE(std::find(sounds.begin(), sounds.end(), n) != sounds.end()) << where << " names sound " << n;
        }
    }
    EXPECT_GT(seen, 0) << "no names found under " << SKYWARDEN_SOURCE_DIR;
}

}  // namespace
}  // namespace sw::app
