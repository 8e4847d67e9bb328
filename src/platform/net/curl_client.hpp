// The HTTP client of the desktop: libcurl on a worker thread of its own, one request at a time
// in the order they were started. Only http and https are spoken, redirects are not followed,
// and every request keeps the engine's limits on time and size.
#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/http.hpp"

namespace sw::net {

class CurlClient final : public http::Client {
public:
    CurlClient();
    // Gives up the request under way at once and drops the ones not started.
    ~CurlClient() override;
    CurlClient(const CurlClient&) = delete;
    CurlClient& operator=(const CurlClient&) = delete;

    void start(http::Request request, Done done) override;
    void poll() override;
    size_t in_flight() const override;

private:
    void work();
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::pair<http::Request, Done>> queued_;
    std::vector<std::pair<http::Response, Done>> finished_;
    size_t in_flight_ = 0;
    bool stopping_ = false;
    // The destructor's word to the transfer under way, read by its progress check without the lock.
    std::atomic<bool> give_up_{false};
    std::thread worker_;
};

}  // namespace sw::net
