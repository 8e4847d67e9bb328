// The areas' tables: the queues of areas 1, 3, 6 and 7 and the placement maps of areas 2, 4,
// 5 and the bonus area.
//
// Rows name kinds by their registered names. A row whose kind is not built yet (the list is in
// frame/names.hpp) is reported once and left out of the list, so the queue goes on to the next
// row and the map creates the rest on time.
#include "game/frame/game_state.hpp"
#include "game/stages/stage_controllers.hpp"

namespace sw::game {

namespace {

constexpr int hard = 3, easy = 1;

}  // namespace

std::vector<StageEntry> queue_entries(const World& w, const std::vector<QueueRow>& rows, int mode) {
    std::vector<StageEntry> out;
    for (const QueueRow& r : rows) {
        if (r.not_easy && mode <= easy) continue;
        const char* name = (mode >= hard && r.hard) ? r.hard : r.kind;
        if (const KindId k = w.kind_named(name)) out.push_back({k, 120, 0});
    }
    return out;
}

std::vector<StageEntry> placement_entries(const World& w, const std::vector<PlacementRow>& rows, int mode) {
    std::vector<StageEntry> out;
    for (const PlacementRow& r : rows) {
        if (r.not_easy && mode <= easy) continue;
        if (const KindId k = w.kind_named(r.kind)) out.push_back({k, r.x, r.map_y});
    }
    return out;
}

// Area 1: the boss core02 makes the area clear itself; `next` only stands in for it.
namespace {
const std::vector<QueueRow>& stage01_rows() {
    static const std::vector<QueueRow> rows = {
        {"enemyMgr08"},
        {"enemyMgr09", "enemyMgr02"},
        {"enemyMgr07"},
        {"enemyMgr06", "enemyMgr01"},
        {"item_carrer_Mgr"},
        {"mid02Mgr2"},
        {"mid02Mgr1"},
        {"enemyMgr07", "enemyMgr01"},
        {"mid02Mgr2"},
        {"mid02Mgr1"},
        {"enemyMgr08", "enemyMgr02"},
        {"enemyMgr17", nullptr, true},
        {"item_carrer_Mgr"},
        {"warning"},
        {"core02"},
        {"next"},
    };
    return rows;
}
}  // namespace

std::vector<StageEntry> stage01::table(const World& w) const { return queue_entries(w, stage01_rows(), gs(w).mode); }

// Area 2: the boss manager core03Mgr leads to the boss, which makes the area clear.
namespace {
const std::vector<PlacementRow>& stage02_rows() {
    static const std::vector<PlacementRow> rows = {
        {"enemyMgr19", 120, 7488}, {"tank07", 96, 7404},      {"tank04", 228, 7404},     {"tank07", 132, 7344},
        {"tank02", 36, 7236},      {"itemblock_l", 156, 7152}, {"tank03", 204, 7008},     {"tank04", 132, 6948},
        {"enemyMgr23", 120, 6792}, {"tank02", 36, 6636},      {"tank02", 84, 6624},      {"enemyMgr20", 120, 6552},
        {"tank03", 60, 6516},      {"tank06", 96, 6492},      {"tank02", 180, 6384},     {"enemyMgr24", 120, 6360},
        {"enemyMgr25", 120, 6240}, {"itemblock_l", 120, 6144}, {"tank02", 204, 6120},    {"tank06", 84, 6072},
        {"tank02", 132, 5940},     {"tank02", 228, 5832},     {"enemyMgr21", 96, 5712},  {"tank03", 180, 5652},
        {"tank07", 108, 5592},     {"tank07", 84, 5520},      {"enemyMgr26", 120, 5352}, {"tank06", 144, 5220},
        {"tank05", 96, 4980},      {"tank02", 36, 4908},      {"tank02", 180, 4848},     {"tank02", 132, 4824},
        {"tank03", 84, 4728},      {"tank06", 96, 4692},      {"warning", 120, 4584},    {"tank02", 204, 4572},
        {"enemyMgr22", 120, 4536}, {"tank05", 12, 4332},      {"core03Mgr", 120, 4176},
    };
    return rows;
}
}  // namespace

std::vector<StageEntry> stage02::table(const World& w) const { return placement_entries(w, stage02_rows(), gs(w).mode); }

// Area 3: queued from 32 above the view top; the boss manager core01Mgr makes the area clear.
namespace {
const std::vector<QueueRow>& stage03_rows() {
    static const std::vector<QueueRow> rows = {
        {"enemyMgr34"},
        {"enemyMgr04"},
        {"item_carrer_Mgr"},
        {"enemyMgr35"},
        {"enemyMgr05"},
        {"enemyMgr13", "enemyMgr16"},
        {"mid01r", "mid01Mgr"},
        {"enemyMgr04"},
        {"enemyMgr10"},
        {"eyeMgr"},
        {"enemyMgr11"},
        {"mid01l", "mid01Mgr"},
        {"enemyMgr10"},
        {"eyeMgr"},
        {"enemyMgr14", "enemyMgr16"},
        {"item_carrer_Mgr"},
        {"razaroMgr"},
        {"enemyMgr16"},
        {"warning"},
        {"core01Mgr"},
        {"next"},
    };
    return rows;
}
}  // namespace

std::vector<StageEntry> stage03::table(const World& w) const { return queue_entries(w, stage03_rows(), gs(w).mode); }

// Area 4: at scroll speed 2 the first wave comes on step 236 and the boss on step 3524.
namespace {
const std::vector<PlacementRow>& stage04_rows() {
    static const std::vector<PlacementRow> rows = {
        {"enemyMgr30", 120, 7128},        {"enemyMgr32", 192, 6864}, {"enemyMgr33", 120, 6528},
        {"enemyMgr31", 48, 6192},         {"enemyMgr33", 120, 5784}, {"item_carrer_c_Mgr", 144, 5684},
        {"enemyMgr33", 120, 5472},        {"enemyMgr33", 120, 5136}, {"enemyMgr32", 216, 4920},
        {"enemyMgr27", 120, 4728},        {"enemyMgr31", 48, 4728},  {"enemyMgr31", 48, 4416},
        {"enemyMgr33", 120, 4080},        {"enemyMgr32", 192, 3864}, {"enemyMgr28", 120, 3624},
        {"enemyMgr33", 120, 2976},        {"item_carrer_Mgr", 144, 2860}, {"enemyMgr33", 120, 2760},
        {"enemyMgr27", 120, 2448},        {"enemyMgr32", 192, 2376}, {"enemyMgr31", 48, 2040},
        {"enemyMgr29", 120, 1800},        {"item_carrer_c_Mgr", 144, 1700}, {"warning", 120, 1008},
        {"zanac_boss", 120, 552},
    };
    return rows;
}
}  // namespace

std::vector<StageEntry> stage04::table(const World& w) const { return placement_entries(w, stage04_rows(), gs(w).mode); }

// Area 5: ground units, with a first tank on the very first step except on EASY; the boss
// manager daisenMgr leads to the boss, which makes the area clear.
namespace {
const std::vector<PlacementRow>& stage05_rows() {
    static const std::vector<PlacementRow> rows = {
        {"sensha11", 132, 7599, true}, {"sensha08", 12, 7356},     {"sensha08", 132, 7356},
        {"sensha11", 36, 7260},        {"houdai", 192, 7248},      {"sensha13", 84, 7128},
        {"sensha13", 156, 7056},       {"ushi", 120, 6912},        {"sensha11", 60, 6816},
        {"sensha08", 84, 6660},        {"sensha05", 48, 6420},     {"sensha04", 192, 6420},
        {"ushi", 144, 6384},           {"sensha12", 228, 6312},    {"sensha12", 228, 6240},
        {"sensha11", 84, 6156},        {"sensha06", 132, 5976},    {"sensha12", 72, 5964},
        {"sensha12", 120, 5940},       {"itemblock_l", 180, 5820}, {"sensha08", 12, 5724},
        {"sensha08", 132, 5724},       {"houdai", 24, 5436},       {"houdai", 108, 5412},
        {"houdai", 168, 5352},         {"sensha09", 84, 5304},     {"sensha11", 84, 5244},
        {"sensha06", 180, 5124},       {"sensha06", 180, 4980},    {"sensha07", 144, 4956},
        {"sensha11", 84, 4632},        {"sensha06", 132, 4464},    {"sensha13", 144, 4404},
        {"houdai", 24, 4344},          {"houdai", 24, 4272},       {"itemblock_l", 36, 3948},
        {"itemblock_c", 132, 3948},    {"itemblock_c", 228, 3948}, {"itemblock_l", 132, 3852},
        {"itemblock_c", 36, 3852},     {"itemblock_c", 228, 3852}, {"houdai", 216, 3732},
        {"warning", 120, 3720},        {"houdai", 120, 3672},      {"houdai", 36, 3612},
        {"daisenMgr", 24, 3528},
    };
    return rows;
}
}  // namespace

std::vector<StageEntry> stage05::table(const World& w) const { return placement_entries(w, stage05_rows(), gs(w).mode); }

// Area 6: the rocks of iwaMgr fall throughout; the boss manager enMgr leads to the boss en.
namespace {
const std::vector<QueueRow>& stage06_rows() {
    static const std::vector<QueueRow> rows = {
        {"mid02Mgr1"}, {"mid02Mgr2"}, {"item_carrer_Mgr"}, {"hebiMgr01"}, {"hebiMgr02"},
        {"item_carrer_Mgr"}, {"warning"}, {"enMgr"}, {"next"},
    };
    return rows;
}
}  // namespace

std::vector<StageEntry> stage06::table(const World& w) const { return queue_entries(w, stage06_rows(), gs(w).mode); }

// Area 7: after the two final bosses the screen sweep, then the queue's own area clear.
namespace {
const std::vector<QueueRow>& stage07_rows() {
    static const std::vector<QueueRow> rows = {
        {"enemyMgr02"},   {"bigshipMgr02"},    {"enemyMgr01"}, {"enemyMgr02"},  {"item_carrer_Mgr"},
        {"bigshipMgr01"}, {"enemyMgr02"},      {"enemyMgr01"}, {"item_carrer_Mgr"}, {"warning"},
        {"raiden_boss"},  {"urchinMgr"},       {"bomMgr03"},   {"next"},
    };
    return rows;
}
}  // namespace

std::vector<StageEntry> stage07::table(const World& w) const { return queue_entries(w, stage07_rows(), gs(w).mode); }

// The bonus area: item blocks only, then its own clear on step 4000.
namespace {
const std::vector<PlacementRow>& stage_bonus_rows() {
    static const std::vector<PlacementRow> rows = {
        {"itemblock_c", 204, 7404}, {"itemblock_c", 36, 7260},  {"itemblock_l", 132, 7068}, {"itemblock_c", 36, 6828},
        {"itemblock_c", 84, 6252},  {"itemblock_c", 156, 5964}, {"itemblock_c", 84, 5628},  {"itemblock_l", 108, 5436},
        {"itemblock_c", 156, 5268}, {"itemblock_l", 60, 5052},  {"itemblock_c", 156, 4524}, {"itemblock_c", 108, 4260},
        {"itemblock_c", 156, 3996}, {"itemblock_c", 108, 3780}, {"itemblock_c", 36, 3420},  {"itemblock_c", 84, 3252},
        {"itemblock_l", 108, 2916}, {"itemblock_l", 108, 2580}, {"itemblock_l", 132, 2292}, {"itemblock_l", 204, 2052},
        {"itemblock_l", 36, 1668},  {"itemblock_c", 204, 1284}, {"itemblock_l", 60, 1140},  {"itemblock_c", 132, 876},
        {"itemblock_l", 204, 708},  {"itemblock_c", 132, 612},  {"itemblock_l", 36, 300},   {"itemblock_c", 180, 252},
        {"itemblock_l", 132, 156},  {"itemblock_c", 60, 156},   {"itemblock_c", 204, 108},  {"next_bonus", 108, -400},
    };
    return rows;
}
}  // namespace

std::vector<StageEntry> stage_bonus::table(const World& w) const { return placement_entries(w, stage_bonus_rows(), gs(w).mode); }

std::vector<std::string> area_table_kinds() {
    std::vector<std::string> out;
    for (const auto* rows : {&stage01_rows(), &stage03_rows(), &stage06_rows(), &stage07_rows()})
        for (const QueueRow& r : *rows)
            for (const char* name : {r.kind, r.hard})
                if (name) out.emplace_back(name);
    for (const auto* rows : {&stage02_rows(), &stage04_rows(), &stage05_rows(), &stage_bonus_rows()})
        for (const PlacementRow& r : *rows) out.emplace_back(r.kind);
    return out;
}

}  // namespace sw::game
