// The area controllers: each area's numbers in GameState, its play manager, its name and
// music, and the table that feeds its enemies into play.
#pragma once
#include <string>
#include <vector>

#include "engine/world.hpp"

namespace sw::game {

// One entry of an area's table. Queue areas use only the kind; placement areas create the
// kind at (x, view top) once the ground has scrolled to its map y.
struct StageEntry {
    KindId kind = 0;
    double x = 120;
    double map_y = 0;
};

// A queue row: its kind, the kind HARD uses instead (nullptr: the same), and whether EASY
// leaves it out.
struct QueueRow {
    const char* kind;
    const char* hard = nullptr;
    bool not_easy = false;
};
// A placement row: its kind, its x and its map y, and whether EASY leaves it out.
struct PlacementRow {
    const char* kind;
    double x;
    double map_y;
    bool not_easy = false;
};

// An area's list for difficulty `mode`. Rows of a kind the world does not know are reported
// (once) and left out, so the rest of the table still runs.
std::vector<StageEntry> queue_entries(const World& w, const std::vector<QueueRow>& rows, int mode);
std::vector<StageEntry> placement_entries(const World& w, const std::vector<PlacementRow>& rows, int mode);
// Every kind name the areas' tables name, HARD variants included.
std::vector<std::string> area_table_kinds();

struct StageSettings {
    int area = 1;             // 1..7, or 0 for the bonus area
    const char* name = "";    // shown typed out one second in ("" for none)
    double name_x = 8;
    double scroll_speed = 2;
    double bg_speed = 2;      // negative: left as it was
    int stage_time = 130;
    bool placement = false;   // placement map (with a ground layer) or queue
    double spawn_dy = 0;      // queue spawn point: view top + spawn_dy
    bool opening_ramp = false;
    bool drift_stars = false;
    KindId extra = 0;         // a manager created at the start, if any
};

class stage_controller : public Entity {
public:
    // The opening shows the area's name; a placed table walks the scroll in any phase.
    enum phase : int { opening = 0, feeding = 1, list_done = 9 };
    int stage = 1;
    int i = 0;       // queue: entries created so far
    int create = 0;  // queue: 0 ready for the next entry, 1 waiting for it to be gone
    double hstart = 0;
    double spawn_x = 120, spawn_y = 0;
    std::vector<StageEntry> entries;
    std::vector<bool> created;

    void on_create(World& w) override;
    void on_step(World& w) override;
    void on_draw(const World&, DrawList&) const override {}
    void fields(FieldList& f) override;

protected:
    virtual StageSettings settings() const = 0;
    // The area's list for the current difficulty.
    virtual std::vector<StageEntry> table(const World&) const { return {}; }

private:
    void run_queue(World& w);
    void run_placement(World& w);
    StageSettings s_;
};

// One controller per area; each has its own settings and table.
class stage01 : public stage_controller {
protected:
    StageSettings settings() const override;
    std::vector<StageEntry> table(const World& w) const override;
};
class stage02 : public stage_controller {
protected:
    StageSettings settings() const override;
    std::vector<StageEntry> table(const World& w) const override;
};
class stage03 : public stage_controller {
protected:
    StageSettings settings() const override;
    std::vector<StageEntry> table(const World& w) const override;
};
class stage04 : public stage_controller {
protected:
    StageSettings settings() const override;
    std::vector<StageEntry> table(const World& w) const override;
};
class stage05 : public stage_controller {
protected:
    StageSettings settings() const override;
    std::vector<StageEntry> table(const World& w) const override;
};
class stage06 : public stage_controller {
protected:
    StageSettings settings() const override;
    std::vector<StageEntry> table(const World& w) const override;
};
class stage07 : public stage_controller {
protected:
    StageSettings settings() const override;
    std::vector<StageEntry> table(const World& w) const override;
};
class stage_bonus : public stage_controller {
protected:
    StageSettings settings() const override;
    std::vector<StageEntry> table(const World& w) const override;
};

}  // namespace sw::game
