/*
 * Checks name normalising from a table: each raw name either comes back in its stored form or
 * comes back empty with a reason. The rule under test is the one the game's session code supplies.
 */
#include <gtest/gtest.h>

#include "app/board_verify.hpp"
#include "board/names.hpp"

namespace sw::board {
namespace {

TEST(PlayerNames, AreKeptAsTheGameDrawsThemOrRefusedWithAReason) {
    struct Case {
        const char* raw;
        const char* kept;  // empty: refused
        const char* why;   // a part of the reason
    };
    const Case cases[] = {
        {"ace", "ACE", ""},
        {"  Sky   Warden  ", "SKY WARDEN", ""},
        {"R-TYPE:99%!", "R-TYPE:99%!", ""},
        {"<b>&\"'", "<B>&\"'", ""},
        {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP", ""},
        {"ABCDEFGHIJKLMNOPQ", "", "at most 16"},
        {"", "", "a name is needed"},
        {" \t ", "", "a name is needed"},
        {"A#B", "", "'#'"},
        {"caf\xC3\xA9", "", "byte 0xC3"},
        {"tab\x7f", "", "byte 0x7F"},
        {"new\nline", "", "byte 0x0A"},
    };
    const NameRule rule = session::board_names();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        std::string why;
        EXPECT_EQ(normalise_name(c.raw, rule, &why), c.kept);
        // An accepted name has "" here, which is found in any text, so its reason goes unchecked.
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
    std::string why;
    // The length is explicit because a plain C string would end at the zero byte and pass as "A".
    EXPECT_TRUE(normalise_name(std::string_view("A\0B", 3), rule, &why).empty()) << "a zero byte inside a name";
}

}  // namespace
}  // namespace sw::board
