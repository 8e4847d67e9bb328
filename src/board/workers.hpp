// The verification workers: threads that take pending runs from the store, re-run them and
// record the verdict. Several processes' workers can share one PostgreSQL queue; the store's
// leases keep each run with one worker at a time.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "board/store.hpp"
#include "board/verdict.hpp"

namespace sw::board {

class Workers {
public:
    using Log = std::function<void(const std::string&)>;
    Workers(Store& store, Verifier verify, int count, std::chrono::seconds lease, Log log);
    ~Workers();  // finishes the runs in hand, then stops
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    // A run was submitted here: an idle worker looks at once instead of at its next poll.
    void wake();

    uint64_t verified_here() const { return done_; }
    // The CPU time the re-runs took, summed over the workers.
    double cpu_seconds() const { return double(cpu_ns_.load()) / 1e9; }

private:
    void work();
    bool work_one();  // false when there was nothing to do
    Store& store_;
    Verifier verify_;
    std::chrono::seconds lease_;
    Log log_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    uint64_t wakes_ = 0;
    std::atomic<uint64_t> done_{0}, cpu_ns_{0};
    std::vector<std::thread> threads_;
};

}  // namespace sw::board
