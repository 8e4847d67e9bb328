// save_writer DIR ID COUNT GO_FILE: one copy of the game's save file on the folder DIR, as the
// game composes it (folder, background writer, save file), entering COUNT arcade and caravan
// scores, choosing a difficulty and raising the progress between them. It starts when GO_FILE
// appears, so that several copies write at once. Exit 0 when every write was made.
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/storage.hpp"
#include "engine/write_behind.hpp"
#include "game/caravan/caravan.hpp"
#include "game/frame/save_file.hpp"
#include "game/stages/gameover.hpp"

namespace {

// The scores copy ID enters: distinct across copies, so every entry can be found again.
double arcade_score(int id, int i) { return 1000.0 * (id + 1) + i + 1; }

}  // namespace

int main(int argc, char** argv) {
    using namespace sw;
    using namespace sw::game;
    if (argc != 5) {
        std::fprintf(stderr, "usage: save_writer DIR ID COUNT GO_FILE\n");
        return 2;
    }
    const std::string dir = argv[1], go = argv[4];
    const int id = std::atoi(argv[2]), count = std::atoi(argv[3]);
    for (int waited = 0; ::access(go.c_str(), F_OK) != 0; ++waited) {
        if (waited > 20000) return 3;  // 20 s without the signal to start
        ::usleep(1000);
    }
    std::atomic<int> failures = 0;
    {
        FolderStorage disk(dir);
        WriteBehind writer(disk, [&](const std::string& name, const std::string& why) {
            std::fprintf(stderr, "save_writer %d: cannot write %s: %s\n", id, name.c_str(), why.c_str());
            ++failures;
        });
        SaveFile save(writer);
        for (int i = 0; i < count; ++i) {
            const double score = arcade_score(id, i);
            save.update_table(ScoreTable::arcade, [score](const Ranks& r) { return arcade_table_with(r, score); });
            save.write({{"mode", double(1 + (id + i) % 3)}});
            save.update_table(ScoreTable::calavan,
                              [score](const Ranks& r) { return calavan_table_with(r, score + 0.5); });
            save.raise("stage_clear", id);
        }
    }
    return failures == 0 ? 0 : 1;
}
