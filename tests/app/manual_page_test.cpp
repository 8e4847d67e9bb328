// The manual page stands for the programs as they are: every save.ini key the game reads is
// listed, so a player editing the file by hand finds each one explained.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "game/frame/save_file.hpp"

namespace sw::app {
namespace {

std::string manual_page() {
    std::ifstream in(std::string(SKYWARDEN_SOURCE_DIR) + "/data/skywarden.6");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A table's ranks 2 to 10 are written as one line ("hi_score_arcade2 to hi_score_arcade10"):
// a numbered key counts as listed when its name without the number is.
std::string without_rank(std::string key) {
    while (!key.empty() && key.back() >= '0' && key.back() <= '9') key.pop_back();
    return key;
}

// The names a section's entries stand under: the words of its ".BR" lines, ranks dropped.
std::set<std::string> entry_names(const std::string& section) {
    std::set<std::string> names;
    std::istringstream lines(section);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(".BR ", 0) != 0) continue;
        std::istringstream words(line.substr(4));
        for (std::string w; std::getline(words, w, ' ');) {
            w.erase(std::remove_if(w.begin(), w.end(), [](char c) { return c == ',' || c == '"'; }), w.end());
            names.insert(without_rank(w));
        }
    }
    return names;
}

TEST(ManualPage, ListsEverySaveIniKeyTheGameReads) {
    const std::string page = manual_page();
    const size_t section = page.find(".SH SAVE.INI KEYS");
    ASSERT_NE(section, std::string::npos) << "the manual page has no SAVE.INI KEYS section";
    const std::set<std::string> listed = entry_names(page.substr(section, page.find(".SH ", section + 1) - section));
    for (const game::SaveKey& k : game::save_keys())
        EXPECT_TRUE(listed.count(without_rank(k.key))) << "save.ini's " << k.key << " is not in skywarden(6)";
}

}  // namespace
}  // namespace sw::app
