// skywarden-soak: the autopilot plays areas over and over, headless, and reports each run and
// a summary. scripts/soak.sh runs it for hours under the sanitizers; scripts/balance.sh turns
// its lines into docs/BALANCE.md.
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "app/runs.hpp"
#include "art/art.hpp"

namespace {

// These column names follow the order in which print_run writes its fields, so a field added or
// moved there needs the same change here.
const char* usage = R"(usage: skywarden-soak [options]
Plays areas with the autopilot and prints one line per run:
  room mode seed cleared game_over budget frames clear_frame ships_lost kills_laser kills_shot
  bullets_most bullets_mean quiet_longest entities_most end_room hash
  then lost@FRAME for each ship lost, NOT-REPEATED when --twice found another end, fault: WHY

  --room NAME      a room to play (repeatable; default: every area, the bonus area and the caravan)
  --mode M         1 EASY, 2 NORMAL, 3 HARD (repeatable; default: all three)
  --seeds N        seeds 1..N per room and mode (default 5)
  --first-seed S   start the seeds at S (default 1)
  --frames N       frame budget of a run (default 20000)
  --lives N        ships per run (default 3); no continue is ever given
  --noise P        chance per frame of a random extra input event (default 0)
  --hours H        keep going with fresh seeds until H hours have passed
  --twice          play every run a second time and require the same final state
)";

// Accepts the string only if all of it is a number: strtod stops at the first character it can't
// use, so "12x" leaves `end` on the x. The empty string needs its own test, because `end` then
// already stands on the terminator.
bool number(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && end && *end == '\0';
}

// The numbers are doubles so that one parser serves them all; the counts are cast to integers
// where they are used. With hours at 0 there is no time limit and one batch is played.
struct SoakOptions {
    std::vector<std::string> rooms;
    std::vector<int> modes;
    double seeds = 5, first = 1, frames = 20000, lives = 3, noise = 0, hours = 0;
    bool twice = false;
};

// The command line into `o`: -1 to go on, else the exit status (--help shown, a bad word told).
int parse(int argc, char** argv, SoakOptions& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Reads the word after the option and steps `i` over it, so the loop doesn't take it for
        // an option. A lambda can't return from parse, so a missing, malformed or negative value
        // ends the program here.
        auto value = [&](double& out) {
            if (i + 1 >= argc || !number(argv[i + 1], out) || out < 0) {
                std::cerr << "skywarden-soak: " << a << " needs a number\n";
                std::exit(2);
            }
            ++i;
        };
        double v = 0;
        if (a == "--room" && i + 1 < argc) o.rooms.push_back(argv[++i]);
        else if (a == "--mode") {
            value(v);
            if (v < 1 || v > 3) {
                std::cerr << "skywarden-soak: --mode takes 1, 2 or 3\n";
                return 2;
            }
            o.modes.push_back(int(v));
        } else if (a == "--seeds") value(o.seeds);
        else if (a == "--first-seed") value(o.first);
        else if (a == "--frames") value(o.frames);
        else if (a == "--lives") value(o.lives);
        else if (a == "--noise") value(o.noise);
        else if (a == "--hours") value(o.hours);
        else if (a == "--twice") o.twice = true;
        else if (a == "--help" || a == "-h") {
            std::cout << usage;
            return 0;
        } else {
            std::cerr << "skywarden-soak: unknown argument '" << a << "'\n" << usage;
            return 2;
        }
    }
    // Filled in after the loop, so that a room or mode named by the user replaces the default list
    // instead of adding to it.
    if (o.rooms.empty()) o.rooms = sw::app::soak_rooms();
    if (o.modes.empty()) o.modes = {1, 2, 3};
    return -1;
}

