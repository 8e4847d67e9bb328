// Writes that never hold up a frame: each update is queued and made on a worker thread, in the
// order the updates were made. Reads see the queued changes at once, as if they were already on
// disk, so a screen that writes a table and then shows it shows the new one. Destroying it waits
// for every queued write, so quitting loses nothing.
#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "engine/storage.hpp"

namespace sw {

class WriteBehind final : public Storage {
public:
    // Told about every write that failed, on the worker thread.
    using Report = std::function<void(const std::string& name, const std::string& why)>;

    WriteBehind(Storage& inner, Report report);
    ~WriteBehind() override;
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;

    FileRead read(const std::string& name) const override;
    WriteResult update(const std::string& name, FileChange change) override;
    WriteResult write(const std::string& name, std::string contents) override;
    WriteResult remove(const std::string& name) override;
    void flush() override;

private:
    struct Job {
        std::string name;
        FileChange change;
        std::optional<std::string> whole;  // a whole replacement, made without reading the file
        bool remove = false;               // the file is deleted
    };
    WriteResult queue(Job job);
    void work();
    bool pending(const std::string& name) const;

    Storage& inner_;
    Report report_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> jobs_;  // the front one is being written; it leaves the queue once it is done
    // Per file with jobs queued: the file as the front job found it, or as the last job left it.
    std::map<std::string, FileRead> before_front_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace sw
