/*
 * Turns save.ini text and command-line values into checked hall settings, then carries each
 * finished replay from the outbox to the hall and its answer back to the title. A run enters
 * through post(); poll() later starts send() or ask() for a due run, and the HTTP callbacks took()
 * and judged() move it on, put it off through retry() or end it in settle(). The stem, a hash of
 * the replay's bytes, ties together the queue entry, the callback and the two outbox files. An id
 * of 0 means the hall has not taken the run yet, and busy_ holds the queue to one request at a
 * time. The remaining functions build the outbox, clean and lay out text, or block for a limited
 * time outside the frame loop.
 */
#include "app/hall.hpp"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <thread>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <utility>

#include "art/art.hpp"
#include "engine/ini.hpp"
#include "engine/write_behind.hpp"
#include "game/frame/save_file.hpp"

namespace sw::hall {

namespace {

using nlohmann::json;

// Matches exactly what stem_of() prints: 16 lower-case hex digits. Upper case is turned down, so a
// file named that way is not taken for a run.
bool is_hex_stem(std::string_view s) {
    return s.size() == 16 && std::all_of(s.begin(), s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) && !std::isupper(static_cast<unsigned char>(c)); });
}

// The largest id a hall may give: a JSON number every reader keeps exactly.
constexpr int64_t max_id = (int64_t(1) << 53) - 1;

// A whole JSON document of an answer, or nothing: a hall that answers garbage is not believed.
std::optional<json> parse_object(const std::string& body) {
    // With exceptions switched off, broken JSON comes back as a discarded value, so bad input from
    // a hall ends as nullopt and not as a throw.
    json j = json::parse(body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return j;
}

// Zero is turned down because Run::id uses it for "not taken yet". An unsigned number too big for
// int64_t turns negative in the conversion (18446744073709551615 becomes -1) and fails the same
// test.
std::optional<int64_t> id_of(const json& j) {
    const auto it = j.find("id");
    if (it == j.end() || !it->is_number_integer()) return std::nullopt;
    const int64_t id = it->get<int64_t>();
    if (id <= 0 || id > max_id) return std::nullopt;
    return id;
}

std::string words_of(const json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? clean_words(it->get<std::string>(), max_reason_chars) : std::string();
}

// What a hall said when it would not take a run: its JSON reason, else the first words of its text.
std::string refusal(const http::Response& r) {
    if (const auto j = parse_object(r.body)) {
        // The first key whose words are not empty after cleaning wins, so a blank "reason" still
        // lets "error" or "message" speak.
        for (const char* key : {"reason", "error", "message"})
            if (std::string w = words_of(*j, key); !w.empty()) return w;
    }
    // The body is cut to 200 bytes before cleaning, so a long error page costs little. If nothing
    // printable is left, the status stands in, as in "HTTP 413".
    const std::string text = clean_words(r.body.substr(0, 200), max_reason_chars);
    return text.empty() ? "HTTP " + std::to_string(r.status) : text;
}

// The stem is left out because the file's name carries it; read_answer() gets it back from there.
// The reason has been through clean_words() or is plain ASCII, so dump() meets no invalid UTF-8,
// on which it would throw.
std::string answer_file(const Answer& a) {
    const json j = {{"id", a.id}, {"status", a.status}, {"score", a.score}, {"reason", a.reason}};
    return j.dump() + "\n";
}

// Reads back what answer_file() wrote. A missing or zero id is accepted, since a refused run has
// none, but an unknown status drops the whole answer because notice_text() would have no true
// wording for it.
std::optional<Answer> read_answer(const std::string& stem, const std::string& text) {
    const auto j = parse_object(text);
    if (!j) return std::nullopt;
    Answer a;
    a.stem = stem;
    a.id = id_of(*j).value_or(0);
    const auto status = j->find("status");
    if (status == j->end() || !status->is_string()) return std::nullopt;
    a.status = status->get<std::string>();
    if (a.status != "verified" && a.status != "rejected" && a.status != "refused") return std::nullopt;
    if (const auto s = j->find("score"); s != j->end() && s->is_number()) a.score = s->get<double>();
    if (!std::isfinite(a.score)) a.score = 0;
    a.reason = words_of(*j, "reason");
    return a;
}

std::string eight_digits(double score) {
    // The tables' own form: eight digits, the fraction of a laser bonus dropped.
    const double whole = std::floor(std::clamp(score, 0.0, 99999999.0));
    char buf[16];
    // "%.0f" rounds, so the floor above matters: 12345.75 prints as 00012345, where the bare value
    // would give 00012346. The clamp keeps the text at eight digits, well inside the buffer.
    std::snprintf(buf, sizeof buf, "%08.0f", whole);
    return buf;
}

}  // namespace

