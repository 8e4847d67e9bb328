// Joining a hall of fame (a skywarden-board server): the two settings that opt in, the outbox
// that keeps every finished run's replay until the hall has judged it, and the sender that posts
// them in the background.
//
// The outbox is `replays/outbox/` beside save.ini: "<hash>.swr" is a run waiting to be sent (the
// hash of its bytes, so a run is filed once), "<hash>.json" the hall's last word on it (its id,
// verified or rejected and why), kept until the title has shown it once. A run leaves the outbox once
// the hall has judged it; a hall that is down, slow or answers garbage only means it waits, and
// is tried again later, in this session or the next.
//
// Nothing here waits: the sender is polled once a frame, the HTTP client answers through its own
// poll, and the files go through the storage it is handed (written off the frame on the desktop).
// Everything a hall sends back is bounded and checked before it is kept or shown.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/http.hpp"
#include "engine/replay.hpp"
#include "engine/storage.hpp"
#include "game/frame/hall_view.hpp"

namespace sw::hall {

constexpr size_t max_name_chars = 16;  // as the hall limits a name
constexpr size_t max_url_chars = 200;
constexpr size_t max_reason_chars = 120;  // of a hall's reason, as kept and shown
constexpr size_t max_run_bytes = size_t(1) << 20;  // the hall refuses a replay above 1 MiB
constexpr const char* outbox_folder = "replays/outbox";
// The save.ini keys, beside the game's own in its section.
constexpr const char* url_key = game::board_url_key;
constexpr const char* name_key = game::player_name_key;
// board_url's value for "no hall, not even the one the page was served from".
constexpr const char* off = game::board_off;
// A player who gave no name is sent as this one.
constexpr const char* default_name = "PLAYER";

// A player's name as the hall takes it: 1 to 16 printable characters of the menu font, no quote,
// backslash or "#" (a line break in the game's texts), no spaces at either end. False with the
// reason otherwise. It goes into a header, so nothing in it may end the line.
bool check_name(std::string_view name, std::string* why);
// A hall's address: http:// or https://, a host, at most 200 characters, no spaces, quotes or
// control characters. `normal` gets it without the trailing "/".
bool check_url(std::string_view url, std::string* normal, std::string* why);

struct Settings {
    std::string url;   // empty: no hall, and nothing of this is ever done
    std::string name;  // empty: default_name
    // save.ini's board_sending: 0 (the options' SENDING OFF) sends no run, the address kept.
    bool sending = true;
    bool off = false;  // board_url="off": the player left every hall
    bool on() const { return !url.empty(); }
    bool sends() const { return on() && sending; }
    std::string sent_name() const { return name.empty() ? default_name : name; }
};
// From save.ini's text; an address that fails its check reads as unset, a name as what
// game::clean_name() leaves of it (`why` says which, once).
Settings read_settings(std::string_view save_ini, std::string* why);
// What the game's options show of the settings, and the settings with what the player changed
// there since: the name and the switch a run is sent with at its end.
game::HallView view_of(const Settings& s);
Settings with_view(Settings s, const game::HallView& view);

// The hall's last word on one run, as the outbox keeps it.
struct Answer {
    std::string stem;     // the run's file name without ".swr"
    int64_t id = 0;       // the hall's id (0: it took no id, the run was refused)
    std::string status;   // "verified", "rejected" or "refused" (not taken: a bad name, too large)
    double score = 0;     // the score the hall's re-run gave
    std::string reason;   // the hall's words for a rejection or refusal, checked and cut short
};
// What the title shows once, in lines the view's width holds: "RUN 3 SENT: VERIFIED#00012345",
// "RUN 3 SENT: REJECTED#<REASON>", "RUN NOT SENT: REFUSED#<REASON>" (the reason on up to three).
std::string notice_text(const Answer& a);
constexpr size_t notice_width = 26;  // menu-font characters across the 240-pixel view
// `words` broken at spaces into lines of at most `width` ("#" between), no more than `max_lines`.
std::string wrap_words(std::string_view words, size_t width, size_t max_lines);
// The hall's words made safe to keep and draw: the menu font's characters, upper case, cut short.
std::string clean_words(std::string_view words, size_t max_chars);

class Sender {
public:
    // `outbox`: the outbox folder's storage; `names`: the files it holds at the start.
    Sender(Settings settings, Storage& outbox, std::vector<std::string> names, http::Client& client);

