// skywarden-board: the shared hall of fame. Takes replays over HTTP, re-runs each with the
// game core and ranks what the re-run scored.
#include <pthread.h>
#include <signal.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/board_verify.hpp"
#include "board/server.hpp"
#include "board/store.hpp"
#include "board/workers.hpp"
#include "version.hpp"

namespace {

// Printed as it stands by --help. The defaults it quotes are written out again in Options, so a
// change to one needs the other.
constexpr const char* usage = R"(usage: skywarden-board (--data DIR | --database URL) [options]

The shared hall of fame: takes runs' replays over HTTP, plays each again with the game's own
core and ranks what the re-run scored, never what a file claims.

  --data DIR             keep the hall in DIR: DIR/board.sqlite3 and the replays in DIR/runs/
  --database URL         keep it in PostgreSQL (postgresql://USER@HOST/DB): any number of board
                         processes on any number of machines serve one hall
  --listen HOST:PORT     where to serve (default 127.0.0.1:8080; port 0 takes a free one)
  --workers N            verification threads (default: one per core; 0 only serves)
  --lease SECONDS        how long a verifier holds a run before another may take it (default 60)
  --max-pending N        runs waiting for verification before submissions get 503 (default 1000)
  --rate N               submissions per minute from one address, 0 for no limit (default 30)
  --web DIR              also serve the game's browser page from DIR (scripts/web.sh builds it
                         in build-web/) under /play/, with its .br and .gz copies; the page
                         sends its runs here, and every run on the hall's page links to it
  --trust-forwarded      take the client's address from X-Forwarded-For (behind a reverse proxy)
  --check                re-verify every finished run from scratch, say where the hall differs
                         and exit (0 when it agrees everywhere)
  --help, --version
)";

// The settings with their defaults. Once parse() succeeds without --help or --version, exactly one
// of data and database is filled, and serve() and main() tell the two stores apart by which is
// empty. hardware_concurrency() may answer 0 when it cannot tell, hence the minimum of one worker.
struct Options {
    std::string data, database, host = "127.0.0.1";
    int port = 8080;
    int workers = int(std::max(1u, std::thread::hardware_concurrency()));
    int64_t lease = 60, max_pending = 1000;
    double rate = 30;
    bool trust_forwarded = false, check = false, help = false, version = false;
    std::string web;
};

// Takes a whole decimal number from 0 to max and nothing around it: "12x", "+5", "-1" and an empty
// text all fail, as does a number too large for 64 bits. out may already be changed when this
// returns false: "70000" against 65535 leaves 70000 there.
bool whole(const std::string& text, int64_t max, int64_t& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size() && out >= 0 && out <= max;
}

bool parse_listen(const std::string& v, Options& o) {
    // The last colon parts host from port, so an IPv6 address can be given in brackets:
    // "[::1]:8080" becomes host "::1" and port 8080. A text with no host, such as ":8080", is
    // refused.
    const size_t colon = v.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    std::string host = v.substr(0, colon);
    if (host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    int64_t port = 0;
    if (host.empty() || !whole(v.substr(colon + 1), 65535, port)) return false;
    // Written only once both parts have passed, so a refused text leaves the defaults alone.
    o.host = host;
    o.port = int(port);
    return true;
}

// Reads the words left to right and stops at the first bad one, with the reason in error. The
// returns use the comma operator: they set error, then give false.
bool parse(const std::vector<std::string>& args, Options& o, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next word as the option's value and moves i past it, so the loop does not read
        // it as an option. The reference a still names the option itself.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        auto number = [&](int64_t max, int64_t& out) {
            std::string v;
            return value(v) && whole(v, max, out);
        };
        // Holds a number until its range is checked and it is converted to the field's own type.
        // --lease also refuses the 0 that number() lets through, while --workers accepts it.
        int64_t n = 0;
        std::string v;
        if (a == "--help") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--check") o.check = true;
        else if (a == "--trust-forwarded") o.trust_forwarded = true;
        else if (a == "--web") { if (!value(o.web) || !std::filesystem::is_directory(o.web)) return error = "--web needs the folder scripts/web.sh built", false; }
        else if (a == "--data") { if (!value(o.data)) return error = "--data needs a folder", false; }
        else if (a == "--database") { if (!value(o.database)) return error = "--database needs a URL", false; }
        else if (a == "--listen") { if (!value(v) || !parse_listen(v, o)) return error = "--listen takes HOST:PORT", false; }
        else if (a == "--workers") { if (!number(1024, n)) return error = "--workers takes 0 to 1024", false; o.workers = int(n); }
        else if (a == "--lease") { if (!number(86400, n) || n == 0) return error = "--lease takes 1 to 86400 seconds", false; o.lease = n; }
        else if (a == "--max-pending") { if (!number(100000000, o.max_pending)) return error = "--max-pending takes a whole number", false; }
        else if (a == "--rate") { if (!number(1000000, n)) return error = "--rate takes a whole number", false; o.rate = double(n); }
        else return error = "unknown option " + a + " (see --help)", false;
    }
    // Help and version need no store, so they return before the check for one. A bad word anywhere
    // on the line still fails first.
    if (o.help || o.version) return true;
    // Equal emptiness means that neither was given or both were.
    if (o.data.empty() == o.database.empty()) return error = "give either --data DIR or --database URL (see --help)", false;
    return true;
}

