/*
 * Turns HTTP requests into calls on a Store and the results into JSON, HTML or file downloads.
 * Impl builds everything in its constructor: configure sets the limits, logging and error answers
 * of the httplib server, then routes adds the handlers. A submission passes header, name and rate
 * checks, then has its body read and is handed to the store, after which a worker is woken. An
 * exception that leaves a handler ends in the exception handler, which answers 503 for StoreError
 * and 500 otherwise. Handlers run on pool threads, so the rate limiter locks its own map. Callers
 * bind first, then serve, which blocks until stop.
 */
#include "board/server.hpp"
#include "board/web_files.hpp"

#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <cctype>
#include <charconv>
#include <cstdio>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

namespace sw::board {
namespace {

using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// Submissions per address as a bucket of tokens: `burst` at most, refilled at the rate.
class RateLimit {
public:
    RateLimit(double per_minute, double burst) : per_second_(per_minute / 60), burst_(burst) {}
    // 0 when the address may submit now, else the seconds until it may.
    int wait(const std::string& address) {
        // A rate of zero or less turns the limit off, and it also keeps the division at the end of
        // this method away from zero.
        if (per_second_ <= 0) return 0;
        std::lock_guard lock(mutex_);
        const Clock::time_point now = Clock::now();
        if (buckets_.size() > 100000) forget_full(now);
        // An address seen for the first time starts with a full bucket; for a known one
        // try_emplace leaves the stored bucket as it is.
        Bucket& b = buckets_.try_emplace(address, Bucket{burst_, now}).first->second;
        b.tokens = std::min(burst_, b.tokens + seconds(now - b.at) * per_second_);
        // Moved forward on a refusal too, because the time up to now has just been credited;
        // otherwise the next call would credit it twice.
        b.at = now;
        if (b.tokens >= 1) {
            b.tokens -= 1;
            return 0;
        }
        // The added 1 makes up for the cut fraction and keeps the answer above 0, which would mean
        // that the submission is allowed. A refusal costs no token.
        return int((1 - b.tokens) / per_second_) + 1;
    }

private:
    struct Bucket {
        double tokens;
        // The moment up to which `tokens` has been refilled.
        Clock::time_point at;
    };
    static double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }
    // A full bucket is what a new address gets anyway: forgetting it changes nothing.
    void forget_full(Clock::time_point now) {
        std::erase_if(buckets_, [&](const auto& kv) {
            return kv.second.tokens + seconds(now - kv.second.at) * per_second_ >= burst_;
        });
    }
    double per_second_, burst_;
    std::mutex mutex_;
    std::map<std::string, Bucket> buckets_;
};

void send_json(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump() + "\n", "application/json");
}

// Returns void, so a handler can write `return send_error(...)` to refuse and leave in one
// statement.
void send_error(httplib::Response& res, int status, const std::string& why) { send_json(res, status, {{"error", why}}); }

// A whole number from a stranger: digits only, no sign, bounded.
bool parse_count(std::string_view text, int64_t max, int64_t& out) {
    // Eighteen digits are at most 999999999999999999, which fits in int64_t, so the conversion
    // below cannot overflow.
    if (text.empty() || text.size() > 18) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // A number above `max` has already been written to `out` when this returns false, so `out`
    // counts only after true.
    return ec == std::errc() && end == text.data() + text.size() && out <= max;
}

json run_json(const Run& r) {
    // Every key is there whatever the status, with null for what does not apply, so a client sees
    // one shape for pending, verified and rejected runs.
    json j = {{"id", r.id}, {"name", r.name}, {"status", r.status}, {"date", r.date},
              {"board", nullptr}, {"score", nullptr}, {"areas", nullptr}, {"steps", nullptr}, {"reason", nullptr}};
    if (r.status == "verified") {
        j["board"] = r.verdict.board;
        j["score"] = r.verdict.score;
        j["areas"] = r.verdict.areas;
        j["steps"] = r.verdict.steps;
    } else if (r.status == "rejected") {
        j["reason"] = r.verdict.reason;
    }
    return j;
}

// The path as a log line may hold it: no control bytes from outside reach the terminal.
std::string printable(std::string_view text) {
    std::string out;
    // Only the first 200 bytes are taken, and each can grow to four characters, so the result is
    // at most 800 long.
    for (const char c : text.substr(0, 200)) {
        if (c >= ' ' && c < 127) {
            out += c;
        } else {
            char buf[8];
            // The cast through uint8_t stops a negative char from being sign-extended: byte 0xE9
            // prints as \xE9, not as eight hex digits that would overrun the format meant for
            // `buf`.
            std::snprintf(buf, sizeof buf, "\\x%02X", unsigned(uint8_t(c)));
            out += buf;
        }
    }
    return out;
}