    // The run's end: its replay goes into the outbox and is sent when it can be.
    void post(const replay::Replay& run);
    // Once a frame (or more often): hands over answers and starts what is due. `now` in seconds,
    // any steady clock.
    void poll(double now);
    // Runs in the outbox the hall has not judged yet.
    size_t waiting() const { return runs_.size(); }
    // The first answer the title has not shown yet; shown() marks it, in its file too.
    const Answer* notice() const;
    void shown();
    // The last thing that went wrong with the hall, in a few words ("" when all went well).
    const std::string& trouble() const { return trouble_; }
    // Tries in a row that found no hall at all (no answer of any kind).
    int unreached() const { return unreached_; }
    const Settings& settings() const { return settings_; }
    // The name and the switch the options changed, for what is sent from now on.
    void follow(const Settings& s) {
        settings_.name = s.name;
        settings_.sending = s.sending;
    }

    // Between tries when the hall could not be reached, doubling from the first to the last.
    static constexpr double first_retry_s = 2, last_retry_s = 300;
    // Between asking after a run the hall took, growing to the last.
    static constexpr double first_check_s = 0.5, last_check_s = 30;

private:
    struct Run {
        std::string stem;
        std::string bytes;  // empty until read from the outbox
        int64_t id = 0;     // the hall's, once it took the run
        double due = 0;     // when to try next
        double wait = 0;    // the wait after the next failure
    };
    void send(Run& run);
    void ask(Run& run);
    void took(const std::string& stem, const http::Response& r);
    void judged(const std::string& stem, const http::Response& r);
    void retry(const std::string& stem, const http::Response& r, bool checking);
    void settle(const std::string& stem, Answer a);
    Run* find(const std::string& stem);

    Settings settings_;
    Storage& outbox_;
    http::Client& client_;
    std::deque<Run> runs_;
    std::vector<Answer> answers_;  // not shown yet, oldest first
    bool busy_ = false;            // one request at a time
    double now_ = 0;
    std::string trouble_;
    int unreached_ = 0;
};

// The settings a program plays with: --board and --name when given (already checked), else
// save.ini's. `why` tells a setting of save.ini that was passed over.
Settings settings_for(const Storage& save, const std::string& board_arg, const std::string& name_arg, std::string* why);

// What a program joins a hall with: its HTTP client, the outbox folder (written behind the frame
// when `write_behind`), and the sender. Gone in that order's reverse: the sender first.
struct Link {
    std::unique_ptr<http::Client> client;
    std::unique_ptr<FolderStorage> folder;
    std::unique_ptr<Storage> writer;
    std::unique_ptr<Sender> sender;
    // Seconds on a steady clock, for Sender::poll.
    static double now();
};
// Makes the outbox folder and the sender; false with the reason when the folder cannot be made.
bool open_link(Link& link, const Settings& s, const std::string& save_dir, std::unique_ptr<http::Client> client,
               bool write_behind, std::string* why);
// Polls until every run in the outbox is judged, or `seconds` have gone by, or the hall could
// not be reached twice running (it is down: waiting longer only delays the program's end).
void drain(Sender& sender, double seconds);

// For the command line, before any window opens: waits for one request, at most `seconds`.
http::Response fetch_now(http::Client& client, http::Request request, double seconds = 20);
// Downloads a verified run's replay (`id`: digits only, checked by the caller); false with why.
bool download_run(http::Client& client, const std::string& url, const std::string& id, std::string* bytes,
                  std::string* why);

// The file name a run is filed under in the outbox: the FNV-1a hash of its bytes, in hex.
std::string stem_of(std::string_view bytes);

}  // namespace sw::hall