// Re-runs every finished run and compares with what the hall recorded.
int check_hall(sw::board::Store& store) {
    const sw::board::Verifier verify = sw::session::board_verifier();
    int differ = 0;
    const std::vector<sw::board::Run> runs = store.finished_runs();
    for (const sw::board::Run& r : runs) {
        const auto bytes = store.replay(r.id);
        // A run whose replay bytes are gone counts as rejected, so it differs only if the hall has
        // it as verified.
        const sw::board::Verdict v = bytes ? verify(*bytes) : sw::board::rejection("no replay bytes");
        const sw::board::Verdict& kept = r.verdict;
        // Board, score, areas and steps are compared only when both sides verified the run. Two
        // rejections agree even if their reasons differ.
        if (v.verified != kept.verified || (v.verified && (v.board != kept.board || v.score != kept.score ||
                                                            v.areas != kept.areas || v.steps != kept.steps))) {
            std::cout << "run " << r.id << ": the hall says " << r.status << ", a re-run says "
                      << (v.verified ? "verified" : "rejected (" + v.reason + ")") << "\n";
            ++differ;
        }
    }
    std::cout << runs.size() << " finished runs re-verified, " << differ << " differ, " << store.pending()
              << " pending\n";
    // Pending runs are reported but do not affect the exit status.
    return differ == 0 ? 0 : 1;
}

// Stops the server on SIGINT or SIGTERM, from a thread of its own: nothing unsafe in a handler.
std::thread stop_on_signal(sw::board::Server& server, const sigset_t& set) {
    // The set is copied but the server is held by reference, so the thread must be joined before
    // the server goes; serve() does so.
    return std::thread([set, &server] {
        int sig = 0;
        // sigwait() needs the signals blocked in every thread, otherwise one could be delivered
        // elsewhere and end the process by its default action.
        sigwait(&set, &sig);
        std::fprintf(stderr, "skywarden-board: stopping\n");
        server.stop();
    });
}

int serve(const Options& o, sw::board::Store& store) {
    sw::board::ServerOptions so{.names = sw::session::board_names()};
    so.max_pending = o.max_pending;
    so.submissions_per_minute = o.rate;
    so.trust_forwarded = o.trust_forwarded;
    so.web_dir = o.web;
    // Blocked before any thread starts, so every thread leaves the signals to the one that waits.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    // Stays null with --workers 0, and the server is then given a null pointer. Declared before
    // the server, so it is destroyed after it and the server's pointer holds throughout.
    std::unique_ptr<sw::board::Workers> workers;
    if (o.workers > 0)
        workers = std::make_unique<sw::board::Workers>(store, sw::session::board_verifier(), o.workers,
                                                       std::chrono::seconds(o.lease),
                                                       [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
    sw::board::Server server(store, workers.get(), so);
    // Binding comes before the signal thread starts: the early return below would otherwise
    // destroy a std::thread still to be joined, which terminates the program. The result is the
    // port actually in use, which matters when port 0 was asked for.
    const int port = server.bind(o.host, o.port);
    if (port < 0) {
        std::cerr << "skywarden-board: cannot listen on " << o.host << ":" << o.port << "\n";
        return 1;
    }
    std::thread waiter = stop_on_signal(server, set);
    // An IPv6 host gets its brackets back to make a valid URL. For a database only the word
    // PostgreSQL is printed, so a password in its URL stays out of the log.
    std::fprintf(stderr, "skywarden-board %s: serving http://%s:%d/ from %s, %d verification workers\n", sw::game_version,
                 o.host.find(':') != std::string::npos ? ("[" + o.host + "]").c_str() : o.host.c_str(), port,
                 o.data.empty() ? "PostgreSQL" : o.data.c_str(), o.workers);
    const bool ok = server.serve();
    // When serving fails by itself, the waiter may still sit in sigwait(). A SIGTERM sent to that
    // thread wakes it; without it the join would hang.
    if (!ok) pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    return ok ? 0 : 1;
}

}  // namespace

// Exit status 2 means a bad command line. 1 means a store error, an address that cannot be served
// or, with --check, a hall that differs.
int main(int argc, char** argv) {
    Options o;
    std::string error;
    if (!parse(std::vector<std::string>(argv + 1, argv + argc), o, error)) {
        std::cerr << "skywarden-board: " << error << "\n";
        return 2;
    }
    if (o.help) return std::cout << usage, 0;
    if (o.version) return std::cout << "skywarden-board " << sw::game_version << "\n", 0;
    try {
        // Used for PostgreSQL only: one connection per worker and 16 more, so 8 workers make 24.
        const int connections = o.workers + 16;
        std::unique_ptr<sw::board::Store> store =
            o.data.empty() ? sw::board::open_postgres(o.database, connections) : sw::board::open_sqlite(o.data);
        // The store is declared outside both calls and outlives the workers and the server that
        // serve() builds on it.
        return o.check ? check_hall(*store) : serve(o, *store);
    } catch (const sw::board::StoreError& e) {
        std::cerr << "skywarden-board: " << e.what() << "\n";
        return 1;
    }
}