// ---- settings ----------------------------------------------------------------------------------

bool check_name(std::string_view name, std::string* why) {
    auto fail = [&](const std::string& w) {
        if (why) *why = w;
        return false;
    };
    if (name.empty()) return fail("the name is empty");
    if (name.size() > max_name_chars) return fail("the name is longer than 16 characters");
    // Asked for once and kept, as the font's characters are the same for every check.
    static const std::string drawn = art::menu_font_characters();
    for (const char c : name) {
        if (c == '"' || c == '\\' || c == '#') return fail(std::string("the name holds a '") + c + "'");
        const char upper = char(std::toupper(static_cast<unsigned char>(c)));
        // The font is searched for the upper-case form, so small letters pass when their capitals
        // are drawn. Bytes above 0x7e fail whether char is signed (they are negative, below 0x20)
        // or unsigned.
        if (c != ' ' && (c < 0x20 || c > 0x7e || drawn.find(upper) == std::string::npos))
            return fail("the name holds a character the game's font cannot draw");
    }
    if (name.front() == ' ' || name.back() == ' ') return fail("the name begins or ends with a space");
    return true;
}

// `normal` is written on success alone, so a caller's old address survives a failed check. Both
// out pointers may be null.
bool check_url(std::string_view url, std::string* normal, std::string* why) {
    auto fail = [&](const std::string& w) {
        if (why) *why = w;
        return false;
    };
    if (url.size() > max_url_chars) return fail("the hall's address is longer than 200 characters");
    for (const char c : url)
        if (c <= 0x20 || c > 0x7e || c == '"' || c == '\\' || c == '<' || c == '>')
            return fail("the hall's address holds a space, a quote or a control character");
    std::string_view rest;
    if (url.starts_with("http://")) rest = url.substr(7);
    else if (url.starts_with("https://")) rest = url.substr(8);
    else return fail("the hall's address must begin with http:// or https://");
    // A port or a path after the host passes. Since the host cannot begin with "/", stripping
    // trailing slashes stops there at the latest.
    if (rest.empty() || rest.front() == '/' || rest.find_first_of("?#@") != std::string_view::npos)
        return fail("the hall's address needs a host, and no query, fragment or user");
    while (url.ends_with('/')) url.remove_suffix(1);
    // Without its trailing slash the address can be joined directly with "/api/runs" or "/runs/".
    if (normal) *normal = std::string(url);
    return true;
}

Settings read_settings(std::string_view save_ini, std::string* why) {
    const Ini ini = Ini::parse(save_ini);
    Settings s;
    std::string problem;
    const std::string url = ini.read_text(game::save_section, url_key);
    s.sending = ini.read_real(game::save_section, game::board_sending_key, 1) != 0;
    // "off": the player left the hall, and the page's own hall is not joined either.
    if (url == off) {
        s.off = true;
        return s;
    }
    // check_url() has to run even when `why` is null, because it is what fills s.url; hence the
    // test of `why` comes last. On failure s.url stays empty, which means no hall.
    if (!url.empty() && !check_url(url, &s.url, &problem) && why) *why = "save.ini's board_url: " + problem + "; it is passed over";
    const std::string name = ini.read_text(game::save_section, name_key);
    // A name the hall would not take is cut to what it can be: shown and sent the same.
    s.name = game::clean_name(name);
    // The raw name is checked, not the cleaned one, so the player hears of a change. An address
    // problem already in `why` is kept in preference to this one.
    if (!name.empty() && !check_name(name, &problem) && why && why->empty())
        *why = "save.ini's player_name: " + problem + "; it goes as " + s.sent_name();
    return s;
}

