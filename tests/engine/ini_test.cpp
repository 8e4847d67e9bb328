// INI text as players and their editors leave it: read whatever form it takes, and written back
// with every line the game does not own exactly where and as it was.
#include <gtest/gtest.h>

#include "engine/ini.hpp"

namespace sw {
namespace {

// Checks that INI text survives reading and writing by comparing whole strings, line ends and
// comments included. Tables of cases run through Ini::parse, then read_real or write_real, and
// text() has to give the expected bytes. Reads pass -1 as the fallback, so that number stands for
// a key that was not found or did not hold a number. The last two tests cover a very long section
// and numbers of many sizes.
TEST(Ini, ReadsTheFormsEditorsSaveIn) {
    struct Case {
        const char* what;
        std::string text;
        double mode, rank;
    } cases[] = {
        {"plain", "[common]\nmode=2\nhi_score_arcade=8000\n", 2, 8000},
        {"byte-order mark", "\xEF\xBB\xBF[common]\nmode=2\nhi_score_arcade=8000\n", 2, 8000},
        {"CRLF", "[common]\r\nmode=2\r\nhi_score_arcade=8000\r\n", 2, 8000},
        {"CR only", "[common]\rmode=2\rhi_score_arcade=8000\r", 2, 8000},
        {"mark, CR only, no last line end", "\xEF\xBB\xBF[common]\rmode=2\rhi_score_arcade=8000", 2, 8000},
        {"a comment after the number", "[common]\nmode = 2 ; hard was too hard\nhi_score_arcade=8000 ; best\n", 2,
         8000},
        {"a comment after a quoted number", "[common]\nmode=\"2\" ; x\nhi_score_arcade=\"8000 ; best\"\n", 2, 8000},
        {"a comment without spaces", "[common]\nmode=2;x\nhi_score_arcade=8000;best\n", 2, 8000},
        {"not a number", "[common]\nmode=2 3\nhi_score_arcade=best 8000\n", -1, -1},
        {"keys before any section", "mode=2\n[common]\nhi_score_arcade=8000\n", -1, 8000},
        {"the section twice", "[common]\nmode=2\n[other]\nmode=3\n[Common]\nHI_SCORE_ARCADE=8000\n", 2, 8000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Parsed once per case, so the text() check below also shows that reading changes nothing,
        // not even a missing last line end.
        const Ini ini = Ini::parse(c.text);
        EXPECT_EQ(ini.read_real("common", "mode", -1), c.mode);
        EXPECT_EQ(ini.read_real("common", "hi_score_arcade", -1), c.rank);
        EXPECT_EQ(ini.text(), c.text) << "read and written back unchanged";
    }
}

// An existing number is replaced inside its own quotes and spacing, while a new key is written
// with quotes. New keys land before the blank line that closes a section, and with two equal keys
// the new one goes between them.
TEST(Ini, WritingKeepsEveryLineTheGameDoesNotOwn) {
    struct Case {
        const char* what;
        std::string before, after;
    } cases[] = {
        {"comments, a player's key and other sections stay where they were",
         "; my scores\n[common]\nmode=1\nmy_note=hello\n\n[mods]\nfast=1\n",
         "; my scores\n[common]\nmode=3\nmy_note=hello\nhi_score_arcade=\"500\"\n\n[mods]\nfast=1\n"},
        {"a value's comment and quotes stay", "[common]\nmode = \"1\" ; set by hand\n",
         "[common]\nmode = \"3\" ; set by hand\nhi_score_arcade=\"500\"\n"},
        {"CRLF and the mark stay, new lines take the file's line end", "\xEF\xBB\xBF[common]\r\nmode=1\r\n",
         "\xEF\xBB\xBF[common]\r\nmode=3\r\nhi_score_arcade=\"500\"\r\n"},
        {"CR only", "[common]\rmode=1", "[common]\rmode=3\rhi_score_arcade=\"500\"\r"},
        {"a missing section goes at the end", "[mods]\nfast=1\n",
         "[mods]\nfast=1\n[common]\nmode=\"3\"\nhi_score_arcade=\"500\"\n"},
        {"the first of two equal keys is written", "[common]\nmode=1\nmode=2\n",
         "[common]\nmode=3\nhi_score_arcade=\"500\"\nmode=2\n"},
        {"an empty file", "", "[common]\nmode=\"3\"\nhi_score_arcade=\"500\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ini ini = Ini::parse(c.before);
        // The order matters to the expected text: where the section is missing, mode creates it
        // and hi_score_arcade follows on the next line.
        ini.write_real("common", "mode", 3);
        ini.write_real("common", "hi_score_arcade", 500);
        EXPECT_EQ(ini.text(), c.after);
        // Parsing the result again shows that the inserted line can be read, whichever line end
        // the file uses.
        EXPECT_EQ(Ini::parse(ini.text()).read_real("common", "hi_score_arcade", -1), 500);
    }
}

TEST(Ini, ManyKeysEachFoundAndKept) {
    // 20,000 keys once made the reader quadratic; every one must still be there and be found.
    std::string text = "[common]\n";
    // Each value equals the number in its key, so a lookup that hits the wrong line shows up as a
    // wrong value.
    for (int i = 0; i < 20000; ++i) text += "junk" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    Ini ini = Ini::parse(text);
    EXPECT_EQ(ini.read_real("common", "junk19999", -1), 19999);
    // Written in capitals to check that case is ignored in a long section too.
    EXPECT_EQ(ini.read_real("common", "JUNK7", -1), 7);
    ini.write_real("common", "mode", 2);
    // The new key goes after the last of the 20,000, and the text before it stays as it was.
    EXPECT_EQ(ini.text(), text + "mode=\"2\"\n");
}

TEST(Ini, NumbersReadBackAsThemselves) {
    // None of these equals the fallback -1, so a failed read cannot pass. 0.1 and -2.5e-7 have no
    // exact binary form and need enough digits written to come back equal.
    for (double v : {0.0, 1.0, -3.0, 1234567.0, 0.1, 98765.4321, 1e20, -2.5e-7}) {
        Ini ini;
        ini.write_real("common", "hi_score_arcade", v);
        EXPECT_EQ(Ini::parse(ini.text()).read_real("common", "hi_score_arcade", -1), v) << ini.text();
    }
}

}  // namespace
}  // namespace sw
