// The game's own storage area: whole small files read at once and replaced atomically.
#pragma once
#include <map>
#include <optional>
#include <string>

namespace sw {

class Storage {
public:
    virtual ~Storage() = default;
    // The file's contents, or nothing when it doesn't exist or can't be read.
    virtual std::optional<std::string> read(const std::string& name) const = 0;
    // Replaces the file as a whole: a reader sees the old contents or the new, never a mix.
    // False when the file could not be written (the old contents are then untouched).
    virtual bool write(const std::string& name, const std::string& contents) = 0;
};

// Files in a folder. A write goes to a temporary file in the same folder, is flushed to disk,
// then renamed over the old file, and the folder itself is flushed.
class FolderStorage final : public Storage {
public:
    explicit FolderStorage(std::string dir) : dir_(std::move(dir)) {}
    std::optional<std::string> read(const std::string& name) const override;
    bool write(const std::string& name, const std::string& contents) override;
    const std::string& dir() const { return dir_; }
    std::string path(const std::string& name) const;

private:
    std::string dir_;
};

// Files in memory, for tests; `fail_writes` makes every write fail as a full disk would.
class MemoryStorage final : public Storage {
public:
    std::optional<std::string> read(const std::string& name) const override {
        const auto it = files.find(name);
        if (it == files.end()) return std::nullopt;
        return it->second;
    }
    bool write(const std::string& name, const std::string& contents) override {
        if (fail_writes) return false;
        files[name] = contents;
        ++writes;
        return true;
    }
    std::map<std::string, std::string> files;
    bool fail_writes = false;
    int writes = 0;
};

}  // namespace sw
