// The hall's HTTP face: the JSON API the game's client speaks, the page of the four boards, the
// replay downloads and the health check. Every byte that arrives is a stranger's: bodies and
// waits are capped, submissions are rate-limited per address, names are checked against the
// game's font, everything on the page is escaped, and ids are numbers.
#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "board/names.hpp"
#include "board/store.hpp"
#include "board/workers.hpp"

namespace sw::board {

struct ServerOptions {
    NameRule names;
    size_t max_body = size_t(1) << 20;  // a whole arcade run is under 50 KB
    int64_t max_pending = 1000;         // then 503 with Retry-After
    // Per address; a player submits a run every few minutes, the load script sets 0 (no limit).
    double submissions_per_minute = 30;
    double submission_burst = 10;
    // Behind a reverse proxy every request comes from the proxy: take the address it forwards.
    bool trust_forwarded = false;
    std::chrono::seconds read_timeout{5}, write_timeout{5}, keep_alive{5};
    std::chrono::seconds body_deadline{15};  // a body still arriving after this is dropped
    int threads = 64;
    int page_rows = 20;  // per board on the HTML page
    // The game's browser page (scripts/web.sh's output) served under /play/; empty: none. Then
    // each run on the hall's page links to it, to be watched there.
    std::string web_dir{};
};

class Server {
public:
    // `workers` may be null (a process that only serves).
    Server(Store& store, Workers* workers, ServerOptions options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Binds `host`:`port` (port 0: any free one); the port bound, or -1.
    int bind(const std::string& host, int port);
    // Serves until stop(); false when the socket failed.
    bool serve();
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The page of the four boards; `play_links`: each run also links to the game's page of the hall.
std::string hall_page(Store& store, int rows, bool play_links = false);
// Text made safe inside HTML elements and attribute values.
std::string html_escape(std::string_view text);
// A run's length in steps as minutes and seconds of play ("3:05").
std::string length_text(uint64_t steps);
// A score as the game's tables show it (22708.6 reads 22708).
std::string score_text(double score);

}  // namespace sw::board
