/*
 * Callers append jobs to one queue and a single worker carries them out on the inner storage,
 * leaving each at the front until it is finished. A read of a file with queued jobs replays their
 * changes over the contents the front job started from, which the worker records in before_front_.
 * One mutex guards the queue, the records and the stop flag, and is released while the worker
 * writes.
 */
#include "engine/write_behind.hpp"

#include <utility>
#include <vector>

namespace sw {

// The thread starts in the initializer list and relies on worker_ being declared last, so the
// mutex and queue exist before work() uses them.
WriteBehind::WriteBehind(Storage& inner, Report report)
    : inner_(inner), report_(std::move(report)), worker_([this] { work(); }) {}

WriteBehind::~WriteBehind() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    // work() returns only on an empty queue, so this blocks until the last job is done.
    worker_.join();
}

// The caller must hold mutex_; the job being written still counts.
bool WriteBehind::pending(const std::string& name) const {
    for (const Job& j : jobs_)
        if (j.name == name) return true;
    return false;
}

FileRead WriteBehind::read(const std::string& name) const {
    std::unique_lock lock(mutex_);
    if (!pending(name)) {
        lock.unlock();
        return inner_.read(name);
    }
    // While the lock is held the worker cannot note what it found, so it has not renamed yet:
    // a read from disk here still comes before the front job.
    const auto known = before_front_.find(name);
    FileRead r = known != before_front_.end() ? known->second : inner_.read(name);
    std::vector<FileChange> changes;  // an empty one deletes the file
    // The front job is replayed too: for a file holding 1 with two queued appends of x, the record
    // 1 gives 1xx, and once the first is done the record 1x and one job give 1xx again.
    for (const Job& j : jobs_)
        if (j.name == name) changes.push_back(j.remove ? FileChange{} : j.change);
    lock.unlock();
    // A change can run here as well as on the worker, so it must not count on running once.
    for (const FileChange& change : changes) {
        if (r.refused()) break;
        if (!change) {
            r = FileRead{};
        } else if (std::optional<std::string> next = change(r.contents())) {
            r.status = FileRead::Status::ok;
            r.text = std::move(*next);
        }
    }
    return r;
}

WriteResult WriteBehind::queue(Job job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
    return {WriteResult::Status::queued, {}};
}

WriteResult WriteBehind::update(const std::string& name, FileChange change) {
    return queue({name, std::move(change), std::nullopt, false});
}

WriteResult WriteBehind::write(const std::string& name, std::string contents) {
    // Copies contents, since the next line moves it into the job.
    FileChange same = [contents](const std::optional<std::string>&) { return std::optional<std::string>(contents); };
    return queue({name, std::move(same), std::move(contents), false});
}

WriteResult WriteBehind::remove(const std::string& name) {
    return queue({name, nullptr, std::nullopt, true});
}

void WriteBehind::flush() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return jobs_.empty(); });
}

void WriteBehind::work() {
    for (;;) {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping, and every write is made
        // Copied, not moved: readers replay the front job while it is being written.
        const std::string name = jobs_.front().name;
        const FileChange change = jobs_.front().change;
        const std::optional<std::string> whole = jobs_.front().whole;
        const bool remove = jobs_.front().remove;
        lock.unlock();

        // The file as this job leaves it; what it found is noted for readers before it is renamed.
        std::optional<FileRead> after;
        const auto noted_change = [&](const std::optional<std::string>& now) {
            std::optional<std::string> next = change(now);
            FileRead found;
            if (now) found = FileRead{FileRead::Status::ok, *now, {}};
            after = next ? FileRead{FileRead::Status::ok, *next, {}} : found;
            std::lock_guard noted(mutex_);
            before_front_[name] = std::move(found);
            return next;
        };
        WriteResult result;
        if (remove) {
            after = FileRead{};
            result = inner_.remove(name);
        } else if (whole) {
            after = FileRead{FileRead::Status::ok, *whole, {}};
            result = inner_.write(name, *whole);
        } else {
            result = inner_.update(name, noted_change);
        }

        lock.lock();
        jobs_.pop_front();
        if (!pending(name)) {
            before_front_.erase(name);  // the next read goes to the disk and sees other copies' writes
        } else if (after && !result.failed()) {
            // A failed job leaves any earlier record in place, so later reads do not start from
            // its change.
            before_front_[name] = std::move(*after);
        }
        const bool empty = jobs_.empty();
        lock.unlock();
        if (result.failed() && report_) report_(name, result.why);
        if (empty) idle_.notify_all();
    }
}

}  // namespace sw
