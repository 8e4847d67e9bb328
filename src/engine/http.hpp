// A small HTTP client interface: the game's composition talks to a hall of fame through it,
// and the drivers fill it (libcurl on the desktop, the browser's fetch on the page). A request
// is started and returns at once; its answer is handed over by poll(), on the thread that
// polls, so a frame loop that polls once a frame never waits on the network.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace sw::http {

// What every driver keeps to: an answer larger than this is cut off as a failure, and a
// request that has not finished in the time is given up.
constexpr size_t max_answer_bytes = size_t(2) << 20;  // 2 MiB: a replay of a long run, twice over
constexpr long connect_timeout_ms = 5000;
constexpr long request_timeout_ms = 15000;

struct Request {
    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
};

struct Response {
    int status = 0;     // 0: no answer at all (`error` says why: refused, timed out, too large)
    std::string body;
    std::string error;
    long retry_after_s = -1;  // the Retry-After header in seconds, when there was one
    bool answered() const { return status != 0; }
};

class Client {
public:
    using Done = std::function<void(Response)>;
    virtual ~Client() = default;
    // Starts the request; `done` is called from a later poll(), once, whatever the outcome.
    virtual void start(Request request, Done done) = 0;
    // Hands over the answers that have come in since the last call.
    virtual void poll() = 0;
    // Requests started whose answer poll() has not handed over yet.
    virtual size_t in_flight() const = 0;
};

}  // namespace sw::http
