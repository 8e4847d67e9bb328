// A storage whose writes wait until the test lets them through, and which notes the thread
// each write came on: for showing that the frame never waits for the disk.
#pragma once
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/storage.hpp"

namespace sw::test {

struct GatedStorage final : Storage {
    MemoryStorage files;
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
    std::vector<std::thread::id> writers;
    FileRead read(const std::string& name) const override { return files.read(name); }
    WriteResult update(const std::string& name, FileChange change) override {
        std::unique_lock lock(m);
        // A write made on the frame would wait here for ever; after 5 s it goes through, noted.
        cv.wait_for(lock, std::chrono::seconds(5), [&] { return open; });
        writers.push_back(std::this_thread::get_id());
        return files.update(name, std::move(change));
    }
    WriteResult remove(const std::string& name) override {
        std::unique_lock lock(m);
        cv.wait_for(lock, std::chrono::seconds(5), [&] { return open; });
        writers.push_back(std::this_thread::get_id());
        return files.remove(name);
    }
    void let_through() {
        std::lock_guard lock(m);
        open = true;
        cv.notify_all();
    }
};

}  // namespace sw::test
