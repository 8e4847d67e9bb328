// A hall of fame in the test's own process, on 127.0.0.1 at a port the OS picks: it speaks the
// hall's API (runs posted, judged, asked after) with the verdict the test sets, so the game's
// side can be tested against real HTTP without the server itself.
#pragma once
#include <httplib.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/replay.hpp"

namespace sw::test {

class StubHall {
public:
    struct Posted {
        std::string name, content_type, body;
    };
    // What the hall does with what it is sent: its verdict, or an answer of its own to a post.
    std::string verdict = "verified", reason;
    int post_status = 202;          // anything else is answered as it is, with `post_body`
    std::string post_body;
    std::string retry_after;        // sent with the post's answer when not empty

    StubHall() {
        server_.Post("/api/runs", [this](const httplib::Request& q, httplib::Response& a) { post(q, a); });
        server_.Get(R"(/api/runs/(\d+))", [this](const httplib::Request& q, httplib::Response& a) { run(q, a); });
        server_.Get(R"(/runs/(\d+)\.swr)", [this](const httplib::Request& q, httplib::Response& a) {
            std::lock_guard lock(mutex_);
            const size_t id = std::stoul(q.matches[1]);
            if (id == 0 || id > runs_.size()) a.status = 404;
            else a.set_content(runs_[id - 1], "application/octet-stream");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        // Bound and listening already: a client that comes before the accept loop waits in the queue.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // A stop() before the accept loop runs would be lost, and the loop would run for ever.
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~StubHall() {
        server_.stop();
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // A run the hall holds as if it had been posted; its id.
    size_t keep(std::string bytes) {
        std::lock_guard lock(mutex_);
        runs_.push_back(std::move(bytes));
        return runs_.size();
    }
    std::vector<Posted> posted() const {
        std::lock_guard lock(mutex_);
        return posted_;
    }

private:
    void post(const httplib::Request& q, httplib::Response& a) {
        std::lock_guard lock(mutex_);
        posted_.push_back({q.get_header_value("X-Player-Name"), q.get_header_value("Content-Type"), q.body});
        if (!retry_after.empty()) a.set_header("Retry-After", retry_after);
        if (post_status != 202) {
            a.status = post_status;
            a.set_content(post_body, "application/json");
            return;
        }
        size_t id = 0;
        for (size_t i = 0; i < runs_.size() && id == 0; ++i)
            if (runs_[i] == q.body) id = i + 1;
        if (id == 0) {
            runs_.push_back(q.body);
            id = runs_.size();
        }
        a.status = 202;
        a.set_content("{\"id\": " + std::to_string(id) + ", \"status\": \"pending\"}", "application/json");
    }
    void run(const httplib::Request& q, httplib::Response& a) {
        std::lock_guard lock(mutex_);
        const size_t id = std::stoul(q.matches[1]);
        if (id == 0 || id > runs_.size()) {
            a.status = 404;
            return;
        }
        replay::Replay r;
        const std::string& bytes = runs_[id - 1];
        std::string score = "0";
        if (replay::decode({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, &r, nullptr))
            score = r.get("score", "0");
        a.set_content("{\"id\": " + std::to_string(id) + ", \"status\": \"" + verdict + "\", \"score\": " + score +
                          ", \"reason\": \"" + reason + "\"}",
                      "application/json");
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<Posted> posted_;
    std::vector<std::string> runs_;
};

}  // namespace sw::test