void print_run(const sw::app::RunSetup& setup, const sw::app::RunReport& r, bool same) {
    // std::dec puts the stream back after the hash, or the loss frames and the next run's numbers
    // would come out in hexadecimal.
    std::cout << setup.room << ' ' << setup.mode << ' ' << setup.seed << ' ' << r.cleared << ' ' << r.game_over << ' '
              << r.budget << ' ' << r.frames << ' ' << r.clear_frame << ' ' << r.ships_lost << ' ' << r.kills_laser
              << ' ' << r.kills_shot << ' ' << r.bullets_most << ' ' << r.bullets_mean << ' ' << r.quiet_longest << ' '
              << r.entities_most << ' ' << r.end_room << ' ' << std::hex << r.hash << std::dec;
    for (uint64_t f : r.losses) std::cout << " lost@" << f;
    if (!same) std::cout << " NOT-REPEATED";
    if (!r.fault.empty()) std::cout << " fault: " << r.fault;
    // endl flushes, so a long soak stopped midway has already reported its finished runs.
    std::cout << std::endl;
}

// The runs played so far, for the summary.
struct Tally {
    int runs = 0, faults = 0, clears = 0, overs = 0, budgets = 0, mismatches = 0, most_entities = 0;

    void add(const sw::app::RunReport& r, bool same) {
        ++runs;
        faults += !r.fault.empty();
        clears += r.cleared;
        overs += r.game_over;
        budgets += r.budget;
        mismatches += !same;
        most_entities = std::max(most_entities, r.entities_most);
    }
    // The result is the exit status: 1 when a run had a fault or didn't repeat. Game over is no
    // failure by itself: 10 runs with 4 game overs and nothing else print "10 passed, 0 failed"
    // and give 0.
    int summary() const {
        std::cout << "# runs " << runs << ", cleared " << clears << ", game over " << overs << ", budget reached "
                  << budgets << ", faults " << faults << ", not repeated " << mismatches << ", most entities "
                  << most_entities << "\n";
        std::cout << (runs - faults - mismatches) << " passed, " << (faults + mismatches) << " failed\n";
        return faults + mismatches ? 1 : 0;
    }
};

// Plays each seed of the batch from `seed` in every room and mode; false once the hours are up.
bool play_batch(const SoakOptions& o, uint64_t seed, const sw::SpriteTable& sprites, Tally& tally,
                const std::function<double()>& elapsed_hours) {
    // Seeds are the outer loop, so a soak cut short has still played its earlier seeds in every
    // room and mode.
    for (uint64_t s = seed; s < seed + uint64_t(o.seeds); ++s)
        for (const std::string& room : o.rooms)
            for (int mode : o.modes) {
                sw::app::RunSetup setup;
                setup.room = room;
                setup.mode = room == "rm_calavan" ? 2 : mode;  // the caravan is always NORMAL
                // With its mode fixed, the caravan would only repeat itself: for modes 1, 2, 3 it
                // is played at 1's turn, as mode 2, and skipped at the other two.
                if (room == "rm_calavan" && mode != o.modes.front()) continue;
                setup.seed = s;
                setup.frames = uint64_t(o.frames);
                setup.lives = int(o.lives);
                setup.noise = o.noise;
                const sw::app::RunReport r = sw::app::play_run(setup, sprites);
                bool same = true;
                if (o.twice) same = sw::app::play_run(setup, sprites).hash == r.hash;
                tally.add(r, same);
                print_run(setup, r, same);
                // Tested after the run is counted and printed, so the run that crosses the limit
                // is in the summary too.
                if (o.hours > 0 && elapsed_hours() >= o.hours) return false;
            }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    SoakOptions o;
    if (const int status = parse(argc, argv, o); status >= 0) return status;
    // Built once and shared by the runs, and only after parsing, so --help and bad words are
    // answered without painting the art.
    const sw::SpriteTable sprites(sw::art::build_art());
    const auto start = std::chrono::steady_clock::now();
    const std::function<double()> elapsed_hours = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / 3600;
    };
    Tally tally;
    uint64_t seed = uint64_t(o.first);
    // Each batch starts where the last one ended: 5 seeds from 1 give 1 to 5, then 6 to 10.
    do {
        if (!play_batch(o, seed, sprites, tally, elapsed_hours)) break;
        seed += uint64_t(o.seeds);
    } while (o.hours > 0 && elapsed_hours() < o.hours);
    return tally.summary();
}
