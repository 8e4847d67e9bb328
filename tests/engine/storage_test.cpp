// The save folder on a real disk: what is refused without being read, what a write never
// follows or overwrites, and the background writer's order and reads.
#include "engine/storage.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/write_behind.hpp"
#include "support/gated_storage.hpp"
#include "support/temp_folder.hpp"

namespace sw {
namespace {

namespace fs = std::filesystem;
using test::GatedStorage;
using test::TempFolder;

// The tail is captured by value, since a background writer may run the change after the caller's
// string is gone. A missing file counts as empty text, and an empty tail gives back the same text.
FileChange append(const std::string& tail) {
    return
        [tail](const std::optional<std::string>& now) { return std::optional<std::string>(now.value_or("") + tail); };
}

int temporaries(const TempFolder& t, const std::string& name) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(t.path)) n += e.path().filename().string().starts_with(name + ".tmp.");
    return n;
}

TEST(FolderStorage, WritesAreWholeEvenWhenTheWriterIsKilled) {
    TempFolder t;
    // Each text is one letter repeated, so a mixture or a short file matches neither, and 200000
    // bytes give the kill time to land inside a write.
    const std::string old_table(200000, 'a'), new_table(200000, 'b');
    FolderStorage storage(t.path);
    ASSERT_FALSE(storage.write("save.ini", old_table).failed());
    // The pause before the kill grows from 200 to 3050 microseconds over the 20 rounds, so the
    // writer is stopped at different points of its work.
    for (int round = 0; round < 20; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            FolderStorage s(t.path);
            // The child has no way out of this loop and must not have one: returning would run the
            // rest of the tests a second time in the child.
            for (;;) {
                s.write("save.ini", new_table);
                s.write("save.ini", old_table);
            }
        }
        ::usleep(useconds_t(200 + round * 150));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // Read only after waitpid(), when the child is surely gone and cannot replace the file in
        // between.
        const FileRead r = storage.read("save.ini");
        ASSERT_TRUE(r.ok()) << r.why;
        EXPECT_TRUE(r.text == old_table || r.text == new_table) << "round " << round << ": a half-written file";
    }
    // The killed writers' temporary files go with the next write.
    ASSERT_FALSE(storage.write("save.ini", "done").failed());
    EXPECT_EQ(temporaries(t, "save.ini"), 0);
}

