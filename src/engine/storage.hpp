// The game's own storage area: whole small files, read at once and replaced atomically. A write
// is a change: it is handed the file as it is on disk at that moment and returns what the file
// becomes, so several copies of the game writing one folder merge instead of overwriting.
#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sw {

struct FileRead {
    // missing: no such file, which reads as empty. refused: the file is there but could not or
    // must not be read (a folder, a pipe, a device, too large, an I/O error); it is never written over.
    enum class Status { ok, missing, refused };
    Status status = Status::missing;
    std::string text;
    std::string why;  // for refused: what is wrong, in a few words
    bool ok() const { return status == Status::ok; }
    bool refused() const { return status == Status::refused; }
    // The contents, or nothing when the file does not exist.
    std::optional<std::string> contents() const {
        return ok() ? std::optional<std::string>(text) : std::nullopt;
    }
};

// Reads a whole file that must be a regular file of at most `max_bytes`: it is opened without
// waiting (a pipe has no writer to wait for), examined before a byte is read (a folder or a
// device such as /dev/zero is refused), and never read past the cap (a file that grows while it
// is read). A file that is not there reads as missing.
FileRead read_regular_file(const std::string& path, size_t max_bytes);

// What a write makes of a file: given the contents now (nothing when there is no file), the new
// contents, or nothing to leave the file as it is. It may run on another thread, after the call
// that made it, so it holds copies of what it needs.
using FileChange = std::function<std::optional<std::string>(const std::optional<std::string>& now)>;

struct WriteResult {
    // unchanged: the change left the file as it was, so nothing was written.
    // queued: handed to a background writer; failures are reported there.
    enum class Status { written, unchanged, queued, failed };
    Status status = Status::failed;
    std::string why;  // for failed
    bool failed() const { return status == Status::failed; }
};

class Storage {
public:
    virtual ~Storage() = default;
    virtual FileRead read(const std::string& name) const = 0;
    // Reads the file afresh and replaces it with what `change` makes of it. A reader sees the old
    // contents or the new, never a mix. A file that reads as refused is left alone.
    virtual WriteResult update(const std::string& name, FileChange change) = 0;
    // Replaces the file whole, whatever it holds now (a replay, say, that nothing merges into).
    virtual WriteResult write(const std::string& name, std::string contents) {
        return update(name, [c = std::move(contents)](const std::optional<std::string>&) { return c; });
    }
    // Deletes the file (a file already gone counts as deleted). A storage that keeps nothing
    // it can delete says so as a failure.
    virtual WriteResult remove(const std::string& name) {
        return {WriteResult::Status::failed, "this storage deletes no files (" + name + ")"};
    }
    // Waits until every write made so far is on disk.
    virtual void flush() {}
};

// Writes `contents` to `path` so that a reader, or a crash at any moment, sees the old file or
// the new one whole: a temporary file of a unique name in the same folder, created exclusively
// (never through a link someone planted), flushed, renamed over the file, and the folder flushed.
// A path that is a symbolic link is written through to the file it points to; one that is no
// regular file (a folder, a device, a pipe, a socket) is refused and left as it is. Any file of the
// save folder can be written this way. False, with the reason, when it could not be written; the
// old file is then untouched.
bool replace_file(const std::string& path, std::string_view contents, std::string* why);

// Files in a folder. Every update holds an exclusive lock on the folder's lock file from its
// read to its rename, so copies of the game on one folder take turns and each sees the others'
// writes. A file larger than `max_bytes` is refused without being read whole, and an update never
// makes a file larger than that: what the game accepted once it accepts after any of its writes.
class FolderStorage final : public Storage {
public:
    static constexpr size_t default_max_bytes = size_t(1) << 20;  // 1 MiB: hundreds of times a full save.ini
    static constexpr const char* lock_name = ".lock";

    explicit FolderStorage(std::string dir, size_t max_bytes = default_max_bytes)
        : dir_(std::move(dir)), max_bytes_(max_bytes) {}
    FileRead read(const std::string& name) const override;
    WriteResult update(const std::string& name, FileChange change) override;
    // Under the same lock, but without reading the old file: it may be of any size.
    WriteResult write(const std::string& name, std::string contents) override;
    WriteResult remove(const std::string& name) override;
    const std::string& dir() const { return dir_; }
    // The names of the regular files in the folder, sorted, without the lock and the temporary
    // files of writes under way.
    std::vector<std::string> names() const;
    std::string path(const std::string& name) const;
    // Runs `job` holding the folder's lock, so that what it reads and writes (the replays kept
    // with the tables, say) is decided in one turn with the updates of every copy. False with
    // the reason when the lock cannot be had or the job fails. The job must not update files
    // through this storage: the lock is not taken twice.
    bool locked(const std::function<bool(std::string* why)>& job, std::string* why) const;
    // Told after each update that changed a file, still holding the lock, with the file as the
    // update found it and as it left it: what follows a file (the replays follow the tables)
    // follows it in the same turn. It runs on whichever thread made the update. Set it before
    // the first update and clear it only when no update can be in progress.
    std::function<void(const std::string& name, const std::string& before, const std::string& after)> after_update;

private:
    // The folder's lock, held until the descriptor is closed; -1 with the reason when it cannot be had.
    int lock(std::string* why) const;
    void remove_stale_temporaries(const std::string& name) const;
    std::string dir_;
    size_t max_bytes_;
};

// Files in memory, for tests; `fail_writes` makes every write fail as a full disk would, and a
// name in `refused` reads as a file that is there but cannot be read.
class MemoryStorage final : public Storage {
public:
    FileRead read(const std::string& name) const override;
    WriteResult update(const std::string& name, FileChange change) override;
    WriteResult remove(const std::string& name) override;
    std::map<std::string, std::string> files;
    std::map<std::string, std::string> refused;  // name to the reason
    bool fail_writes = false;
    int writes = 0;
};

}  // namespace sw