// Set before routing and read by the logger on the same thread, which handles one request at a
// time. The default value means that no start is known.
thread_local Clock::time_point request_start;

constexpr int connection_backlog = 1024;

}  // namespace

// Members are initialised in the order they are declared, so `opt` must stay above `limit`, which
// is built from it. The handlers capture `this`, so the object must not move; Server holds it by
// pointer.
struct Server::Impl {
    Store& store;
    Workers* workers;
    ServerOptions opt;
    RateLimit limit;
    httplib::Server http;
    // Stays -1 until the socket options callback runs during binding.
    socket_t listening = -1;

    Impl(Store& s, Workers* w, ServerOptions o)
        : store(s), workers(w), opt(std::move(o)), limit(opt.submissions_per_minute, opt.submission_burst) {
        configure();
        routes();
    }

    void configure() {
        // httplib's default option, two of ours, and the socket kept to widen its backlog.
        http.set_socket_options([this](socket_t sock) {
            // Setting a callback replaces httplib's own, so address reuse has to be asked for
            // again here; without it a restart may be refused the port while old connections
            // linger.
            const int yes = 1;
            ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
            // Inherited by every accepted connection: an answer's head and body written apart
            // would otherwise wait out a kept-alive client's delayed ACK (40 ms a request).
            ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
            listening = sock;
        });
        const int threads = opt.threads;
        // httplib takes ownership of the pool and deletes it. A connection keeps its thread while
        // it is kept alive, so the thread count also bounds how many connections are served at
        // once.
        http.new_task_queue = [threads] { return new httplib::ThreadPool(size_t(threads)); };
        http.set_payload_max_length(opt.max_body);
        // This bounds the wait for a single read, not a whole body; a client that sends a little
        // at a time is stopped by the deadline in receive.
        http.set_read_timeout(opt.read_timeout);
        http.set_write_timeout(opt.write_timeout);
        http.set_keep_alive_timeout(opt.keep_alive.count());
        http.set_keep_alive_max_count(100);
        http.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
            request_start = Clock::now();
            // Unhandled lets the request go on to the routes; this hook only notes the time.
            return httplib::Server::HandlerResponse::Unhandled;
        });
        http.set_logger([](const httplib::Request& req, const httplib::Response& res) {
            // A request refused before routing (a line that does not parse, a body declared
            // too large) never set its start: its time is unknown, not the time since whatever
            // this thread served last, or since the machine booted.
            std::string took = "-";
            if (request_start != Clock::time_point{}) {
                char ms[32];
                std::snprintf(ms, sizeof ms, "%.2fms",
                              std::chrono::duration<double, std::milli>(Clock::now() - request_start).count());
                took = ms;
            }
            // Cleared after each request, so that one refused before routing on this thread logs
            // "-" instead of an old start.
            request_start = {};
            std::fprintf(stderr, "%s %s %d %s\n", printable(req.method).c_str(), printable(req.path).c_str(),
                         res.status, took.c_str());
        });
        http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
            // Handlers that refuse through send_error have already filled the body, and their
            // message must stay. What is left are refusals by httplib itself, such as an unknown
            // path.
            if (!res.body.empty()) return;
            const char* why = res.status == 413 ? "a replay is at most 1 MiB"
                              : res.status == 404 ? "nothing here"
                                                  : "the request was refused";
            send_error(res, res.status, why);
        });
        http.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr e) {
            std::string why = "the server failed";
            try {
                // Rethrowing is how the type of the exception is found again. An exception of a
                // type not derived from std::exception falls through to the plain 500 text.
                std::rethrow_exception(e);
            } catch (const StoreError& s) {
                res.set_header("Retry-After", "5");
                send_error(res, 503, std::string("the hall's database cannot be reached: ") + s.what());
                return;
            } catch (const std::exception& x) {
                why += std::string(": ") + x.what();
            } catch (...) {
            }
            send_error(res, 500, why);
        });
    }

    void routes() {
        // The form with a content reader gives control before the body is read, so submit can
        // refuse on headers and rate without taking the bytes in.
        http.Post("/api/runs", [this](const httplib::Request& req, httplib::Response& res,
                                      const httplib::ContentReader& read) { submit(req, res, read); });
        // The pattern must match the whole path, and its 18 digits agree with the bound in
        // parse_count. A path that does not match gets the general 404.
        http.Get(R"(/api/runs/(\d{1,18}))", [this](const httplib::Request& req, httplib::Response& res) {
            int64_t id = 0;
            const std::optional<Run> r = parse_count(req.matches[1].str(), INT64_MAX, id) ? store.run(id) : std::nullopt;
            if (!r) return send_error(res, 404, "no run has that id");
            send_json(res, 200, run_json(*r));
        });
        http.Get(R"(/api/boards/([a-z-]{1,20}))", [this](const httplib::Request& req, httplib::Response& res) {
            board_json(req, res);
        });
        http.Get(R"(/runs/(\d{1,18})\.swr)", [this](const httplib::Request& req, httplib::Response& res) {
            int64_t id = 0;
            const bool verified = parse_count(req.matches[1].str(), INT64_MAX, id) && store.run(id) &&
                                  store.run(id)->status == "verified";
            // Unknown, pending and rejected runs, and a replay that cannot be read, all give the
            // same 404.
            const auto bytes = verified ? store.replay(id) : std::nullopt;
            if (!bytes) return send_error(res, 404, "no verified run has that id");
            res.set_header("Content-Disposition", "attachment; filename=\"skywarden-run-" + std::to_string(id) + ".swr\"");
            res.set_content(std::string(bytes->begin(), bytes->end()), "application/octet-stream");
        });
        http.Get("/", [this](const httplib::Request&, httplib::Response& res) {
            res.set_header("Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'");
            res.set_content(hall_page(store, opt.page_rows, !opt.web_dir.empty()), "text/html; charset=utf-8");
        });
        if (!opt.web_dir.empty()) web_routes();
        http.Get("/healthz", [this](const httplib::Request&, httplib::Response& res) {
            // Throws StoreError when the database does not answer, which becomes a 503, so a 200
            // here means that a query went through.
            store.ping();
            json j = {{"status", "ok"}, {"pending", store.pending()}};
            if (workers) {
                j["verified_here"] = workers->verified_here();
                j["verify_cpu_seconds"] = workers->cpu_seconds();
            }
            send_json(res, 200, j);
        });
    }

    // The game's page: only names of its folder, read whole, the compressed copy the browser takes.
    void web_routes() {
        // The final slash matters: relative links in the page resolve against /play/ only with it.
        http.Get("/play", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/play/"); });
        http.Get(R"(/play/([A-Za-z0-9_.-]{0,64}))", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string name = req.matches[1].str().empty() ? "skywarden.html" : req.matches[1].str();
            // The content provider runs after this handler has returned, so the lambda shares
            // ownership of the file to keep its bytes alive until they are sent.
            auto file = std::make_shared<WebFile>(web_file(opt.web_dir, name, req.get_header_value("Accept-Encoding")));
            if (file->status != 200) return send_error(res, 404, "the page has no such file");
            // Tells caches that the answer depends on the request's Accept-Encoding, so a
            // compressed copy is not given to a client that cannot read it.
            res.set_header("Vary", "Accept-Encoding");
            if (!file->content_encoding.empty()) res.set_header("Content-Encoding", file->content_encoding);
            // Sent with its length as it is: the server must not compress a compressed copy again.
            res.set_content_provider(file->body.size(), file->content_type,
                                     [file](size_t offset, size_t length, httplib::DataSink& sink) {
                                         return sink.write(file->body.data() + offset, length);
                                     });
        });
    }

    std::string address(const httplib::Request& req) const {
        if (opt.trust_forwarded && req.has_header("X-Forwarded-For")) {
            // The proxy appends the address it saw: the last entry is the one it vouches for.
            std::string chain = req.get_header_value("X-Forwarded-For");
            // From "a, b" this takes " b", and the erase below leaves "b". An empty last entry
            // falls back to the peer's address.
            const size_t comma = chain.rfind(',');
            std::string last = comma == std::string::npos ? chain : chain.substr(comma + 1);
            std::erase(last, ' ');
            if (!last.empty()) return last;
        }
        return req.remote_addr;
    }

    // The order of the checks sets their cost: a wrong type or name is refused before a token is
    // spent, and the token is spent before the body is read.
    void submit(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& read) {
        if (req.get_header_value("Content-Type") != "application/octet-stream")
            return send_error(res, 415, "a replay is sent as application/octet-stream");
        std::string why;
        const std::string name = normalise_name(req.get_header_value("X-Player-Name"), opt.names, &why);
        if (name.empty()) return send_error(res, 400, why);
        if (const int wait = limit.wait(address(req)); wait > 0) {
            res.set_header("Retry-After", std::to_string(wait));
            return send_error(res, 429, "too many submissions from this address; try again later");
        }
        std::string body;
        if (!receive(read, body, res)) return;
        if (body.empty()) return send_error(res, 400, "the body holds no replay");
        // A view into `body`, not a copy, so `body` must outlive the call to the store.
        const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(body.data()), body.size());
        const Submitted s = store.submit({bytes, digest_of(bytes), name, utc_now()}, opt.max_pending);
        if (s.outcome == Submitted::Outcome::queue_full) {
            res.set_header("Retry-After", "30");
            return send_error(res, 503, "verification has fallen behind; try again later");
        }
        // A duplicate adds no work, so only a newly stored run wakes a worker.
        if (workers && s.outcome == Submitted::Outcome::stored) workers->wake();
        // A duplicate also gets 202, with the id and current status of the run first stored for
        // these bytes.
        send_json(res, 202, {{"id", s.id}, {"status", s.status}});
    }

    // The body, as long as it comes within its cap and its deadline.
    bool receive(const httplib::ContentReader& read, std::string& body, httplib::Response& res) const {
        // Checked when a chunk arrives; a client that sends nothing at all is ended by the read
        // timeout instead.
        const Clock::time_point deadline = Clock::now() + opt.body_deadline;
        bool too_big = false, too_slow = false;
        const bool whole = read([&](const char* data, size_t length) {
            // The assignment inside the negation sets the flag and returns false, which stops the
            // reading. The size is tested before appending, so `body` can reach max_body but not
            // pass it.
            if (body.size() + length > opt.max_body) return !(too_big = true);
            if (Clock::now() > deadline) return !(too_slow = true);
            body.append(data, length);
            return true;
        });
        // httplib refuses a Content-Length over the cap itself, before a byte is read.
        too_big = too_big || res.status == 413;
        if (too_big) send_error(res, 413, "a replay is at most 1 MiB");
        else if (too_slow) send_error(res, 408, "the body came too slowly");
        else if (!whole) send_error(res, 400, "the body did not arrive whole");
        return whole && !too_big && !too_slow;
    }

    void board_json(const httplib::Request& req, httplib::Response& res) {
        const std::string board = req.matches[1].str();
        if (!is_board(board)) return send_error(res, 404, "no such board");
        int64_t offset = 0, limit_rows = 20;
        // An offset that does not parse is refused, while an absent one keeps its default of 0.
        if (req.has_param("offset") && !parse_count(req.get_param_value("offset"), 1000000000, offset))
            return send_error(res, 400, "offset is a whole number");
        if (req.has_param("limit") && !parse_count(req.get_param_value("limit"), 1000000000, limit_rows))
            return send_error(res, 400, "limit is a whole number");
        // A limit out of range is adjusted, not refused: 0 becomes 1 and 5000 becomes 100.
        limit_rows = std::clamp<int64_t>(limit_rows, 1, 100);
        const bool all = req.get_param_value("all") == "1";
        // Starts as an array so that a board without runs answers [] and not null.
        json runs = json::array();
        for (const BoardRow& r : store.board(board, offset, int(limit_rows), all))
            runs.push_back({{"rank", r.rank}, {"id", r.id}, {"name", r.name}, {"score", r.score},
                            {"areas", r.areas}, {"steps", r.steps}, {"date", r.date}});
        send_json(res, 200, {{"board", board}, {"runs", runs}});
    }
};

Server::Server(Store& store, Workers* workers, ServerOptions options)
    : impl_(std::make_unique<Impl>(store, workers, std::move(options))) {}

// Defined here because destroying the unique_ptr needs the complete Impl, which the header only
// declares.
Server::~Server() = default;

int Server::bind(const std::string& host, int port) {
    const int bound = port == 0 ? impl_->http.bind_to_any_port(host.c_str())
                                : (impl_->http.bind_to_port(host.c_str(), port) ? port : -1);
    // httplib listens with a backlog of 5: a burst of players' connections would wait out a
    // second-long SYN retry. Listening again on the same socket only widens the queue.
    if (bound > 0 && impl_->listening >= 0) ::listen(impl_->listening, connection_backlog);
    return bound;
}

// Needs a successful bind first, and blocks its thread, so stop has to come from another one.
bool Server::serve() { return impl_->http.listen_after_bind(); }

void Server::stop() { impl_->http.stop(); }

}  // namespace sw::board