// Things a save.ini can turn out to be that must not be read whole, or at all: each is refused
// at once (nothing blocks), a write leaves it exactly as it was, and the reason is given.
TEST(FolderStorage, WhatIsNotASmallRegularFileIsRefusedAndNeverWritten) {
    struct Case {
        const char* what;
        std::function<void(const TempFolder&)> make;
        const char* reason;
    } cases[] = {
        {"a folder", [](const TempFolder& t) { fs::create_directory(t.file("save.ini")); }, "not a regular file"},
        {"a pipe", [](const TempFolder& t) { ::mkfifo(t.file("save.ini").c_str(), 0644); }, "not a regular file"},
        {"/dev/zero behind a link", [](const TempFolder& t) { fs::create_symlink("/dev/zero", t.file("save.ini")); },
         "not a regular file"},
        {"over 1 MiB", [](const TempFolder& t) { t.put("save.ini", std::string((1 << 20) + 1, 'x')); }, "larger"},
        {"an I/O error on read", [](const TempFolder& t) { fs::create_symlink("/proc/self/mem", t.file("save.ini")); },
         "cannot be read"},
        {"a link to itself", [](const TempFolder& t) { fs::create_symlink("save.ini", t.file("save.ini")); },
         "cannot be opened"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so nothing made by one is found by the next.
        TempFolder t;
        c.make(t);
        struct stat before {};
        // lstat() describes a link itself and not its target, so a link replaced by a regular file
        // would be noticed.
        ASSERT_EQ(::lstat(t.file("save.ini").c_str(), &before), 0);
        FolderStorage storage(t.path);
        const FileRead r = storage.read("save.ini");
        EXPECT_TRUE(r.refused());
        EXPECT_NE(r.why.find(c.reason), std::string::npos) << r.why;
        // Shows whether update() called the change at all; it has to give up before that when the
        // reading failed.
        bool asked = false;
        const WriteResult w = storage.update("save.ini", [&](const std::optional<std::string>&) {
            asked = true;
            return std::optional<std::string>("[common]\nmode=1\n");
        });
        EXPECT_TRUE(w.failed());
        EXPECT_FALSE(asked) << "a change is never made to a file that could not be read";
        struct stat after {};
        ASSERT_EQ(::lstat(t.file("save.ini").c_str(), &after), 0);
        // A write that swaps in a new file gives the name another inode, so the same inode and
        // size mean the original is still there.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(temporaries(t, "save.ini"), 0);
    }
}

TEST(FolderStorage, MissingReadsAsEmptyAndAFileOfExactly1MiBIsRead) {
    TempFolder t;
    FolderStorage storage(t.path);
    EXPECT_EQ(storage.read("save.ini").status, FileRead::Status::missing);
    // 1 << 20 is 1048576 bytes. The limit itself is accepted, and the case one byte longer in the
    // test above is refused.
    t.put("save.ini", std::string(1 << 20, 'x'));
    EXPECT_EQ(storage.read("save.ini").text.size(), size_t(1) << 20);
    FolderStorage nowhere("/nonexistent/skywarden/folder");
    // A folder that does not exist reads like a missing file, so a first start is no error; only
    // the write has to report failure.
    EXPECT_EQ(nowhere.read("save.ini").status, FileRead::Status::missing);
    EXPECT_TRUE(nowhere.write("save.ini", "x").failed());
}

// A save.ini the game read once it reads after any number of its own writes: a write that would
// carry the file past the reader's limit is refused with the reason and leaves the file as it was.
TEST(FolderStorage, AFileTheGameAcceptedStaysAcceptedAfterItsOwnWrites) {
    const size_t limit = FolderStorage::default_max_bytes;
    // A player's own lines, then the table's rank 1 at its end, the file `size` bytes in all.
    auto file_of = [](size_t size, const std::string& score) {
        const std::string head = "[common]\n; ", tail = "\nhi_score_arcade=" + score + "\n";
        // The filler takes up what head and tail leave, so the total is exactly `size` however
        // long the score is.
        return head + std::string(size - head.size() - tail.size(), 'x') + tail;
    };
    struct Case {
        const char* name;
        size_t size;
        std::string from, to;
        bool written;
    };
    // The limit is 1048576 bytes. From 55 to 1650 adds two: at the limit that is too much, from
    // two under it lands exactly on it and is allowed. From 55 to 99999 adds three, one byte too
    // many.
    const Case cases[] = {
        {"exactly the limit, grown by two bytes", limit, "55", "1650", false},
        {"exactly the limit, the same length", limit, "55", "66", true},
        {"two bytes under, grown to the limit", limit - 2, "55", "1650", true},
        {"two bytes under, grown past it", limit - 2, "55", "99999", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder t;
        FolderStorage storage(t.path);
        const std::string before = file_of(c.size, c.from);
        t.put("save.ini", before);
        ASSERT_TRUE(storage.read("save.ini").ok());
        const WriteResult r = storage.update("save.ini", [&](const std::optional<std::string>& now) {
            std::string next = *now;
            // Searched from the end, because the score is in the last line.
            next.replace(next.rfind(c.from), c.from.size(), c.to);
            return std::optional<std::string>(next);
        });
        EXPECT_EQ(r.failed(), !c.written) << r.why;
        if (!c.written) {
            EXPECT_NE(r.why.find("would grow past 1048576 bytes"), std::string::npos) << r.why;
        }
        // The expected size moves by the difference in length of the two scores. Comparing inside
        // EXPECT_TRUE keeps a failure from printing two texts of a megabyte.
        EXPECT_TRUE(t.get("save.ini") == (c.written ? file_of(c.size + c.to.size() - c.from.size(), c.to) : before));
        EXPECT_TRUE(storage.read("save.ini").ok()) << "the game's own write made the file unreadable to it";
        EXPECT_EQ(temporaries(t, "save.ini"), 0);
    }
}

// Files beside save.ini that are replaced whole (replays) are written the same way, and need no
// read of what they replace, however large it is.
TEST(FolderStorage, WholeFilesOfAnySizeAreReplacedWithoutReadingThem) {
    TempFolder t;
    t.put("run.replay", std::string(3 << 20, 'o'));
    // This store's limit is 8 MiB, enough for both the old 3 MiB file and the new 2 MiB one.
    FolderStorage storage(t.path, 8 << 20);
    {
        WriteBehind writer(storage, {});
        ASSERT_FALSE(writer.write("run.replay", std::string(2 << 20, 'n')).failed());
        EXPECT_TRUE(writer.read("run.replay").text == std::string(2 << 20, 'n')) << "the queued replay is not seen";
        writer.flush();
        EXPECT_TRUE(t.get("run.replay") == std::string(2 << 20, 'n')) << "the replay did not reach the disk whole";
    }
    // The default limit is 1 MiB and the file on disk now has 2 MiB. The limit applies to the new
    // text only, so the write goes through.
    FolderStorage small(t.path);
    EXPECT_FALSE(small.write("run.replay", "short").failed()) << "refused though it is never read";
    EXPECT_EQ(t.get("run.replay"), "short");
}

TEST(FolderStorage, APlantedTemporaryLinkIsNeverFollowed) {
    TempFolder t;
    t.put("victim", "precious");
    // Fixed names like these are what a writer could choose for its temporary file; opening one
    // through the link would overwrite the victim.
    fs::create_symlink(t.file("victim"), t.file("save.ini.tmp"));
    fs::create_symlink(t.file("victim"), t.file(".lock.tmp"));
    FolderStorage storage(t.path);
    ASSERT_FALSE(storage.write("save.ini", "[common]\nmode=2\n").failed());
    EXPECT_EQ(t.get("victim"), "precious");
    EXPECT_EQ(t.get("save.ini"), "[common]\nmode=2\n");
    EXPECT_TRUE(fs::is_symlink(t.file("save.ini.tmp"))) << "not ours: left alone";
}

TEST(FolderStorage, ALinkedSaveFileIsWrittenThroughAndStaysALink) {
    TempFolder t;
    fs::create_directory(t.file("elsewhere"));
    t.put("elsewhere/real.ini", "[common]\nmode=1\n");
    // A relative target counts from the folder the link is in and not from the program's working
    // directory, so the store has to resolve it that way.
    fs::create_symlink("elsewhere/real.ini", t.file("save.ini"));
    FolderStorage storage(t.path);
    ASSERT_FALSE(storage.write("save.ini", "[common]\nmode=3\n").failed());
    EXPECT_TRUE(fs::is_symlink(t.file("save.ini")));
    EXPECT_EQ(t.get("elsewhere/real.ini"), "[common]\nmode=3\n");
}

// A replay written to a name the player gave (--record) may name anything: what is no regular
// file stays what it was, and the answer says why.
TEST(ReplaceFile, WhatIsNoRegularFileIsRefusedAndLeftAsItIs) {
    TempFolder t;
    ASSERT_EQ(::mkfifo(t.file("pipe").c_str(), 0600), 0);
    fs::create_directory(t.file("folder"));
    fs::create_symlink("pipe", t.file("link-to-pipe"));
    struct Case {
        const char* name;
        fs::file_type stays;
        const char* says;
    };
    const Case cases[] = {{"pipe", fs::file_type::fifo, "a pipe"},
                          {"link-to-pipe", fs::file_type::fifo, "a pipe"},
                          {"folder", fs::file_type::directory, "a folder"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_FALSE(replace_file(t.file(c.name), "replay", &why));
        EXPECT_NE(why.find(c.says), std::string::npos) << why;
        // status() follows links, which is why the link to the pipe is also expected to report a
        // pipe.
        EXPECT_EQ(fs::status(t.file(c.name)).type(), c.stays);
    }
    EXPECT_EQ(temporaries(t, "pipe"), 0);
    // The reason may be left out: a null pointer is accepted here.
    EXPECT_TRUE(replace_file(t.file("new.swr"), "replay", nullptr)) << "a new file is still made";
    EXPECT_EQ(t.get("new.swr"), "replay");
}

TEST(FolderStorage, AChangeThatChangesNothingWritesNothing) {
    TempFolder t;
    t.put("save.ini", "[common]\nmode=1\n");
    ::chmod(t.file("save.ini").c_str(), 0600);
    struct stat before {};
    ::stat(t.file("save.ini").c_str(), &before);
    FolderStorage storage(t.path);
    // There are two ways to ask for no change: giving back the same text, as here, or giving back
    // nothing, as below. Neither may touch the disk.
    EXPECT_EQ(storage.update("save.ini", append("")).status, WriteResult::Status::unchanged);
    EXPECT_EQ(storage.update("save.ini", [](const auto&) { return std::optional<std::string>(); }).status,
              WriteResult::Status::unchanged);
    struct stat after {};
    ::stat(t.file("save.ini").c_str(), &after);
    // Equal text written again would still show, since replacing the file gives it another inode.
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
    ASSERT_EQ(storage.update("save.ini", append("x")).status, WriteResult::Status::written);
    ::stat(t.file("save.ini").c_str(), &after);
    EXPECT_EQ(after.st_mode & 0777, 0600u) << "a write keeps the file's permissions";
}

TEST(WriteBehind, ReadsSeeQueuedChangesInOrderWhileTheDiskWaits) {
    GatedStorage disk;
    // The text already on disk, which the queued changes build on.
    disk.files.files["save.ini"] = "0";
    {
        WriteBehind writer(disk, {});
        for (const char* tail : {"a", "b", "c"})
            EXPECT_EQ(writer.update("save.ini", append(tail)).status, WriteResult::Status::queued);
        // The read applies the waiting changes in order to what the disk holds: "0", then a, b and
        // c.
        EXPECT_EQ(writer.read("save.ini").text, "0abc");
        EXPECT_EQ(disk.files.files["save.ini"], "0") << "nothing reached the disk yet";
        EXPECT_EQ(writer.read("other.ini").status, FileRead::Status::missing);
        disk.let_through();
        writer.flush();
        EXPECT_EQ(disk.files.files["save.ini"], "0abc");
        // Three queued changes make three writes; they are not merged into one.
        EXPECT_EQ(disk.files.writes, 3);
        EXPECT_EQ(writer.read("save.ini").text, "0abc");
        // Queued after the flush and left for the destructor.
        writer.update("save.ini", append("d"));
    }
    EXPECT_EQ(disk.files.files["save.ini"], "0abcd") << "going away waits for the last write";
    for (const auto& id : disk.writers) EXPECT_NE(id, std::this_thread::get_id()) << "a write was made on the caller";
}

TEST(WriteBehind, ADeletionReadsAsGoneAtOnceAndAWriteAfterItBringsTheFileBack) {
    GatedStorage disk;
    disk.files.files["run.swr"] = "bytes";
    disk.files.files["other.json"] = "{}";
    {
        WriteBehind writer(disk, {});
        writer.remove("run.swr");
        EXPECT_EQ(writer.read("run.swr").status, FileRead::Status::missing);
        writer.remove("other.json");
        // The queue keeps the order, so this write comes after the deletion and the file exists in
        // the end. The other way round it would be gone.
        writer.write("other.json", "again");
        EXPECT_EQ(writer.read("other.json").text, "again");
        // Checked while the gate is still shut: the deletion is visible to readers but has not
        // reached the disk.
        EXPECT_EQ(disk.files.files.count("run.swr"), 1u) << "deleted on the caller's thread";
        // Has to come before the closing brace, since the writer's destructor waits for the queued
        // work and that work waits for the gate.
        disk.let_through();
    }
    EXPECT_EQ(disk.files.files.count("run.swr"), 0u);
    EXPECT_EQ(disk.files.files["other.json"], "again");
}

TEST(FolderStorage, DeletesUnderItsLockAndListsOnlyWholeFiles) {
    const test::TempFolder dir;
    FolderStorage folder(dir.path);
    ASSERT_FALSE(folder.write("b.swr", "1").failed());
    ASSERT_FALSE(folder.write("a.json", "2").failed());
    // Has the shape of a temporary file left by a write that was cut short, so names() must leave
    // it out, as it does the folder made next.
    dir.put("a.json.tmp.AbC123", "half");
    std::filesystem::create_directory(dir.file("sub"));
    // The list is sorted by name: b.swr was written first and still comes second.
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"a.json", "b.swr"}));
    EXPECT_FALSE(folder.remove("b.swr").failed());
    EXPECT_FALSE(folder.remove("b.swr").failed()) << "a file already gone counts as deleted";
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"a.json"}));
}

