/*
 * Carries requests from the caller to a single worker thread and brings the answers back to
 * whichever thread calls poll(). start() queues a request, work() takes it off the queue and runs
 * it through perform(), and the answer waits in finished_ until poll() passes it to its callback.
 * The mutex guards both lists, the count and stopping_, and is not held while a transfer or a
 * callback runs. give_up_ is an atomic apart from it, so the destructor can break off a transfer
 * under way.
 */
#include "platform/net/curl_client.hpp"

#include <curl/curl.h>

#include <charconv>
#include <memory>
#include <string_view>

namespace sw::net {

namespace {

// Lives on perform()'s stack and is handed to the three curl callbacks, which run on the worker
// inside curl_easy_perform, so filling it needs no lock.
struct Transfer {
    http::Response response;
    const std::atomic<bool>* stopping = nullptr;
    bool too_large = false;
};

size_t on_body(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // Checked before appending, so the body never passes the limit: exactly max_answer_bytes is
    // still accepted, and one byte more ends the transfer.
    if (t->response.body.size() + n > http::max_answer_bytes) {
        t->too_large = true;
        return 0;  // curl gives up the transfer
    }
    t->response.body.append(data, n);
    return n;
}

// curl passes one header line per call, with no closing null, and takes a return other than the
// full length as a failure, so lines of no interest are reported as consumed too.
size_t on_header(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::string_view line(data, size * count);
    constexpr std::string_view name = "retry-after:";
    if (line.size() > name.size()) {
        bool same = true;
        for (size_t i = 0; i < name.size() && same; ++i)
            same = char(std::tolower(static_cast<unsigned char>(line[i]))) == name[i];
        if (same) {
            std::string_view v = line.substr(name.size());
            while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
            long s = -1;
            // Parsing stops at the line's CR, so "120\r\n" gives 120; a date or a negative number
            // leaves retry_after_s as it was.
            if (std::from_chars(v.data(), v.data() + v.size(), s).ec == std::errc() && s >= 0)
                t->response.retry_after_s = s;
        }
    }
    return size * count;
}

int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->stopping->load() ? 1 : 0;  // non-zero aborts
}

// The one transfer, made with every limit set; the handle is the worker's.
http::Response perform(CURL* curl, const http::Request& r, const std::atomic<bool>& stopping) {
    Transfer t;
    t.stopping = &stopping;
    // Clears the previous request's options, whose pointers led into a stack frame now gone, but
    // keeps open connections for reuse.
    curl_easy_reset(curl);
    curl_easy_setopt(curl, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, http::connect_timeout_ms);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, http::request_timeout_ms);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(http::max_answer_bytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, on_header);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, on_progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "skywarden");
    if (r.method == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // curl does not copy the body, so r must stay alive until the transfer ends; the explicit
        // size lets it hold null bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, r.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(r.body.size()));
    } else if (r.method != "GET") {
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    }
    curl_slist* headers = nullptr;
    // "Expect: 100-continue" would hold a post back a second for servers that never answer it.
    headers = curl_slist_append(headers, "Expect:");
    for (const auto& [k, v] : r.headers) headers = curl_slist_append(headers, (k + ": " + v).c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    char why[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, why);
    const CURLcode code = curl_easy_perform(curl);
    // curl reads the list during the transfer, so it is freed only now, ahead of both returns.
    curl_slist_free_all(headers);
    if (code != CURLE_OK) {
        t.response.status = 0;
        // Part of a body may have arrived before the failure; it is dropped so that an error never
        // comes with half an answer.
        t.response.body.clear();
        t.response.error = t.too_large ? "the answer is larger than " + std::to_string(http::max_answer_bytes) + " bytes"
                                       : std::string(why[0] ? why : curl_easy_strerror(code));
        return t.response;
    }
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    t.response.status = int(status);
    return t.response;
}

}  // namespace

CurlClient::CurlClient() {
    // Once per process, before any thread uses curl; later calls only count.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    worker_ = std::thread([this] { work(); });
}

CurlClient::~CurlClient() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, or the worker could test it, miss the notify and sleep on while
        // join() waits. Callbacks not yet delivered by poll() are never run.
        stopping_ = true;
        queued_.clear();
    }
    give_up_ = true;
    wake_.notify_one();
    worker_.join();
    curl_global_cleanup();
}

void CurlClient::start(http::Request request, Done done) {
    {
        std::lock_guard lock(mutex_);
        queued_.emplace_back(std::move(request), std::move(done));
        ++in_flight_;
    }
    wake_.notify_one();
}

void CurlClient::poll() {
    std::vector<std::pair<http::Response, Done>> ready;
    {
        std::lock_guard lock(mutex_);
        ready.swap(finished_);
        // With three requests started and two finished, the count falls from 3 to 1 before the
        // callbacks run. They run after the lock is released, so a callback may call start() or
        // in_flight() without deadlock.
        in_flight_ -= ready.size();
    }
    for (auto& [response, done] : ready)
        if (done) done(std::move(response));
}

size_t CurlClient::in_flight() const {
    std::lock_guard lock(mutex_);
    return in_flight_;
}

void CurlClient::work() {
    const std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    for (;;) {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return stopping_ || !queued_.empty(); });
        if (stopping_) return;
        auto [request, done] = std::move(queued_.front());
        queued_.pop_front();
        lock.unlock();
        http::Response response;
        // Without a handle each request still ends in finished_ with an error, so its callback is
        // run and the count comes down.
        if (!curl) {
            response.error = "libcurl could not be started";
        } else {
            response = perform(curl.get(), request, give_up_);
        }
        lock.lock();
        finished_.emplace_back(std::move(response), std::move(done));
    }
}

}  // namespace sw::net