game::HallView view_of(const Settings& s) { return {s.off ? game::board_off : s.url, s.name, s.sending}; }

// Address and `off` stay as they were in `s`: the view changes the name and the switch alone.
Settings with_view(Settings s, const game::HallView& view) {
    s.name = game::clean_name(view.name);
    s.sending = view.sending;
    return s;
}

// Works byte by byte: each unusable byte becomes one space, so a two-byte UTF-8 letter leaves two.
// "#" is replaced because it breaks lines in the game's texts, and a hall could otherwise add
// lines of its own. The cut comes before the trim, so the result may be shorter than the limit.
std::string clean_words(std::string_view words, size_t max_chars) {
    std::string out;
    for (const char c : words) {
        if (out.size() >= max_chars) break;
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '#' || c == '"' || c == '\\' || u < 0x20 || u > 0x7e) out += ' ';
        else out += char(std::toupper(u));
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::string wrap_words(std::string_view words, size_t width, size_t max_lines) {
    std::string out;
    size_t line = 0, lines = 1;
    while (!words.empty()) {
        const size_t space = words.find(' ');
        std::string_view word = words.substr(0, space);
        words = space == std::string_view::npos ? std::string_view() : words.substr(space + 1);
        if (word.empty()) continue;
        // A word wider than a line is cut and its tail dropped, so no line can exceed the width.
        word = word.substr(0, width);
        // The 1 is the joining space. At width 26, a line of 20 takes a 5-letter word (26) but
        // sends a 6-letter one (27) to the next line.
        if (line > 0 && line + 1 + word.size() > width) {
            // Past the last line the remaining words are dropped, before a "#" is added, so the
            // text does not end in an empty line.
            if (++lines > max_lines) break;
            out += '#';
            line = 0;
        } else if (line > 0) {
            out += ' ';
            ++line;
        }
        out += word;
        line += word.size();
    }
    return out;
}

std::string notice_text(const Answer& a) {
    const std::string run = "RUN " + std::to_string(a.id) + " SENT: ";
    if (a.status == "verified") return run + "VERIFIED#" + eight_digits(a.score);
    const std::string why = a.reason.empty() ? std::string() : "#" + wrap_words(a.reason, notice_width, 3);
    if (a.status == "rejected") return run + "REJECTED" + why;
    // A refused run has no id from the hall, so the text built in `run` is not used here.
    return "RUN NOT SENT: REFUSED" + why;
}

std::string stem_of(std::string_view bytes) {
    uint64_t h = 1469598103934665603ull;
    for (const char c : bytes) {
        // The cast matters: a signed char of 0x80 or more would be sign-extended and flip the
        // hash's upper bits, giving other file names on other platforms.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    char buf[17];
    // Zero-padding keeps the stem at 16 characters even for a small hash; is_hex_stem() and the
    // constructor's substr(0, 16) depend on that length.
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

Settings settings_for(const Storage& save, const std::string& board_arg, const std::string& name_arg,
                      std::string* why) {
    const FileRead f = save.read(game::save_file_name);
    // A save that cannot be read counts as empty text, which gives the defaults: no hall, no name,
    // sending on.
    Settings s = read_settings(f.ok() ? std::string_view(f.text) : std::string_view(), why);
    if (!board_arg.empty()) check_url(board_arg, &s.url, nullptr);
    // Naming a hall on the command line overrides a saved "off".
    if (!board_arg.empty()) s.off = false;
    if (!name_arg.empty()) s.name = game::clean_name(name_arg);
    return s;
}

double Link::now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool open_link(Link& link, const Settings& s, const std::string& save_dir, std::unique_ptr<http::Client> client,
               bool write_behind, std::string* why) {
    const std::string dir = save_dir + (save_dir.empty() || save_dir.back() == '/' ? "" : "/") + outbox_folder;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        if (why) *why = "cannot make the outbox " + dir + ": " + ec.message();
        return false;
    }
    // The link is filled in once the folder exists, so a failure above leaves it untouched.
    link.client = std::move(client);
    link.folder = std::make_unique<FolderStorage>(dir, max_run_bytes);
    Storage* files = link.folder.get();
    if (write_behind) {
        // `said` lives in the lambda, so the first failed write is printed and later ones stay
        // quiet.
        link.writer = std::make_unique<WriteBehind>(*link.folder, [said = false](const std::string& name, const std::string& w) mutable {
            if (std::exchange(said, true)) return;
            std::fprintf(stderr, "skywarden: cannot keep %s in the outbox (%s)\n", name.c_str(), w.c_str());
        });
        files = link.writer.get();
    }
    // The sender keeps references to the storage and the client, so both must outlive it; Link's
    // member order sees to that. The names are listed from the folder itself, before anything is
    // written behind.
    link.sender = std::make_unique<Sender>(s, *files, link.folder->names(), *link.client);
    return true;
}

void drain(Sender& sender, double seconds) {
    const double until = Link::now() + seconds;
    for (;;) {
        // Polled before the tests, so even a limit of 0 seconds gives due work one chance to
        // start. The clock is the one used for the deadline.
        sender.poll(Link::now());
        if (sender.waiting() == 0 || sender.unreached() >= 2 || Link::now() >= until) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

http::Response fetch_now(http::Client& client, http::Request request, double seconds) {
    std::optional<http::Response> got;
    client.start(std::move(request), [&](http::Response r) { got = std::move(r); });
    const double until = Link::now() + seconds;
    while (!got && Link::now() < until) {
        client.poll();
        // Tested again so that an answer just received is returned without a further sleep.
        if (!got) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (got) return *got;
    http::Response none;
    none.error = "no answer in " + std::to_string(int(seconds)) + " s";
    return none;
}

// `why` and `bytes` must not be null. `bytes` is written on success alone, and the body is not
// decoded here.
bool download_run(http::Client& client, const std::string& url, const std::string& id, std::string* bytes,
                  std::string* why) {
    http::Request r;
    r.url = url + "/runs/" + id + ".swr";
    const http::Response got = fetch_now(client, r);
    if (!got.answered()) {
        *why = "the hall cannot be reached (" + got.error + ")";
        return false;
    }
    if (got.status == 404) {
        *why = "the hall has no verified run " + id;
        return false;
    }
    if (got.status != 200 || got.body.empty() || got.body.size() > max_run_bytes) {
        *why = "the hall answered HTTP " + std::to_string(got.status) + " with no replay";
        return false;
    }
    *bytes = got.body;
    return true;
}

// ---- the sender --------------------------------------------------------------------------------

Sender::Sender(Settings settings, Storage& outbox, std::vector<std::string> names, http::Client& client)
    : settings_(std::move(settings)), outbox_(outbox), client_(client) {
    // Sorting makes the order of sending and showing independent of how the folder lists its
    // files. It is order by hash, not by age.
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) {
        const std::string stem = n.substr(0, 16);
        if (!is_hex_stem(stem)) continue;  // not the outbox's: left alone
        if (n == stem + ".swr") {
            // The replay's bytes stay on disk until send() needs them. A due time of 0 makes the
            // run ready at the first poll, and its id starts at 0 because the outbox does not
            // store the id of a pending run.
            runs_.push_back({stem, {}, 0, 0, first_retry_s});
        } else if (n == stem + ".json") {
            const FileRead f = outbox_.read(n);
            if (const auto a = f.ok() ? read_answer(stem, f.text) : std::nullopt) answers_.push_back(*a);
        }
    }
}

// The pointer holds until the run is erased or the queue otherwise loses an entry, so look a run
// up again after settle().
Sender::Run* Sender::find(const std::string& stem) {
    for (Run& r : runs_)
        if (r.stem == stem) return &r;
    return nullptr;
}

void Sender::post(const replay::Replay& run) {
    const std::vector<uint8_t> encoded = replay::encode(run);
    std::string bytes(encoded.begin(), encoded.end());
    const std::string stem = stem_of(bytes);
    // Identical bytes give the same stem, so a replay already queued is not queued twice.
    if (find(stem)) return;
    const WriteResult w = outbox_.write(stem + ".swr", bytes);
    if (w.failed()) trouble_ = "cannot keep the run in the outbox (" + w.why + ")";
    // Queued even when the write failed: the bytes in memory can still be sent this session. now_
    // is the last poll's time, so the run is due at the next one.
    runs_.push_back({stem, std::move(bytes), 0, now_, first_retry_s});
}

void Sender::poll(double now) {
    // Set before the client is polled, because the callbacks it runs reckon their next due times
    // from now_.
    now_ = now;
    client_.poll();
    if (busy_ || !settings_.sends()) return;
    for (Run& run : runs_) {
        // A run that is still waiting is passed over, so one slow run does not hold up those
        // behind it.
        if (run.due > now_) continue;
        if (run.id == 0) send(run);
        else ask(run);
        // Leaving after one run is required, not just thrifty: send() may erase from runs_, which
        // would invalidate this loop.
        return;
    }
}

void Sender::send(Run& run) {
    if (run.bytes.empty()) {
        const FileRead f = outbox_.read(run.stem + ".swr");
        if (!f.ok() || f.text.empty()) {
            // Gone or unreadable: nothing to send, and nothing to keep trying.
            trouble_ = "cannot read " + run.stem + ".swr from the outbox" + (f.why.empty() ? "" : " (" + f.why + ")");
            // Copied because the erase destroys the Run that owns the string while the comparison
            // still needs it.
            const std::string stem = run.stem;
            std::erase_if(runs_, [&](const Run& r) { return r.stem == stem; });
            return;
        }
        // Kept in memory so that later tries need no further read.
        run.bytes = f.text;
    }
    // Settled here without asking the hall, as a replay over the limit would be refused on every
    // try.
    if (run.bytes.size() > max_run_bytes) {
        Answer a;
        a.status = "refused";
        a.reason = "THE REPLAY IS LARGER THAN 1 MIB";
        settle(run.stem, a);
        return;
    }
    http::Request r;
    r.method = "POST";
    r.url = settings_.url + "/api/runs";
    r.headers = {{"Content-Type", "application/octet-stream"}, {"X-Player-Name", settings_.sent_name()}};
    r.body = run.bytes;
    // Set before start(), so that an answer delivered from inside that call would still leave
    // busy_ false.
    busy_ = true;
    // The callback holds a copy of the stem, not the Run, since the queue may change before the
    // answer comes; took() looks it up again.
    client_.start(std::move(r), [this, stem = run.stem](http::Response res) { took(stem, res); });
}

void Sender::ask(Run& run) {
    http::Request r;
    r.url = settings_.url + "/api/runs/" + std::to_string(run.id);
    busy_ = true;
    client_.start(std::move(r), [this, stem = run.stem](http::Response res) { judged(stem, res); });
}

void Sender::took(const std::string& stem, const http::Response& r) {
    busy_ = false;
    // Any HTTP answer, even a 500, resets the count: it measures an unreachable hall, not an
    // unwilling one. drain() gives up at 2.
    unreached_ = r.answered() ? 0 : unreached_ + 1;
    Run* run = find(stem);
    if (!run) return;
    if (r.status == 200 || r.status == 201 || r.status == 202) {
        const auto j = parse_object(r.body);
        const auto id = j ? id_of(*j) : std::nullopt;
        // Accepted but without a usable id there is nothing to ask after, so the id stays 0 and
        // the run is posted again.
        if (!id) return retry(stem, r, false);
        run->id = *id;
        run->due = now_ + first_check_s;
        run->wait = first_check_s;
        trouble_.clear();
        return;
    }
    // These statuses are taken as final for this run, so it is settled as refused. Others, such as
    // 429 or 500, fall through to a later try.
    if (r.status == 400 || r.status == 413 || r.status == 415) {
        Answer a;
        a.status = "refused";
        a.reason = refusal(r);
        return settle(stem, a);
    }
    retry(stem, r, false);
}

void Sender::judged(const std::string& stem, const http::Response& r) {
    busy_ = false;
    unreached_ = r.answered() ? 0 : unreached_ + 1;
    Run* run = find(stem);
    if (!run) return;
    const auto j = r.status == 200 ? parse_object(r.body) : std::nullopt;
    // The empty iterator is a placeholder; the test of `j` further down comes first, so it is not
    // compared.
    const auto status = j ? j->find("status") : json::const_iterator();
    if (r.status == 404) {
        run->id = 0;  // the hall lost it: it is sent again, and the same bytes keep their id
        run->due = now_;
        return;
    }
    if (!j || status == j->end() || !status->is_string()) return retry(stem, r, true);
    const std::string s = status->get<std::string>();
    if (s == "pending") {
        run->due = now_ + run->wait;
        // Raised after use: the checks come 0.5, 0.5, 0.75 and 1.125 seconds apart, and so on up
        // to 30.
        run->wait = std::min(run->wait * 1.5, last_check_s);
        return;
    }
    // An unknown status is treated like garbage and asked about again, so a run is not settled on
    // a word read_answer() would later turn down.
    if (s != "verified" && s != "rejected") return retry(stem, r, true);
    Answer a;
    a.id = run->id;
    a.status = s;
    if (const auto sc = j->find("score"); sc != j->end() && sc->is_number()) a.score = sc->get<double>();
    if (!std::isfinite(a.score)) a.score = 0;
    a.reason = words_of(*j, "reason");
    settle(stem, a);
}

// Puts the run off without dropping it. `checking` is true when the failed request asked after a
// run the hall had already taken; its id is kept, so the next try asks again and does not resend.
void Sender::retry(const std::string& stem, const http::Response& r, bool checking) {
    Run* run = find(stem);
    if (!run) return;
    trouble_ = r.answered() ? "the hall answered HTTP " + std::to_string(r.status) + (r.status < 300 ? " with words it cannot read" : "")
                            : "the hall cannot be reached (" + r.error + ")";
    // A hall that says when to come back is believed, within the longest wait.
    double wait = run->wait;
    // A negative value means the hall named no time. A named one is held between 2 and 300
    // seconds: 0 becomes 2, and 3600 becomes 300.
    if (r.retry_after_s >= 0) wait = std::clamp(double(r.retry_after_s), first_retry_s, last_retry_s);
    // A run being checked may carry a wait as short as 0.5 seconds, too quick after a failure, so
    // it is raised to 2.
    if (checking) wait = std::max(wait, first_retry_s);
    run->due = now_ + wait;
    // Failures in a row wait 2, 4, 8 and so on to 256, then 300 seconds. The doubling goes on from
    // the run's own wait, not from a time the hall named.
    run->wait = std::min(std::max(run->wait, first_retry_s) * 2, last_retry_s);
}

// Ends a run: it leaves the queue and its answer joins those to be shown. Any Run pointer or
// reference the caller holds is stale afterwards.
void Sender::settle(const std::string& stem, Answer a) {
    a.stem = stem;
    const WriteResult w = outbox_.write(stem + ".json", answer_file(a));
    if (w.failed()) trouble_ = "cannot keep the hall's answer (" + w.why + ")";
    // The answer is kept before the run goes, so a crash in between sends it again, never loses it.
    outbox_.remove(stem + ".swr");
    std::erase_if(runs_, [&](const Run& r) { return r.stem == stem; });
    answers_.push_back(std::move(a));
}

// Points into answers_, so it must not be held across poll() or shown(), either of which can
// change the vector.
const Answer* Sender::notice() const {
    return answers_.empty() ? nullptr : &answers_.front();
}

void Sender::shown() {
    if (answers_.empty()) return;
    // Moved out before the erase because its stem is still needed to name the file to remove.
    Answer a = std::move(answers_.front());
    answers_.erase(answers_.begin());
    // Once shown, the answer has done its work: the outbox keeps no more of that run.
    outbox_.remove(a.stem + ".json");
}

}  // namespace sw::hall
