/*
 * Runs a fixed set of threads that each loop over claiming a run, re-running it and recording the
 * verdict, until the destructor stops and joins them. mutex_ guards only stopping_ and wakes_, so
 * the store and the verifier are called without it held.
 */
#include "board/workers.hpp"

#include <ctime>

namespace sw::board {
namespace {

uint64_t thread_cpu_ns() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return uint64_t(t.tv_sec) * 1000000000u + uint64_t(t.tv_nsec);
}

// An idle worker looks again this often: what another process's submission waits at most.
constexpr auto idle_poll = std::chrono::milliseconds(250);

}  // namespace

Workers::Workers(Store& store, Verifier verify, int count, std::chrono::seconds lease, Log log)
    : store_(store), verify_(std::move(verify)), lease_(lease), log_(std::move(log)) {
    for (int i = 0; i < count; ++i) threads_.emplace_back([this] { work(); });
}

Workers::~Workers() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so a worker cannot test the wait condition, miss the notify and
        // then go to sleep.
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void Workers::wake() {
    {
        std::lock_guard lock(mutex_);
        ++wakes_;
    }
    wake_.notify_one();
}

void Workers::work() {
    for (;;) {
        uint64_t seen = 0;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            // Noted before the claim: if wake() raises wakes_ from 4 to 5 just after the queue was
            // found empty, the wait below sees 5 != 4 and returns at once.
            seen = wakes_;
        }
        bool busy = false;
        try {
            busy = work_one();
        } catch (const StoreError& e) {
            // The database went away: the run in hand stays leased and comes back after the lease.
            log_(std::string("verification paused: ") + e.what());
        }
        if (busy) continue;
        std::unique_lock lock(mutex_);
        wake_.wait_for(lock, idle_poll, [&] { return stopping_ || wakes_ != seen; });
    }
}

bool Workers::work_one() {
    std::optional<Job> job = store_.claim(lease_);
    if (!job) return false;
    const uint64_t start = thread_cpu_ns();
    Verdict v;
    try {
        v = verify_(job->bytes);
    } catch (const std::exception& e) {
        v = rejection(std::string("the replay could not be re-run (") + e.what() + ")");
    }
    cpu_ns_ += thread_cpu_ns() - start;
    // Counts only verdicts this process recorded first, rejections included.
    if (store_.finish(job->id, v)) ++done_;
    return true;
}

}  // namespace sw::board