TEST(WriteBehind, ReadsDuringAWriteNeverApplyItTwice) {
    // The real disk: writes and reads race for real here, many times over.
    TempFolder t;
    FolderStorage disk(t.path);
    WriteBehind writer(disk, {});
    std::string expected;
    for (int i = 0; i < 300; ++i) {
        // Neighbouring letters differ, so a change lost or applied twice shows at once, as "ac" or
        // "abb" in place of "abc".
        const std::string tail(1, char('a' + i % 26));
        writer.update("save.ini", append(tail));
        expected += tail;
        // No flush comes before this read, so the write may be waiting, under way or done. In each
        // case the change must count exactly once.
        ASSERT_EQ(writer.read("save.ini").text, expected) << "after write " << i;
    }
    writer.flush();
    EXPECT_EQ(t.get("save.ini"), expected);
}

TEST(WriteBehind, FailedWritesAreReportedAndLaterOnesStillMade) {
    MemoryStorage disk;
    disk.fail_writes = true;
    std::vector<std::string> told;
    std::mutex m;
    {
        WriteBehind writer(disk, [&](const std::string& name, const std::string& why) {
            // The report may come from the writer's own thread, so the list is guarded. The checks
            // below need no lock because the writer has been destroyed by then.
            std::lock_guard lock(m);
            told.push_back(name + ": " + why);
        });
        writer.update("save.ini", append("a"));
        // Makes sure the first write has failed before fail_writes is switched off; without it the
        // write might still be waiting and succeed.
        writer.flush();
        EXPECT_EQ(writer.read("save.ini").status, FileRead::Status::missing) << "a failed write is not seen";
        disk.fail_writes = false;
        writer.update("save.ini", append("b"));
    }
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], "save.ini: the disk is full");
    // The result is "b" and not "ab": the failed change is dropped, not tried again with the next
    // one.
    EXPECT_EQ(disk.files["save.ini"], "b");
}

}  // namespace
}  // namespace sw
